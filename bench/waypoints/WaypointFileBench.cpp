// Loading and saving a waypoint database of 100,000 waypoints, 100 groups and
// a route, beside SQLite (the same fields as a table, written in one
// transaction and read back into the same waypoint objects) and beside a
// GPX round trip through gpsbabel as a whole process. A route of 60,000
// attached points is loaded beside one of 6,000 to show the growth, and the
// end of a batch with one group of 10,000 and of 40,000 members.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/foundation/text/Language.h"
#include "lib/waypoints/RoutePoint.h"
#include "lib/waypoints/WaypointLink.h"
#include "lib/waypoints/WaypointManager.h"

namespace {

// kWaypoints sets the size of every full database here; kGroups also sizes the group array in
// BuildDatabase and the grp column in SqliteWrite, so with 100,000 waypoints each group gets
// 1,000.
constexpr int32_t kWaypoints = 100000, kGroups = 100;

// Each call makes a separate manager; callers free it with td::Free, and nothing else made from it
// is freed separately in this file.
CWaypointManager* NewManager() {
  SetLanguage(kLangEnglish);
  SWaypointManagerArgs args{
      0, nullptr, nullptr, 0, 0, 0, "Arial", {10, 0, 0xFF000000u, 8, 0, 0xFF000000u}, 5};
  return new CWaypointManager(args);
}

// Lays points on a grid 1,000 wide: i = 2345 gives (345e-4, 2e-4). Distinct indices below a
// million give distinct positions, which FindAt relies on to find the outside waypoint by
// position.
SGeo3D Spread(int64_t i) { return SGeo3D{(i % 1000) * 1e-4, (i / 1000) * 1e-4, 0.0}; }

// Every benchmark writes under /tmp with a fixed name, so a rerun overwrites the files of the run
// before.
std::string TempPath(const char* name) { return std::string("/tmp/tdlib_wptbench_") + name; }

// Waypoints with names, comments and positions, a link on every tenth, in
// kGroups groups, and a route through every thousandth.
CWaypointDatabase* BuildDatabase(CWaypointManager* manager, int32_t waypoints) {
  CStr name("Bench");
  CWaypointDatabase* db = manager->CreateDatabase(&name, 0, 0);
  CWaypointGroup* groups[kGroups];
  for (auto& group : groups) group = db->AddGroup();
  CWaypointRoute* route = db->AddRoute();
  uint32_t error;
  for (int32_t i = 0; i < waypoints; ++i) {
    SGeo3D p = Spread(i);
    CWaypoint* w = db->AddWaypoint(&p, nullptr);
    CStr wname(("WP" + std::to_string(i)).c_str()),
        comment(("comment " + std::to_string(i)).c_str());
    w->SetName(&wname, &error);
    w->SetComment(&comment, &error);
    // Every tenth waypoint gets one link whose two texts are its name and comment: 10,000 links
    // for 100,000 waypoints.
    if (i % 10 == 0) w->AddLink(&wname, &comment, &error);
    // Waypoints go round-robin into the groups; SqliteWrite recomputes the same group number from
    // the index instead of reading the membership.
    groups[i % kGroups]->AddWaypoint(w, &error);
    // Indices 0, 1000, 2000 and so on put 100 points on the one route.
    if (i % 1000 == 0) route->AddWaypoint(w, 10.0f, &error);
  }
  return db;
}

CWaypointDatabase* Load(CWaypointManager* manager, const std::string& path) {
  CStr file(path.c_str());
  uint32_t error;
  // The open sits inside a batch started with BeginLoad(1, nullptr) and closed by EndLoad, so a
  // timed load includes the work done when the batch ends.
  manager->BeginLoad(1, nullptr);
  CWaypointDatabase* db = manager->OpenDatabase(&file, &error);
  manager->EndLoad();
  return db;
}

// getrusage reports the process's high-water mark so far, not this benchmark's own, so a benchmark
// run after a larger one shows at least the larger peak; ru_maxrss is taken as kilobytes, as Linux
// reports it.
void ReportPeakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = usage.ru_maxrss / 1024.0;
}

void DatabaseSave(benchmark::State& state) {
  CWaypointManager* manager = NewManager();
  CWaypointDatabase* db = BuildDatabase(manager, kWaypoints);
  CStr file(TempPath("save.wpt").c_str());
  uint32_t error = 0;
  // The same database is written over the same file on each iteration.
  for (auto _ : state) db->Save(&file, &error);
  if (error) state.SkipWithError("save failed");
  td::Free(manager);
  ReportPeakMemory(state);
}
BENCHMARK(DatabaseSave)->Unit(benchmark::kMillisecond);

