// Running out of memory at every allocation of each operation that changes
// the waypoint model: a run that reports failure leaves the database, the
// manager's lists and the name numbering as they were; one that reports
// success did everything; either way the host can go on.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "lib/waypoints/GpsNavigator.h"
#include "lib/waypoints/WaypointList.h"
#include "tests/AllocationSeam.h"
#include "tests/CaseScope.h"
#include "tests/waypoints/NextNames.h"
#include "tests/waypoints/WaypointDescribe.h"
#include "tests/waypoints/WaypointFileBytes.h"
#include "tests/waypoints/WaypointFileSupport.h"

namespace {

// The lines of a description and the members of each list in it sorted: two
// models built alike differ in their identifiers, hence in their orders.
std::string Canonical(const std::string& text) {
  // Each line is split after its last '|', else after its first ':', else at its end; the text
  // after the split is read as ';'-separated members, which are sorted and written back each
  // followed by ';'. For example, "group G:b;a" becomes "group G:a;b;". The lines are then sorted
  // too, so two descriptions that differ only in order compare equal.
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const size_t bar = line.rfind('|');
    const size_t colon = line.find(':');
    // A '|' wins over a ':'; a line with neither gets start at its end, so it has no members and
    // stays as it was.
    const size_t start = bar != std::string::npos     ? bar + 1
                         : colon != std::string::npos ? colon + 1
                                                      : line.size();
    std::vector<std::string> members;
    std::istringstream list(line.substr(start));
    for (std::string member; std::getline(list, member, ';');) members.push_back(member);
    std::sort(members.begin(), members.end());
    // Drops the old member text before the sorted members are appended.
    line.resize(start);
    for (const std::string& member : members) line += member + ';';
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  std::string out;
  for (const std::string& line : lines) out += line + '\n';
  return out;
}

// A small model: three waypoints (the first with a type of its own, links and
// a comment), a group of two, a route over two of them and a point of its
// own, a second empty route, a second type, a route of no database and a
// navigator that follows the first route. Its host value 0 is no clock: the navigator's times are
// 0. The night screen exists before the manager, as a host sets it up, so
// that every type registers its colours with it.
struct SModel {
  SModel() {
    // English is set before anything is made, so default names and the numbering bases use the
    // English words.
    SetLanguage(kLangEnglish);
    // The screen must exist before the manager so that the manager's and the types' colours are
    // registered with it.
    screen = InitializeNightScreen();
    SWaypointManagerArgs args{
        0, nullptr, nullptr, 1, 16.0f, 16.0f, "Tahoma", {10, 1, 0xFF000000u, 8, 0, 0xFF000000u}, 5};
    manager = new CWaypointManager(args);
    CStr name("Walk");
    db = manager->CreateDatabase(&name, 7, 0);
    BmpPtr icon = Filled(4, 4, 0xFF102030u), overlay = Filled(2, 2, 0x80FFFFFFu);
    type = db->AddType(icon.get(), overlay.get(), 1, 1.5f, 1.5f, 10, 1, 0xFF0000FFu, 8, 0,
                       0xFF00FF00u);
    type2 = db->AddType(nullptr, nullptr, 0, 16.0f, 16.0f, 12, 2, 0xFF123456u, 9, 1, 0xFF654321u);
    for (int i = 0; i < 3; ++i) {
      SGeo3D p = Deg(52.0 + 0.01 * i, 4.0 + 0.01 * i);
      // Only w[0] is given a type here; w[1] and w[2] are made with nullptr.
      w[i] = db->AddWaypoint(&p, i == 0 ? type : nullptr);
    }
    CStr comment("comment"), text1("a"), text2("b");
    w[0]->SetComment(&comment, &error);
    w[0]->AddLink(&text1, &text2, &error);
    w[0]->AddLink(&text2, &text1, &error);
    // The chosen second link is link 1, the one "delete a link" and "remove a chosen link" take
    // away.
    w[0]->SetChosenLink2(w[0]->GetLink(1), &error);
    group = db->AddGroup();
    group->AddWaypoint(w[0], &error);
    group->AddWaypoint(w[1], &error);
    route = db->AddRoute();
    route2 = db->AddRoute();
    // The route's points are w[0], its own point and w[1], in that order, so GetPoint(1) is the
    // own point in the rows below.
    route->AddWaypoint(w[0], 10.0f, &error);
    SGeo3D own = Deg(52.5, 4.5);
    route->AddPoint(&own, 20.0f, &error);
    route->AddWaypoint(w[1], 30.0f, &error);
    // freeRoute belongs to the manager, not to db; it is the "route of no database".
    freeRoute = manager->CreateRoute();
    freeRoute->AddPoint(&own, 5.0f, &error);
    navigator = std::make_unique<CGPSNavigator>(manager, CStr("."));
    SGeo3D here = Deg(52.1, 4.1);
    navigator->SetValues(&here, true, true, 1.0f, true, true, 0.0f, true, true, &error);
    // From here the navigator follows route, which counts as one route-event subscriber (see
    // FillSubscribers).
    navigator->SetRoute(route);
    // 0xDEAD marks that no call has written a code yet; the test later reads it to tell rows that
    // set no code.
    error = 0xDEAD;
  }
  ~SModel() {
    // When owning, the list would let go of its items too; after GoOn has deleted them, ownership
    // is dropped first so that only the list itself is freed.
    if (hostList) hostList->SetOwnsItems(0);  // GoOn has deleted what it held
    td::Free(hostList);
    // The navigator was made with the manager, so it is destroyed before the manager is freed.
    navigator.reset();
    td::Free(manager);
    td::Free(other);
    td::Free(marked);
  }

  // A type of another manager, whose fonts have another face.
  void MakeOtherType() {
    // "Arial" differs from the first manager's "Tahoma", so assigning otherType changes the face
    // names that State lists.
    SWaypointManagerArgs args{
        0, nullptr, nullptr, 1, 16.0f, 16.0f, "Arial", {11, 2, 0xFF0000FFu, 9, 1, 0xFF00FF00u}, 5};
    other = new CWaypointManager(args);
    const CStr name("Other");
    BmpPtr icon = Filled(4, 4, 0xFF405060u);
    otherType = other->CreateDatabase(&name, 1, 0)
                    ->AddType(icon.get(), nullptr, 0, 1, 1, 14, 3, 0xFF111111u, 7, 2, 0xFF222222u);
  }

