// A manager with one database for the model tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "lib/foundation/text/Language.h"
#include "lib/waypoints/RoutePoint.h"
#include "lib/waypoints/Waypoint.h"
#include "lib/waypoints/WaypointLink.h"
#include "lib/waypoints/WaypointList.h"
#include "lib/waypoints/WaypointManager.h"

struct SBmpFree {
  void operator()(CBmp32* bitmap) const { td::Free(bitmap); }
};
using BmpPtr = std::unique_ptr<CBmp32, SBmpFree>;

// A bitmap with a DC of its own (for text), every pixel one colour.
inline BmpPtr Filled(int32_t width, int32_t height, uint32_t colour) {
  BmpPtr bitmap(new CBmp32(width, height, true));
  bitmap->Fill(colour);
  return bitmap;
}

inline CWaypointManager* NewManager() {
  SWaypointManagerArgs args{0x1234, nullptr, nullptr,  1,
                            16.0f,  16.0f,   "Tahoma", {10, 1, 0xFF000000u, 8, 0, 0xFF000000u},
                            5};
  return new CWaypointManager(args);
}

// Colours and listeners of no item up to the end of the room of the night
// screen's registry and listener list, while the fill lives: whatever
// registers with the screen next makes them grow. The lists give their room
// back when they empty; lists that never empty because something stays
// registered would grow with each fill, so none is filled beyond kMostRoom.
class CNightScreenFill {
 public:
  static constexpr int32_t kMostRoom = 256;

  explicit CNightScreenFill(CNightScreen* screen) : screen_(screen) {
    const CArray<SNightScreenARGB>& registry = screen->RegisteredARGB();
    const CArray<SCallback>& listeners = screen->Listeners();
    if (registry.GetCapacity() > kMostRoom || listeners.GetCapacity() > kMostRoom) {
      ADD_FAILURE() << "the night screen's lists never empty: " << registry.GetCount()
                    << " colours and " << listeners.GetCount() << " listeners stay";
      return;
    }
    colours_.resize(static_cast<size_t>(registry.GetCapacity() - registry.GetCount()));
    for (uint32_t& colour : colours_) screen->RegisterARGB(&colour);
    listeners_ = listeners.GetCapacity() - listeners.GetCount();
    for (int32_t i = 0; i < listeners_; ++i) screen->AddListener(&Ignore, this);
    EXPECT_EQ(registry.GetCount(), registry.GetCapacity());
    EXPECT_EQ(listeners.GetCount(), listeners.GetCapacity());
  }
  ~CNightScreenFill() {
    for (uint32_t& colour : colours_) screen_->UnregisterARGB(&colour);
    for (int32_t i = 0; i < listeners_; ++i) screen_->RemoveListener(&Ignore, this);
  }
  CNightScreenFill(const CNightScreenFill&) = delete;
  CNightScreenFill& operator=(const CNightScreenFill&) = delete;

  int32_t Listeners() const { return listeners_; }
  bool Holds(const uint32_t* variable) const {
    return std::any_of(colours_.begin(), colours_.end(),
                       [&](const uint32_t& colour) { return &colour == variable; });
  }

 private:
  static void TD_STDCALL Ignore(void*, CNightScreen&, ENightScreenChange) {}

  CNightScreen* screen_;
  std::vector<uint32_t> colours_;
  int32_t listeners_ = 0;
};

inline CRoutePoint* RoutePointCreateForTest() {
  return new CRoutePoint(nullptr, CStr(), nullptr, SGeo3D{0.1, 0.2, 0.3}, 0.0f);
}

constexpr double kDeg = 3.14159265358979323846 / 180.0;

inline SGeo3D Deg(double lat, double lon) { return SGeo3D{lat * kDeg, lon * kDeg, 0.0}; }

class WaypointTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLanguage(kLangEnglish);
    manager = NewManager();
    CStr name("Test");
    db = manager->CreateDatabase(&name, 0x01020304, 0);
  }
  void TearDown() override {
    td::Free(manager);
    SetLanguage(kLangEnglish);
  }

  CWaypoint* AddAt(double lat, double lon) {
    SGeo3D p = Deg(lat, lon);
    return db->AddWaypoint(&p, nullptr);
  }

  CWaypointManager* manager = nullptr;
  CWaypointDatabase* db = nullptr;
  uint32_t error = 0xDEAD;
};
