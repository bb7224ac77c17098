// Adding items one at a time takes memory in proportion to the number added,
// for every kind of add of the model: the bytes allocated are counted, no
// time is measured.
#include <memory>
#include <vector>

#include "tests/AllocationSeam.h"
#include "tests/waypoints/WaypointFixture.h"

namespace {

using td::test::CountAllocatedBytes;
using td::test::SGrowthRow;

struct SManagerFree {
  void operator()(CWaypointManager* manager) const { td::Free(manager); }
};

// A manager with one database, and in it a group and a route, each with
// something in it already.
struct SModel {
  SModel() : manager(NewManager()) {
    CStr name("Growth");
    db = manager->CreateDatabase(&name, 0x01020304, 0);
    group = db->AddGroup();
    route = db->AddRoute();
    uint32_t error = 0;
    route->AddPoint(&kWhere, 0.0f, &error);
    group->AddWaypoint(db->AddWaypoint(&kWhere, nullptr), &error);
  }

  std::vector<CWaypoint*> MakeWaypoints(int32_t n) const {
    std::vector<CWaypoint*> made;
    for (int32_t i = 0; i < n; ++i) made.push_back(db->AddWaypoint(&kWhere, nullptr));
    return made;
  }

  static constexpr SGeo3D kWhere{0.9, 0.08, 0.0};
  std::unique_ptr<CWaypointManager, SManagerFree> manager;
  CWaypointDatabase* db = nullptr;
  CWaypointGroup* group = nullptr;
  CWaypointRoute* route = nullptr;
};

// The bytes of n calls of add(model), after the model is made.
template <class Add>
uint64_t BytesOfAdds(int32_t n, Add add) {
  SModel model;
  return CountAllocatedBytes([&] {
    for (int32_t i = 0; i < n; ++i) add(model);
  });
}

uint64_t Waypoints(int32_t n) {
  return BytesOfAdds(
      n, [](SModel& m) { ASSERT_NE(m.db->AddWaypoint(&SModel::kWhere, nullptr), nullptr); });
}

uint64_t Groups(int32_t n) {
  return BytesOfAdds(n, [](SModel& m) { ASSERT_NE(m.db->AddGroup(), nullptr); });
}

uint64_t Routes(int32_t n) {
  return BytesOfAdds(n, [](SModel& m) { ASSERT_NE(m.db->AddRoute(), nullptr); });
}

uint64_t Types(int32_t n) {
  return BytesOfAdds(n, [](SModel& m) {
    ASSERT_NE(
        m.db->AddType(nullptr, nullptr, 0, 16.0f, 16.0f, 10, 1, 0xFF0000FFu, 8, 0, 0xFF00FF00u),
        nullptr);
  });
}

uint64_t OwnRoutes(int32_t n) {
  return BytesOfAdds(n, [](SModel& m) { ASSERT_NE(m.manager->CreateRoute(), nullptr); });
}

uint64_t RoutePoints(int32_t n) {
  return BytesOfAdds(n, [](SModel& m) {
    uint32_t error = 0xDEAD;
    ASSERT_NE(m.route->AddPoint(&SModel::kWhere, 0.0f, &error), nullptr);
  });
}

uint64_t RouteWaypoints(int32_t n) {
  SModel model;
  const std::vector<CWaypoint*> waypoints = model.MakeWaypoints(n);
  return CountAllocatedBytes([&] {
    uint32_t error = 0xDEAD;
    for (CWaypoint* waypoint : waypoints) model.route->AddWaypoint(waypoint, 0.0f, &error);
  });
}

// Each waypoint leaves the built-in group and joins this one.
uint64_t GroupMembers(int32_t n) {
  SModel model;
  const std::vector<CWaypoint*> waypoints = model.MakeWaypoints(n);
  return CountAllocatedBytes([&] {
    uint32_t error = 0xDEAD;
    for (CWaypoint* waypoint : waypoints) model.group->AddWaypoint(waypoint, &error);
  });
}

constexpr SGrowthRow kAdds[] = {
    {"waypoints of a database", Waypoints},     {"groups of a database", Groups},
    {"routes of a database", Routes},           {"types of a database", Types},
    {"routes of the manager's own", OwnRoutes}, {"points of a route", RoutePoints},
    {"waypoints of a route", RouteWaypoints},   {"members of a group", GroupMembers},
};

TEST(WaypointGrowth, EachKindOfAddAllocatesInProportionToTheAdds) {
  SetLanguage(kLangEnglish);
  for (const SGrowthRow& row : kAdds) td::test::ExpectBytesGrowLinearly(row, 300);
}

}  // namespace