void DatabaseLoad(benchmark::State& state) {
  std::string path = TempPath("load.wpt");
  {
    // The file is built and saved once, before timing, and its manager is freed before the loop
    // starts.
    CWaypointManager* manager = NewManager();
    CStr file(path.c_str());
    uint32_t error;
    BuildDatabase(manager, kWaypoints)->Save(&file, &error);
    td::Free(manager);
  }
  for (auto _ : state) {
    // Creating and freeing the manager sit inside the timed loop, so both count towards each load.
    CWaypointManager* manager = NewManager();
    if (!Load(manager, path)) state.SkipWithError("load failed");
    // DoNotOptimize keeps the count as a used result, so the load cannot be treated as dead work.
    benchmark::DoNotOptimize(manager->GetWaypointCount());
    td::Free(manager);
  }
  ReportPeakMemory(state);
}
BENCHMARK(DatabaseLoad)->Unit(benchmark::kMillisecond);

// A route of n attached points loaded: the fix-ups attach them.
void RouteLoad(benchmark::State& state) {
  std::string path = TempPath("route.wpt");
  {
    CWaypointManager* manager = NewManager();
    CStr name("Route"), file(path.c_str());
    CWaypointDatabase* db = manager->CreateDatabase(&name, 0, 0);
    CWaypointRoute* route = db->AddRoute();
    uint32_t error;
    // state.range(0) is the argument from the registration below, 6,000 or 60,000, each point
    // attached to a new unnamed waypoint.
    for (int64_t i = 0; i < state.range(0); ++i) {
      SGeo3D p = Spread(i);
      route->AddWaypoint(db->AddWaypoint(&p, nullptr), 0.0f, &error);
    }
    db->Save(&file, &error);
    td::Free(manager);
  }
  for (auto _ : state) {
    CWaypointManager* manager = NewManager();
    CWaypointDatabase* db = Load(manager, path);
    // Reading the length makes the loaded route part of the measured result; GetRoute(0) is the
    // one route the file holds.
    benchmark::DoNotOptimize(db->GetRoute(0)->GetLength());
    td::Free(manager);
  }
}
// The tenfold step between the two arguments shows how route load time grows with size.
BENCHMARK(RouteLoad)->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond);

// The end of a load batch whose database has one group of n members and one
// waypoint outside it, after what the host did in the batch: nothing, a save
// of the database, or the outside waypoint deleted. A save or a delete makes
// the batch look its references up by waiting item; the end of the batch then
// releases each reference at the same cost. Only EndLoad is timed.
enum class EBatchStep { kNothing, kSaved, kDeleted };

std::string SaveOneGroup(int64_t members) {
  // The member count is part of the file name, so the 10,000 and 40,000 runs keep separate files.
  std::string path = TempPath(("group" + std::to_string(members) + ".wpt").c_str());
  CWaypointManager* manager = NewManager();
  CStr name("Group"), file(path.c_str());
  CWaypointDatabase* db = manager->CreateDatabase(&name, 0, 0);
  CWaypointGroup* group = db->AddGroup();
  uint32_t error;
  for (int64_t i = 0; i < members; ++i) {
    SGeo3D p = Spread(i);
    group->AddWaypoint(db->AddWaypoint(&p, nullptr), &error);
  }
  // The outside waypoint takes the next grid position, Spread(members), which no member has, so
  // TakeBatchStep can find it again after the load.
  SGeo3D outside = Spread(members);
  db->AddWaypoint(&outside, nullptr);
  db->Save(&file, &error);
  td::Free(manager);
  return path;
}

CWaypoint* FindAt(CWaypointDatabase* db, const SGeo3D& position) {
  // A linear scan with exact comparison; equality holds because both positions come from Spread
  // with the same index.
  for (int32_t i = 0; i < db->GetWaypointCount(); ++i)
    if (db->GetWaypoint(i)->GetPosition()->lat == position.lat &&
        db->GetWaypoint(i)->GetPosition()->lon == position.lon)
      return db->GetWaypoint(i);
  return nullptr;
}

bool TakeBatchStep(EBatchStep step, CWaypointDatabase* db, int64_t members) {
  uint32_t error = 0;
  // kNothing passes both branches and reports success with error still 0.
  if (step == EBatchStep::kSaved) {
    // The copy goes to another file, so the file being loaded is left as it was.
    CStr copy(TempPath("group_copy.wpt").c_str());
    db->Save(&copy, &error);
  } else if (step == EBatchStep::kDeleted) {
    CWaypoint* outside = FindAt(db, Spread(members));
    // Returning false here makes EndLoadOfOneGroup skip the run with an error.
    if (!outside) return false;
    outside->Delete(&error);
  }
  return error == 0;
}