  // A second database, read from a file, with items of every kind.
  CWaypointDatabase* OpenSecond() {
    const TBytes bytes = Bytes(kHandMade);
    CConstPointerStream stream(bytes.data(), static_cast<int64_t>(bytes.size()));
    // The stream is read whole here; EndLoad then resolves the references the file left waiting.
    second = manager->OpenDatabaseFrom(stream, &error);
    manager->EndLoad();
    error = 0xDEAD;
    return second;
  }

  // The second database tied to the first: a group of each holds a waypoint
  // of the other, a route of the first runs over a waypoint of the second, a
  // waypoint of the first has a type of the second, and the navigator follows
  // a route of the second.
  void TieSecond() {
    // Each tie is checked as it is made, so a row set up from this model fails at once if a tie
    // was not made. Afterwards route has four points, the last over the second database's
    // waypoint.
    OpenSecond();
    CWaypoint* theirs = second->GetWaypoint(0);
    auto expectDone = [&] { EXPECT_EQ(error, 0u); };
    group->AddWaypoint(theirs, &error);
    expectDone();
    second->GetGroup(0)->AddWaypoint(w[2], &error);
    expectDone();
    EXPECT_NE(route->AddWaypoint(theirs, 1.0f, &error), nullptr);
    w[1]->SetType(second->GetType(0), &error);
    expectDone();
    navigator->SetRoute(second->GetRoute(0));
    EXPECT_EQ(navigator->GetRoute(), second->GetRoute(0));
    error = 0xDEAD;
  }

  // A host's list of the first and the third waypoint, with user flags set
  // on the first two that marking them with mask 6 keeps, sets and clears.
  void MakeMarkedList() {
    // w[0] starts with bit 0 set and w[1] with bits 2 and 3; mask 6 covers bits 1 and 2. Only w[0]
    // and w[2] go into the list.
    w[0]->SetUserFlags(1, 0x0001);
    w[1]->SetUserFlags(1, 0x000C);
    marked = new CWaypointList();
    marked->Add(w[0]);
    marked->Add(w[2]);
  }

  // A host's list of the three waypoints that fills its room, owning them
  // when asked.
  void MakeHostList(bool owning) {
    // Four entries, w[0] twice; the check that count equals capacity means any further entry must
    // grow the list.
    hostList = new CWaypointList(owning);
    for (CWaypoint* waypoint : w) hostList->Add(waypoint);
    hostList->Add(w[0]);
    EXPECT_EQ(hostList->GetCount(), hostList->GetCapacity());
  }

  // Subscribers of the route events up to the end of their list's room, the
  // navigator's among them when it follows a route.
  void FillSubscribers() {
    // The navigator's own subscription takes a slot when it follows a route, so the loop starts at
    // 1 and the subscribers total four either way.
    for (int i = navigator->GetRoute() ? 1 : 0; i < 4; ++i)
      manager->AddRouteEventHandler(&IgnoreRouteEvent, this);
  }
  static void TD_STDCALL IgnoreRouteEvent(void*, CWaypointRoute*, int32_t, CRoutePoint*) {}

  // The night screen's registry and listener list fill their room: a change
  // that registers with the screen makes them grow.
  void FillNightScreenRoom() { fill = std::make_unique<CNightScreenFill>(screen); }

  // The day values of the colours registered with the night screen, but for
  // the fill's, and how many listeners it has.
  std::string NightScreenRegistrations() const {
    // Colours the fill registered are left out, and its listeners are subtracted, so that the fill
    // itself never shows as a difference.
    const CArray<SNightScreenARGB>& registry = screen->RegisteredARGB();
    std::string lines;
    for (int32_t i = 0; i < registry.GetCount(); ++i)
      if (!fill || !fill->Holds(registry[i].variable))
        lines += "\nnight screen colour " + std::to_string(registry[i].day);
    const int32_t filled = fill ? fill->Listeners() : 0;
    return lines + "\nnight screen listeners " +
           std::to_string(screen->Listeners().GetCount() - filled);
  }

  // Everything a change may touch, as text: the database's values (with the
  // times when asked), whether it is modified, the manager's lists and
  // built-in group, each kind's next default name as numbered and as counted
  // afresh, the routes' next point names, what the navigator follows and the
  // colours and listeners registered with the night screen.
  std::string State(bool withTimes = true) {
    // withTimes is false where runs made at different moments must compare equal, as for the
    // unrefused reference run.
    std::string state = Describe(db, withTimes);
    state += "modified " + std::to_string(db->IsModified()) + "\nmanager";
    for (int32_t count : Counts(manager)) state += ' ' + std::to_string(count);
    state += " own routes " + std::to_string(manager->GetOwnRouteCount()) + " subscribers " +
             std::to_string(manager->GetRouteSubscriberCount());
    CWaypointGroup* ungrouped = manager->GetDefaultGroup();
    state += " ungrouped " + std::to_string(ungrouped->GetCount()) + ':';
    for (int32_t i = 0; i < ungrouped->GetCount(); ++i)
      state += NameOf(ungrouped->GetWaypoint(i)) + std::string(";");
    // Names from the kept numbering and names counted afresh are both listed, so a change that
    // leaves the numbering out of step with the names shows up.
    for (const SNextName& next : NextNames(*db)) state += "\nnext " + next.name;
    state += "\ncounted " + std::string(MakeUniqueName(db->Waypoints(), "Waypoint ").c_str()) +
             ' ' + MakeUniqueName(db->Routes(), "Route ").c_str() + ' ' +
             MakeUniqueName(db->Groups(), "Group ").c_str() + ' ' +
             MakeUniqueName(db->Types(), "Type ").c_str();
    for (int32_t i = 0; i < db->GetRouteCount(); ++i)
      state += "\npoints next " + NextPointName(*db->GetRoute(i));
    if (freeRoute) state += "\nfree route next " + NextPointName(*freeRoute);
    // The followed route is given as two flags: whether it is route and whether it is route2.
    state += "\nnavigator " + std::to_string(navigator->GetRoute() == route) +
             std::to_string(navigator->GetRoute() == route2) + ' ' +
             std::to_string(navigator->GetTarget()) + ' ' + std::to_string(navigator->IsStarted()) +
             ' ' + std::to_string(navigator->IsReverse()) + ' ' + NavigatorValues();
    state += UserFlags() + NightScreenRegistrations();
    if (hostList) {
      // The capacity is listed so that a refused growth that still changed the room shows as a
      // difference.
      state += "\nhost list " + std::to_string(hostList->GetCapacity()) + ':';
      for (int32_t i = 0; i < hostList->GetCount(); ++i)
        state += NameOf(hostList->GetItem(i)) + std::string(",");
    }
    for (int32_t i = 0; i < db->GetTypeCount(); ++i)
      state += std::string("\nfaces ") + NameOf(db->GetType(i)) + ' ' +
               db->GetType(i)->GetNameFont().GetFaceName().c_str() + ' ' +
               db->GetType(i)->GetCommentFont().GetFaceName().c_str();
    // Canonical sorts lines and list members, because models built alike differ in ids and hence
    // in order.
    return Canonical(state);
  }

