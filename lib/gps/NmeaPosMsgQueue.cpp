/*
 * Keeps the last position of each position sentence, keyed by talker and type, and drops entries
 * older than the timeout. Course and speed are derived from the move since that same sentence was
 * last seen, in a scene frame centred on the earlier position.
 */
#include "lib/gps/NmeaPosMsgQueue.h"

#include <memory>

#include "lib/geodesy/Angles.h"
#include "lib/geodesy/GeodeticRef.h"
#include "lib/geodesy/Lines.h"
#include "lib/geodesy/Scene.h"
#include "lib/gps/NmeaMsgQueue.h"

namespace {

// Course and speed from p1 to p2 in the scene frame centred on p1.
void DeriveCourseAndSpeed(const SGeo3D& p1, const SGeo3D& p2, float seconds, float& course,
                          float& speed) {
  SGeodeticRef scene;
  GeodeticRefInitScene(scene, p1);
  SPoint3D v;
  GeoWGS84ToScene3(v, p2, scene);
  // Course is the angle of the horizontal step, while speed uses the full three-dimensional
  // length, so a height change adds to it.
  course = static_cast<float>(VectorAngleD(SPointD{v.x, v.y}));
  speed = static_cast<float>(Vector3Length(v) / seconds);
}

}  // namespace

CNMEAPosMsgQueue::CNMEAPosMsgQueue(float timeout) : timeout_(timeout) {}

SNMEAPosMsg* TD_STDCALL CNMEAPosMsgQueue::GetItem(int32_t index) {
  return index >= 0 && index < items_.GetCount() ? items_[index] : nullptr;
}

int32_t TD_STDCALL CNMEAPosMsgQueue::GetCount() { return items_.GetCount(); }

bool CNMEAPosMsgQueue::Update(uint32_t talker, uint32_t type, const SGeo3D& position, double time,
                              float& course, float& speed) {
  PurgeNMEAEntries(items_, timeout_, time);
  course = 0;
  speed = 0;
  SNMEAPosMsg* entry = FindNMEAEntry(items_, talker, type);
  bool derived = false;
  if (entry) {
    const float seconds = static_cast<float>((time - entry->Time) * 86400.0);
    // A gap of 0.01 s or less derives nothing: course and speed stay 0 and false is returned, but
    // the entry still takes the new fix.
    derived = seconds > 0.01f;
    if (derived) DeriveCourseAndSpeed(entry->Position, position, seconds, course, speed);
  } else {
    // A first sighting only records the fix; derivation needs a second sighting of the same talker
    // and type.
    entry = items_.Adopt(std::make_unique<SNMEAPosMsg>(SNMEAPosMsg{time, position, talker, type}));
  }
  entry->Time = time;
  entry->Position = position;
  return derived;
}

void CNMEAPosMsgQueue::Clear() { items_.Clear(); }