void EndLoadOfOneGroup(benchmark::State& state) {
  const int64_t members = state.range(0);
  // The second argument maps by enum order: 0 is kNothing, 1 kSaved, 2 kDeleted.
  const auto step = static_cast<EBatchStep>(state.range(1));
  CStr file(SaveOneGroup(members).c_str());
  for (auto _ : state) {
    // Manager creation, the open and the batch step run paused, so only the EndLoad call below is
    // timed.
    state.PauseTiming();
    CWaypointManager* manager = NewManager();
    uint32_t error;
    manager->BeginLoad(1, nullptr);
    CWaypointDatabase* db = manager->OpenDatabase(&file, &error);
    // Short-circuit: if the open failed, the step is not taken and db is not dereferenced below.
    bool ok = db && TakeBatchStep(step, db, members);
    state.ResumeTiming();
    manager->EndLoad();
    state.PauseTiming();
    // The group must still hold every member after the batch ends; a deleted outside waypoint was
    // never in it.
    ok = ok && db->GetGroup(0)->GetCount() == members;
    td::Free(manager);
    state.ResumeTiming();
    if (!ok) {
      // break leaves the loop at once instead of at the next iteration check.
      state.SkipWithError("the batch lost its group");
      break;
    }
  }
}
// ArgsProduct registers all six pairs, each member count with each step.
BENCHMARK(EndLoadOfOneGroup)
    ->ArgNames({"members", "step"})
    ->ArgsProduct({{10000, 40000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

// ---- SQLite, the same fields ----

void Exec(sqlite3* db, const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

void SqliteWrite(sqlite3* sql, CWaypointDatabase* db) {
  // Dropping the table first makes each write start from an empty table even in a reused file.
  Exec(sql, "DROP TABLE IF EXISTS wpt");
  Exec(sql,
       "CREATE TABLE wpt (id BLOB, name TEXT, comment TEXT, lat REAL, lon REAL, alt REAL, created "
       "INTEGER, modified INTEGER, grp INTEGER, link1 TEXT, link2 TEXT)");
  // All inserts share one transaction, committed at the end.
  Exec(sql, "BEGIN");
  sqlite3_stmt* insert;
  // Prepared once and reset after each row, so the SQL is compiled once per write.
  sqlite3_prepare_v2(sql, "INSERT INTO wpt VALUES (?,?,?,?,?,?,?,?,?,?,?)", -1, &insert, nullptr);
  for (int32_t i = 0; i < db->GetWaypointCount(); ++i) {
    CWaypoint* w = db->GetWaypoint(i);
    const SGeo3D& p = *w->GetPosition();
    // SQLITE_STATIC tells SQLite not to copy bound data, so each pointer must stay valid until
    // sqlite3_step has run for the row; the id is bound as 16 raw bytes.
    sqlite3_bind_blob(insert, 1, w->GetId(), 16, SQLITE_STATIC);
    sqlite3_bind_text(insert, 2, w->GetOwnName().c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(insert, 3, w->GetComment()->c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_double(insert, 4, p.lat);
    sqlite3_bind_double(insert, 5, p.lon);
    sqlite3_bind_double(insert, 6, p.h);
    sqlite3_bind_int64(insert, 7, w->GetCreatedSeconds());
    sqlite3_bind_int64(insert, 8, w->GetModifiedSeconds());
    sqlite3_bind_int(insert, 9, i % kGroups);
    // Only the first link is stored; a waypoint without links gets NULL in both link columns.
    if (w->GetLinkCount() > 0) {
      sqlite3_bind_text(insert, 10, w->GetLink(0)->GetText1()->c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(insert, 11, w->GetLink(0)->GetText2()->c_str(), -1, SQLITE_STATIC);
    } else {
      sqlite3_bind_null(insert, 10);
      sqlite3_bind_null(insert, 11);
    }
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  Exec(sql, "COMMIT");
}

const char* Text(sqlite3_stmt* row, int column) {
  const unsigned char* text = sqlite3_column_text(row, column);
  // sqlite3_column_text gives null for a NULL column; the empty string stands in for it.
  return text ? reinterpret_cast<const char*>(text) : "";
}

void SqliteRead(sqlite3* sql, CWaypointDatabase* db, CWaypointManager* manager) {
  sqlite3_stmt* select;
  sqlite3_prepare_v2(sql, "SELECT * FROM wpt", -1, &select, nullptr);
  while (sqlite3_step(select) == SQLITE_ROW) {
    SWaypointArgs args{};
    // Copies back the 16 bytes SqliteWrite stored as the id.
    std::memcpy(&args.item.id, sqlite3_column_blob(select, 0), 16);
    args.item.name = CStr(Text(select, 1));
    args.comment = CStr(Text(select, 2));
    args.position = {sqlite3_column_double(select, 3), sqlite3_column_double(select, 4),
                     sqlite3_column_double(select, 5)};
    // The stored 64-bit values are narrowed to 32 bits.
    args.item.created = static_cast<uint32_t>(sqlite3_column_int64(select, 6));
    args.item.modified = static_cast<uint32_t>(sqlite3_column_int64(select, 7));
    args.labelPlacement = 5;
    args.floatAttribute2 = -1.0f;
    args.type = manager->GetDefaultType();
    CWaypoint* w = db->CreateLoadedWaypoint(args);
    // A NULL first link column marks a row written without a link.
    if (sqlite3_column_type(select, 9) != SQLITE_NULL)
      w->AddLinkInternal(CStr(Text(select, 9)), CStr(Text(select, 10)));
  }
  sqlite3_finalize(select);
}

void SqliteSave(benchmark::State& state) {
  CWaypointManager* manager = NewManager();
  CWaypointDatabase* db = BuildDatabase(manager, kWaypoints);
  std::string path = TempPath("save.sqlite");
  for (auto _ : state) {
    // Removing the file makes each iteration create the database afresh; opening and closing are
    // timed with the write.
    std::remove(path.c_str());
    sqlite3* sql;
    sqlite3_open(path.c_str(), &sql);
    SqliteWrite(sql, db);
    sqlite3_close(sql);
  }
  td::Free(manager);
}
BENCHMARK(SqliteSave)->Unit(benchmark::kMillisecond);

void SqliteLoad(benchmark::State& state) {
  std::string path = TempPath("load.sqlite");
  {
    CWaypointManager* manager = NewManager();
    std::remove(path.c_str());
    sqlite3* sql;
    sqlite3_open(path.c_str(), &sql);
    SqliteWrite(sql, BuildDatabase(manager, kWaypoints));
    sqlite3_close(sql);
    td::Free(manager);
  }
  // Each iteration reads into a new manager and database, so rows never pile up across iterations.
  for (auto _ : state) {
    CWaypointManager* manager = NewManager();
    CStr name("Sqlite");
    CWaypointDatabase* db = manager->CreateDatabase(&name, 0, 0);
    sqlite3* sql;
    sqlite3_open(path.c_str(), &sql);
    SqliteRead(sql, db, manager);
    sqlite3_close(sql);
    benchmark::DoNotOptimize(db->GetWaypointCount());
    td::Free(manager);
  }
}
BENCHMARK(SqliteLoad)->Unit(benchmark::kMillisecond);

// ---- gpsbabel, a whole process reading and writing GPX ----

void WriteGpx(const std::string& path, CWaypointDatabase* db) {
  FILE* out = std::fopen(path.c_str(), "w");
  std::fprintf(out, "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"bench\">\n");
  for (int32_t i = 0; i < db->GetWaypointCount(); ++i) {
    CWaypoint* w = db->GetWaypoint(i);
    const SGeo3D& p = *w->GetPosition();
    std::fprintf(out, "<wpt lat=\"%.9f\" lon=\"%.9f\"><name>%s</name><cmt>%s</cmt></wpt>\n",
                 p.lat * 57.29577951308232, p.lon * 57.29577951308232, w->GetOwnName().c_str(),
                 w->GetComment()->c_str());
  }
  std::fprintf(out, "</gpx>\n");
  std::fclose(out);
}

void GpsbabelRoundTrip(benchmark::State& state) {
  // command -v exits non-zero through the shell when gpsbabel is not on the path, and the
  // benchmark is then skipped.
  if (std::system("command -v gpsbabel >/dev/null 2>&1") != 0) {
    state.SkipWithError("gpsbabel is not installed");
    return;
  }
  std::string in = TempPath("in.gpx"), out = TempPath("out.gpx");
  {
    CWaypointManager* manager = NewManager();
    // The input file is written once, before timing, so only gpsbabel itself is measured.
    WriteGpx(in, BuildDatabase(manager, kWaypoints));
    td::Free(manager);
  }
  // gpsbabel reads the input as GPX and writes it back as GPX to the second file.
  std::string command = "gpsbabel -i gpx -f " + in + " -o gpx -F " + out;
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("gpsbabel failed");
}
// UseRealTime reports wall time, because the work runs in a child process whose CPU time this
// process's timer does not count.
BENCHMARK(GpsbabelRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// BENCHMARK_MAIN supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