  // The user flags of every item of the database, one line per item.
  std::string UserFlags() {
    std::string lines;
    auto add = [&](CWaypointManagerItem* item) {
      lines += std::string("\nflags ") + NameOf(item) + ' ';
      // Sixteen characters per item, bit 15 first.
      for (int bit = 15; bit >= 0; --bit)
        lines += item->TestUserFlags(static_cast<uint16_t>(1u << bit)) ? '1' : '0';
    };
    for (int32_t i = 0; i < db->GetWaypointCount(); ++i) add(db->GetWaypoint(i));
    for (int32_t i = 0; i < db->GetRouteCount(); ++i) add(db->GetRoute(i));
    for (int32_t i = 0; i < db->GetGroupCount(); ++i) add(db->GetGroup(i));
    for (int32_t i = 0; i < db->GetTypeCount(); ++i) add(db->GetType(i));
    return lines;
  }

  // Where the navigator is, what it has reached, and whether it has the
  // point the leg to its target starts from.
  std::string NavigatorValues() const {
    std::ostringstream out;
    // Seventeen digits print a double exactly, so even the smallest move of the position differs
    // in the text.
    out.precision(17);
    SGeo2D here;
    float bearing = 0;
    double trip = 0;
    // GetPosition's result is printed before the coordinates; a trip distance that is not
    // available prints as -1.
    out << navigator->GetPosition(here) << ' ' << here.lat << ' ' << here.lon << " reached "
        << navigator->GetReached().size() << " leg " << navigator->GetLegBearing(bearing)
        << " trip " << (navigator->GetTripDistance1(trip) ? trip : -1.0) << " advance "
        << navigator->GetAutoAdvance();
    return out.str();
  }

  CNightScreen* screen = nullptr;
  std::unique_ptr<CNightScreenFill> fill;
  CWaypointManager* manager = nullptr;
  CWaypointDatabase* db = nullptr;
  CWaypointType* type = nullptr;
  CWaypointType* type2 = nullptr;
  CWaypoint* w[3] = {};
  CWaypointGroup* group = nullptr;
  CWaypointRoute* route = nullptr;
  CWaypointRoute* route2 = nullptr;
  CWaypointRoute* freeRoute = nullptr;
  std::unique_ptr<CGPSNavigator> navigator;
  // other, otherType, second, marked and hostList stay null until a row's setUp calls the helper
  // that makes them.
  CWaypointManager* other = nullptr;
  CWaypointType* otherType = nullptr;
  CWaypointDatabase* second = nullptr;
  CWaypointList* marked = nullptr;
  CWaypointList* hostList = nullptr;
  uint32_t error = 0xDEAD;
};

// What an operation said of itself.
enum class EReport { Done, Failed, Silent };

// Reports Done for code 0 and Failed for any other code.
EReport ByCode(uint32_t error) { return error == 0 ? EReport::Done : EReport::Failed; }
// Reports Done for any non-null result and Failed for null.
EReport ByResult(const void* made) { return made ? EReport::Done : EReport::Failed; }

struct SChangeRow {
  const char* what;
  std::function<EReport(SModel&)> change;
  bool onEveryBuild;
  // Runs on both the reference model and each walked model, before any state is taken, so what it
  // does never counts as part of the change.
  std::function<void(SModel&)> setUp = [](SModel&) {};  // before the state is taken
  // When true, the walk must count zero allocations for the change.
  bool allocatesNothing = false;
};

// The host goes on: every item deleted, one added, the database saved,
// opened again elsewhere and everything destroyed.
void GoOn(SModel& m) {
  uint32_t error = 0;
  // Each kind is deleted from the last index down, so the indices not yet reached stay valid as
  // items go; count() is read once at the start.
  auto deleteAll = [&](auto count, auto at) {
    for (int32_t i = count() - 1; i >= 0; --i) {
      at(i)->Delete(&error);
      EXPECT_EQ(error, 0u);
    }
  };
  // Routes go first, then waypoints, groups and types.
  deleteAll([&] { return m.db->GetRouteCount(); }, [&](int32_t i) { return m.db->GetRoute(i); });
  deleteAll([&] { return m.db->GetWaypointCount(); },
            [&](int32_t i) { return m.db->GetWaypoint(i); });
  deleteAll([&] { return m.db->GetGroupCount(); }, [&](int32_t i) { return m.db->GetGroup(i); });
  deleteAll([&] { return m.db->GetTypeCount(); }, [&](int32_t i) { return m.db->GetType(i); });
  SGeo3D p = Deg(1.0, 2.0);
  ASSERT_NE(m.db->AddWaypoint(&p, nullptr), nullptr);
  // With every waypoint gone the new one must be "Waypoint 1"; a numbering left stale by a refused
  // change would give another number.
  EXPECT_EQ(std::string(m.db->GetWaypoint(0)->GetName()->c_str()), "Waypoint 1");
  TBytes image = SaveImage(m.db, &error);
  ASSERT_EQ(error, 0u);
  CWaypointManager* other = NewManager();
  // The saved image must load in a fresh manager and hold exactly the one waypoint.
  CWaypointDatabase* copy = LoadImage(other, image, &error);
  ASSERT_NE(copy, nullptr) << std::hex << error;
  EXPECT_EQ(copy->GetWaypointCount(), 1);
  td::Free(other);
}

// A setter with an error code, as a row's change.
template <class Set>
EReport Coded(SModel& m, Set set) {
  set(&m.error);
  return ByCode(m.error);
}

void Start(SModel& m) { m.navigator->StartRoute(&m.error); }

// The navigator started on the first route, its target at the given index.
auto StartedAt(int32_t target) {
  // The route is started first and the target set after it.
  return [target](SModel& m) {
    Start(m);
    m.navigator->SetTarget(target);
  };
}

// A position report at the waypoint, which the route's points stand on.
EReport ReportAt(SModel& m, CWaypoint* waypoint) {
  // The position is the waypoint's own, and route's points 0 and 2 stand on w[0] and w[1].
  m.navigator->SetValues(waypoint->GetPosition(), true, true, 1.0f, true, true, 0.0f, true, true,
                         &m.error);
  return ByCode(m.error);
}

const CStr kName("Renamed 1");
const CStr kText("new text");

// Rows whose onEveryBuild is false are walked only where WalkedHere allows; the rest are walked on
// every build.
std::vector<SChangeRow> ChangeRows() {
  return {
      // The database's adds.
      {"add a waypoint",
       [](SModel& m) {
         SGeo3D p = Deg(10, 10);
         // The new waypoint takes m.type, so the type's use changes as well.
         return ByResult(m.db->AddWaypoint(&p, m.type));
       },
       true},
      {"add a waypoint in two dimensions",
       [](SModel& m) {
         SGeo2D p{0.1, 0.2};
         return ByResult(m.db->AddWaypoint2D(&p, nullptr));
       },
       false},
      {"add a group", [](SModel& m) { return ByResult(m.db->AddGroup()); }, false},
      {"add a route", [](SModel& m) { return ByResult(m.db->AddRoute()); }, false},
      {"add a type",
       [](SModel& m) {
         BmpPtr icon = Filled(3, 3, 0xFFABCDEFu);
         return ByResult(m.db->AddType(icon.get(), nullptr, 1, 1, 1, 9, 0, 1, 9, 0, 2));
       },
       true},
      // Deletes.
      {"delete a waypoint in a group and a route",
       [](SModel& m) {
         // w[0] is in the group and the route and has links and a type, so deleting it touches all
         // of these.
         m.w[0]->Delete(&m.error);
         return ByCode(m.error);
       },
       true},
      {"delete a group",
       [](SModel& m) {
         m.group->Delete(&m.error);
         return ByCode(m.error);
       },
       false},
      {"delete a route",
       [](SModel& m) {
         m.route->Delete(&m.error);
         return ByCode(m.error);
       },
       false},
      {"delete a type in use",
       [](SModel& m) {
         // w[0] uses m.type.
         m.type->Delete(&m.error);
         return ByCode(m.error);
       },
       false},
      // Renames.
      {"rename a waypoint",
       [](SModel& m) {
         m.w[0]->SetName(&kName, &m.error);
         return ByCode(m.error);
       },
       true},
      {"rename a waypoint to a default name",
       [](SModel& m) {
         // "Waypoint 9" has the default form, so the numbering must take 9 on success and keep its
         // old state on failure.
         const CStr name("Waypoint 9");
         m.w[1]->SetName(&name, &m.error);
         return ByCode(m.error);
       },
       false},
      {"rename a group",
       [](SModel& m) {
         m.group->SetName(&kName, &m.error);
         return ByCode(m.error);
       },
       false},
      {"rename a route",
       [](SModel& m) {
         m.route->SetName(&kName, &m.error);
         return ByCode(m.error);
       },
       false},
      {"rename a type",
       [](SModel& m) {
         m.type->SetName(&kName, &m.error);
         return ByCode(m.error);
       },
       false},
      {"rename a route point",
       [](SModel& m) {
         const CStr name("7");
         // Point 1 is the route's own point, not one over a waypoint.
         m.route->GetPoint(1)->SetName(&name, &m.error);
         return ByCode(m.error);
       },
       false},
      // A waypoint's sets, links and assign.
      {"set a comment",
       [](SModel& m) {
         m.w[0]->SetComment(&kText, &m.error);
         return ByCode(m.error);
       },
       false},
      {"set a description",
       [](SModel& m) {
         m.w[1]->SetDescription(&kText, &m.error);
         return ByCode(m.error);
       },
       false},
      {"move a waypoint on a route",
       [](SModel& m) {
         SGeo3D p = Deg(53, 5);
         m.w[0]->SetPosition(&p, &m.error);
         return ByCode(m.error);
       },
       false},
      {"set a type",
       [](SModel& m) {
         m.w[1]->SetType(m.type2, &m.error);
         return ByCode(m.error);
       },
       false},
      {"set a radius",
       [](SModel& m) {
         m.w[1]->SetRadius(5.0f, &m.error);
         return ByCode(m.error);
       },
       false},
      {"set the creation time",
       [](SModel& m) {
         m.w[1]->SetCreated(40000.0, &m.error);
         return ByCode(m.error);
       },
       false},
      {"set a latitude",
       [](SModel& m) { return Coded(m, [&](uint32_t* e) { m.w[0]->SetLatitude(0.9, e); }); },
       false},
      {"set a longitude",
       [](SModel& m) { return Coded(m, [&](uint32_t* e) { m.w[0]->SetLongitude(0.1, e); }); },
       false},
      {"set an altitude",
       [](SModel& m) { return Coded(m, [&](uint32_t* e) { m.w[0]->SetAltitude(12.5, e); }); },
       false},
      {"move a waypoint in two dimensions",
       [](SModel& m) {
         SGeo2D p{0.8, 0.2};
         return Coded(m, [&](uint32_t* e) { m.w[1]->SetPosition2D(&p, e); });
       },
       false},
      {"set the first float attribute",
       [](SModel& m) {
         return Coded(m, [&](uint32_t* e) { m.w[1]->SetFloatAttribute1(2.5f, e); });
       },
       false},
      {"set the second float attribute",
       [](SModel& m) {
         return Coded(m, [&](uint32_t* e) { m.w[1]->SetFloatAttribute2(3.5f, e); });
       },
       false},
      {"set the label placement",
       [](SModel& m) { return Coded(m, [&](uint32_t* e) { m.w[1]->SetLabelPlacement(7, e); }); },
       false},
      {"set the 32-bit attribute",
       [](SModel& m) { return Coded(m, [&](uint32_t* e) { m.w[1]->SetIntAttribute(99u, e); }); },
       false},
      {"add a link", [](SModel& m) { return ByResult(m.w[1]->AddLink(&kText, &kText, &m.error)); },
       false},
      {"insert a link",
       [](SModel& m) { return ByResult(m.w[0]->InsertLink(0, &kText, &kText, &m.error)); }, false},
      {"delete a link",
       [](SModel& m) {
         // Link 1 is the chosen second link.
         m.w[0]->DeleteLink(1, &m.error);
         return ByCode(m.error);
       },
       false},
      {"remove a chosen link",
       [](SModel& m) {
         // Removes the chosen second link by pointer rather than by index.
         return Coded(m, [&](uint32_t* e) { m.w[0]->RemoveLink(m.w[0]->GetLink(1), e); });
       },
       false},
      {"set a link's second text",
       [](SModel& m) {
         return Coded(m, [&](uint32_t* e) { m.w[0]->GetLink(1)->SetText2(&kText, e); });
       },
       false},
      {"choose a second link",
       [](SModel& m) {
         return Coded(m, [&](uint32_t* e) { m.w[0]->SetChosenLink2(m.w[0]->GetLink(0), e); });
       },
       false},
      {"set a link's text",
       [](SModel& m) {
         m.w[0]->GetLink(0)->SetText1(&kText, &m.error);
         return ByCode(m.error);
       },
       false},
      {"choose a link",
       [](SModel& m) {
         m.w[0]->SetChosenLink1(m.w[0]->GetLink(0), &m.error);
         return ByCode(m.error);
       },
       false},
      {"set user flags",
       [](SModel& m) {
         // SetUserFlags returns no code, so the row reports Silent and is held to allocate
         // nothing.
         m.w[0]->SetUserFlags(1, 0x8001);
         return EReport::Silent;
       },
       false, [](SModel&) {}, true},
      {"assign a waypoint",
       [](SModel& m) {
         // w[2] takes w[0]'s values; w[0] is in a group and a route, w[2] in neither.
         m.w[2]->Assign(m.w[0], &m.error);
         return ByCode(m.error);
       },
       true},
      // A route's points and assign.
      {"add a route point",
       [](SModel& m) {
         SGeo3D p = Deg(54, 6);
         return ByResult(m.route->AddPoint(&p, 1.0f, &m.error));
       },
       false},
      {"insert a route point",
       [](SModel& m) {
         SGeo2D p{0.9, 0.1};
         // Goes in between the route's first point and its own point.
         return ByResult(m.route->InsertPointLatLon(1, &p, 1.0f, &m.error));
       },
       false},
      {"add a route point by latitude and longitude",
       [](SModel& m) {
         SGeo2D p{0.95, 0.05};
         return ByResult(m.route->AddPointLatLon(&p, 1.0f, &m.error));
       },
       false},
      {"insert a route point in three dimensions",
       [](SModel& m) {
         SGeo3D p = Deg(53.5, 4.5);
         return ByResult(m.route->InsertPoint(0, &p, 1.0f, &m.error));
       },
       false},
      {"add a waypoint to a route",
       [](SModel& m) { return ByResult(m.route->AddWaypoint(m.w[2], 1.0f, &m.error)); }, true},
      {"insert a waypoint into a route",
       [](SModel& m) { return ByResult(m.route->InsertWaypoint(0, m.w[2], 1.0f, &m.error)); },
       false},
      {"delete a route point",
       [](SModel& m) {
         // Point 0 stands on w[0].
         m.route->DeletePoint(0, &m.error);
         return ByCode(m.error);
       },
       false},
      {"remove a route point",
       [](SModel& m) {
         m.route->RemovePoint(m.route->GetPoint(1), &m.error);
         return ByCode(m.error);
       },
       false},
      {"move a route point",
       [](SModel& m) {
         SGeo3D p = Deg(51, 3);
         m.route->GetPoint(1)->SetPosition(&p, &m.error);
         return ByCode(m.error);
       },
       false},
      {"attach a route point",
       [](SModel& m) {
         // Ties the own point to w[2].
         m.route->GetPoint(1)->SetWaypoint(m.w[2], &m.error);
         return ByCode(m.error);
       },
       false},
      {"detach a route point",
       [](SModel& m) {
         // Unties point 0 from w[0].
         return Coded(m, [&](uint32_t* e) { m.route->GetPoint(0)->SetWaypoint(nullptr, e); });
       },
       false},
      {"set a route point's latitude and longitude",
       [](SModel& m) {
         return Coded(m, [&](uint32_t* e) {
           m.route->GetPoint(1)->SetLatitude(0.91, e);
           // The longitude is set only after the latitude succeeds, so one code stands for both
           // and a refused latitude leaves the longitude untried.
           if (*e == 0) m.route->GetPoint(1)->SetLongitude(0.07, e);
         });
       },
       false},
      {"set a route point's altitude",
       [](SModel& m) {
         return Coded(m, [&](uint32_t* e) { m.route->GetPoint(1)->SetAltitude(40.0, e); });
       },
       false},
      {"move a route point in two dimensions",
       [](SModel& m) {
         SGeo2D p{0.92, 0.08};
         return Coded(m, [&](uint32_t* e) { m.route->GetPoint(1)->SetPosition2D(&p, e); });
       },
       false},
      {"set a route point's radius",
       [](SModel& m) {
         m.route->GetPoint(1)->SetRadius(2.0f, &m.error);
         return ByCode(m.error);
       },
       false},
      {"assign a route",
       [](SModel& m) {
         // route2 is empty and takes route's three points.
         m.route2->Assign(m.route, &m.error);
         return ByCode(m.error);
       },
       true},
      {"assign a route over its points",
       [](SModel& m) {
         // route's three points are replaced by freeRoute's single point.
         m.route->Assign(m.freeRoute, &m.error);
         return ByCode(m.error);
       },
       false},
      {"add a point to a route of no database",
       [](SModel& m) {
         SGeo3D p = Deg(50, 1);
         return ByResult(m.freeRoute->AddPoint(&p, 1.0f, &m.error));
       },
       false},
      {"delete a route of no database",
       [](SModel& m) {
         m.freeRoute->Delete(&m.error);
         // Cleared only on success, because State reads freeRoute's next point name.
         if (m.error == 0) m.freeRoute = nullptr;
         return ByCode(m.error);
       },
       false},
      // A group's members and assign.
      {"add a waypoint to a group",
       [](SModel& m) {
         m.group->AddWaypoint(m.w[2], &m.error);
         return ByCode(m.error);
       },
       true},
      {"remove a waypoint from a group",
       [](SModel& m) {
         m.group->RemoveWaypoint(m.w[0], &m.error);
         return ByCode(m.error);
       },
       true},
      {"remove a group member by index",
       [](SModel& m) {
         int32_t at = -1;
         // at stays -1 only if w[0] is not found; it is a member here.
         m.group->Find(m.w[0], &at);
         m.group->RemoveAt(at, &m.error);
         return ByCode(m.error);
       },
       false},
      {"clear a group",
       [](SModel& m) {
         m.group->Clear(&m.error);
         return ByCode(m.error);
       },
       false},
      {"assign a group",
       [](SModel& m) {
         // The group takes the manager's built-in group's members.
         m.group->Assign(m.manager->GetDefaultGroup(), &m.error);
         return ByCode(m.error);
       },
       false},
      // A type's sets and assign.
      {"set an icon",
       [](SModel& m) {
         BmpPtr icon = Filled(5, 6, 0xFF445566u), overlay = Filled(3, 3, 0xFF000000u);
         m.type->SetIcon(icon.get(), overlay.get(), 1, 2.0f, 2.0f, &m.error);
         return ByCode(m.error);
       },
       true},
      {"set a colour",
       [](SModel& m) {
         // A type's colours are registered with the night screen, whose filled room makes a new
         // registration grow.
         m.type->SetColor(0xFF999999u, &m.error);
         return ByCode(m.error);
       },
       false},
      {"set a font size",
       [](SModel& m) {
         m.type->SetFontSize(20, &m.error);
         return ByCode(m.error);
       },
       false},
      {"set a name font style",
       [](SModel& m) { return Coded(m, [&](uint32_t* e) { m.type->SetFontStyle(5, e); }); }, false},
      {"set a comment colour",
       [](SModel& m) {
         return Coded(m, [&](uint32_t* e) { m.type->SetCommentColor(0xFF777777u, e); });
       },
       false},
      {"set a comment font size",
       [](SModel& m) { return Coded(m, [&](uint32_t* e) { m.type->SetCommentFontSize(30, e); }); },
       false},
      {"set a font style",
       [](SModel& m) {
         m.type->SetCommentFontStyle(3, &m.error);
         return ByCode(m.error);
       },
       false},
      {"assign a type",
       [](SModel& m) {
         m.type2->Assign(m.type, &m.error);
         return ByCode(m.error);
       },
       true},
      {"assign a type of another manager with another font face",
       [](SModel& m) { return Coded(m, [&](uint32_t* e) { m.type2->Assign(m.otherType, e); }); },
       true, [](SModel& m) { m.MakeOtherType(); }},
      // The manager.
      {"create a database",
       [](SModel& m) {
         const CStr name("Another");
         return ByResult(m.manager->CreateDatabase(&name, 1, 0));
       },
       false},
      {"create a route", [](SModel& m) { return ByResult(m.manager->CreateRoute()); }, false},
      {"create a database when the databases fill their list's room",
       [](SModel& m) {
         // With "Walk" and the three made in setUp, this is the fifth database.
         const CStr name("Fifth");
         return ByResult(m.manager->CreateDatabase(&name, 1, 0));
       },
       false,
       [](SModel& m) {
         const CStr name("More");
         for (int i = 0; i < 3; ++i) m.manager->CreateDatabase(&name, 1, 0);
       }},
      {"create a route when the manager's routes fill their list's room",
       [](SModel& m) { return ByResult(m.manager->CreateRoute()); }, false,
       [](SModel& m) {
         // With freeRoute, three more make four routes of the manager's own before the change adds
         // a fifth.
         for (int i = 0; i < 3; ++i) m.manager->CreateRoute();
       }},
      {"close a database read from a file",
       [](SModel& m) {
         // Closing reports nothing, so the row is Silent and held to allocate nothing.
         td::Free(m.second);
         return EReport::Silent;
       },
       true, [](SModel& m) { m.OpenSecond(); }, true},
      {"close a database tied to the other's items and followed by the navigator",
       [](SModel& m) {
         td::Free(m.second);
         return EReport::Silent;
       },
       false, [](SModel& m) { m.TieSecond(); }, true},
      {"open and adopt a database",
       [](SModel& m) {
         const TBytes bytes = Bytes(kHandMade);
         CConstPointerStream stream(bytes.data(), static_cast<int64_t>(bytes.size()));
         return ByResult(m.manager->OpenDatabaseFrom(stream, &m.error));
       },
       true},
      {"mark waypoints",
       [](SModel& m) {
         // Returns nothing; what it did shows only in the user flags that State lists.
         m.manager->MarkWaypoints(m.marked, 6);
         return EReport::Silent;
       },
       false, [](SModel& m) { m.MakeMarkedList(); }},
      {"add a route event handler when the subscribers fill their list's room",
       [](SModel& m) {
         m.manager->AddRouteEventHandler(&SModel::IgnoreRouteEvent, &m);
         return EReport::Silent;
       },
       false, [](SModel& m) { m.FillSubscribers(); }},
      {"remove a route event handler",
       [](SModel& m) {
         m.manager->RemoveRouteEventHandler(&SModel::IgnoreRouteEvent, &m);
         return EReport::Silent;
       },
       false, [](SModel& m) { m.FillSubscribers(); }, true},
      // A host's list of waypoints.
      {"add to a host's list that fills its room",
       [](SModel& m) { return m.hostList->Add(m.w[1]) >= 0 ? EReport::Done : EReport::Failed; },
       false, [](SModel& m) { m.MakeHostList(false); }},
      {"insert into a host's list that fills its room",
       [](SModel& m) {
         m.hostList->Insert(1, m.w[2]);
         return EReport::Silent;
       },
       false, [](SModel& m) { m.MakeHostList(false); }},
      {"raise the count of a host's list",
       [](SModel& m) {
         // Raises the count from 4 to 9 past the list's full room.
         m.hostList->SetCount(9);
         return EReport::Silent;
       },
       false, [](SModel& m) { m.MakeHostList(false); }},
      {"raise the capacity of a host's list",
       [](SModel& m) {
         m.hostList->SetCapacity(20);
         return EReport::Silent;
       },
       false, [](SModel& m) { m.MakeHostList(false); }},
      {"delete from an owning list",
       [](SModel& m) {
         m.hostList->Delete(1);
         return EReport::Silent;
       },
       false, [](SModel& m) { m.MakeHostList(true); }},
      {"remove from an owning list",
       [](SModel& m) { return m.hostList->Remove(m.w[2]) >= 0 ? EReport::Done : EReport::Failed; },
       false, [](SModel& m) { m.MakeHostList(true); }},
      {"clear an owning list",
       [](SModel& m) {
         m.hostList->Clear();
         return EReport::Silent;
       },
       false, [](SModel& m) { m.MakeHostList(true); }},
      {"lower the count of an owning list",
       [](SModel& m) {
         // Lowers the count from 4 to 1 on a list that owns its items.
         m.hostList->SetCount(1);
         return EReport::Silent;
       },
       false, [](SModel& m) { m.MakeHostList(true); }},
      {"lower the capacity of an owning list",
       [](SModel& m) {
         m.hostList->SetCapacity(2);
         return EReport::Silent;
       },
       false, [](SModel& m) { m.MakeHostList(true); }},
      {"begin and end a load batch",
       [](SModel& m) {
         // A batch with nothing loaded in between still runs EndLoad's whole path.
         m.manager->BeginLoad(0, nullptr);
         m.manager->EndLoad();
         return EReport::Silent;
       },
       false},
      // The navigator's route and target.
      {"follow another route",
       [](SModel& m) {
         m.navigator->SetRoute(m.route2);
         return EReport::Silent;
       },
       true},
      {"follow a route when none was followed and the subscribers fill their list's room",
       [](SModel& m) {
         m.navigator->SetRoute(m.route2);
         return EReport::Silent;
       },
       false,
       [](SModel& m) {
         // Following no route first frees the navigator's slot, so FillSubscribers fills all four
         // with its own handler and following route2 must grow the list.
         m.navigator->SetRoute(nullptr);
         m.FillSubscribers();
       }},
      {"follow another route when the subscribers fill their list's room",
       [](SModel& m) {
         m.navigator->SetRoute(m.route2);
         return EReport::Silent;
       },
       false, [](SModel& m) { m.FillSubscribers(); }},
      {"go to a waypoint when the subscribers fill their list's room",
       [](SModel& m) {
         // Reports by the returned flag.
         return m.navigator->GoToWaypoint(m.w[2], 10.0f) ? EReport::Done : EReport::Failed;
       },
       false, [](SModel& m) { m.FillSubscribers(); }},
      {"go to a waypoint",
       [](SModel& m) {
         return m.navigator->GoToWaypoint(m.w[2], 10.0f) ? EReport::Done : EReport::Failed;
       },
       false},
      {"set the target",
       [](SModel& m) {
         m.navigator->SetTarget(1);
         return EReport::Silent;
       },
       false},
      {"start a route",
       [](SModel& m) {
         m.navigator->StartRoute(&m.error);
         return ByCode(m.error);
       },
       true},
      {"reverse a route",
       [](SModel& m) {
         m.navigator->SetReverse(true);
         return EReport::Silent;
       },
       false},
      {"step to the next leg",
       [](SModel& m) { return m.navigator->NextLeg(true) ? EReport::Done : EReport::Failed; },
       false},
      {"step back to the first leg of a started route",
       [](SModel& m) { return m.navigator->PrevLeg(false) ? EReport::Done : EReport::Failed; },
       false, StartedAt(1)},
      {"reverse a started route",
       [](SModel& m) {
         m.navigator->SetReverse(true);
         return EReport::Silent;
       },
       false, Start},
      {"stop a route",
       [](SModel& m) {
         m.navigator->StopRoute();
         return EReport::Silent;
       },
       false, Start},
      {"set auto-advance",
       [](SModel& m) {
         m.navigator->SetAutoAdvance(true);
         return EReport::Silent;
       },
       false},
      {"reach the target", [](SModel& m) { return ReportAt(m, m.w[0]); }, false, Start},
      {"reach the target and advance", [](SModel& m) { return ReportAt(m, m.w[0]); }, false,
       [](SModel& m) {
         Start(m);
         m.navigator->SetAutoAdvance(true);
       }},
      {"reach the last target and stop", [](SModel& m) { return ReportAt(m, m.w[1]); }, false,
       [](SModel& m) {
         // Target 2 is the last point, over w[1]; reaching it with auto-advance has nothing left
         // to advance to.
         StartedAt(2)(m);
         m.navigator->SetAutoAdvance(true);
       }},
      {"delete the point before the target of a started route",
       [](SModel& m) { return Coded(m, [&](uint32_t* e) { m.route->DeletePoint(0, e); }); }, false,
       StartedAt(1)},
  };
}

TEST(WaypointChangeAllocation, EachChangeIsWholeOrLeavesTheModelAsItWas) {
  // Each row gets a reference model and then one fresh model per walked allocation.
  for (const SChangeRow& row : ChangeRows()) {
    if (!td::test::WalkedHere(row.onEveryBuild)) continue;
    const td::test::CaseScope caseScope(row.what);
    std::string expected;
    {
      SModel m;
      row.setUp(m);
      ASSERT_NE(row.change(m), EReport::Failed);
      expected = m.State(false);
    }
    // The body runs once per allocation n of the change, that allocation refused; the count of
    // allocations comes back for the check below.
    const int32_t allocations = td::test::WalkAllocations([&](int32_t n) {
      SModel m;
      row.setUp(m);
      // The fill comes after setUp, so only registrations made by the change itself meet the full
      // room.
      m.FillNightScreenRoom();
      // Taken with times, so a failure must leave even the times untouched.
      const std::string before = m.State();
      EReport report = EReport::Failed;
      const td::test::SRefusedRun run =
          td::test::RunRefusingAllocation(n, [&] { report = row.change(m); });
      const td::test::CaseScope caseScope(n);
      // After a throw, or after a reported failure, the state is compared with times; after a
      // success the times may have moved and are left out.
      const std::string after = run.Threw ? m.State() : m.State(report == EReport::Failed);
      if (run.Threw || report == EReport::Failed) {
        // A failure must come from the refused allocation, never from the change on its own.
        EXPECT_TRUE(run.Refused);
        // Rows that report by result leave m.error at 0xDEAD; the rows that write a code must
        // write 1.
        if (!run.Threw && m.error != 0xDEAD) {
          EXPECT_EQ(m.error, 1u);
        }
        EXPECT_EQ(after, before);
      } else if (report == EReport::Silent) {
        // A silent change either left everything as it was, times included, or did all the
        // reference run did.
        EXPECT_TRUE(after == m.State(false) && (m.State() == before || after == expected)) << after;
      } else {
        EXPECT_EQ(after, expected);
      }
      // Whatever happened, the model must still delete, add, save and load.
      GoOn(m);
    });
    // Only meaningful for rows marked as allocating nothing.
    if (row.allocatesNothing) {
      EXPECT_EQ(allocations, 0);
    }
  }
}

// Closing a database lets go of every tie the other one has to it: a
// waypoint that only its group held is ungrouped again, the other's group
// keeps its own members, a route point over its waypoint stays where it was
// without it, a waypoint of its type takes the built-in type, and the
// navigator that followed its route follows none.
TEST(WaypointChangeAllocation, AClosedDatabaseLetsGoOfEveryTie) {
  SModel m;
  // Taken before the second database exists, so closing it must bring the manager's counts back to
  // these.
  const std::array<int32_t, 5> counts = Counts(m.manager);
  m.TieSecond();
  // The last of route's four points stands on the second database's waypoint.
  CRoutePoint* overTheirs = m.route->GetPoint(m.route->GetPointCount() - 1);
  const SGeo3D where = *overTheirs->GetPosition();
  td::Free(m.second);
  EXPECT_EQ(Counts(m.manager), counts);
  int32_t at = -1;
  // w[2] was in only the second database's group, so it falls back to the built-in group.
  EXPECT_EQ(m.w[2]->GetGroupCount(), 0);
  EXPECT_TRUE(m.manager->GetDefaultGroup()->Find(m.w[2], &at));
  // The group keeps w[0] and w[1] and loses only the waypoint of the closed database.
  EXPECT_EQ(m.group->GetCount(), 2);
  // No point is removed: the point over the gone waypoint stays, now tied to none.
  EXPECT_EQ(m.route->GetPointCount(), 4);
  EXPECT_EQ(overTheirs->GetWaypoint(), nullptr);
  EXPECT_EQ(overTheirs->GetPosition()->lat, where.lat);
  EXPECT_EQ(overTheirs->GetPosition()->lon, where.lon);
  // w[1] had the second database's type and now has the built-in one.
  EXPECT_EQ(m.w[1]->GetType(), m.manager->GetDefaultType());
  EXPECT_EQ(m.navigator->GetRoute(), nullptr);
  GoOn(m);
}

}  // namespace

// The end of a load batch runs out of memory while it resolves references:
// the references left stay unresolved, and the batch ends all the same, the
// built-in group holding exactly the waypoints of no other group.
TEST(WaypointChangeAllocation, AnEndedLoadBatchEndsWhateverRunsOut) {
  td::test::WalkAllocations([](int32_t n) {
    SModel m;
    // With a batch begun, the file's references wait for EndLoad, where the refusal is placed.
    m.manager->BeginLoad(1, nullptr);
    const TBytes bytes = Bytes(kHandMade);
    CConstPointerStream stream(bytes.data(), static_cast<int64_t>(bytes.size()));
    ASSERT_NE(m.manager->OpenDatabaseFrom(stream, &m.error), nullptr);
    td::test::RunRefusingAllocation(n, [&] { m.manager->EndLoad(); });
    const td::test::CaseScope caseScope(n);
    // The batch ends even when EndLoad runs out partway.
    EXPECT_FALSE(m.manager->IsLoading());
    CWaypointGroup* ungrouped = m.manager->GetDefaultGroup();
    for (int32_t i = 0; i < m.manager->GetWaypointCount(); ++i) {
      CWaypoint* waypoint = m.manager->GetWaypoint(i);
      int32_t at = -1;
      // Membership of the built-in group must match having no group, for every waypoint, whatever
      // resolving got done.
      EXPECT_EQ(ungrouped->Find(waypoint, &at), waypoint->GetGroupCount() == 0);
    }
    GoOn(m);
  });
}
