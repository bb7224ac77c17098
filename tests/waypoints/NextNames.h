// The default names a model would give next, as its numberings stand: each
// kind's in a database and each route's next point name. A change that
// reports failure leaves them as they were.
#pragma once

#include <array>
#include <string>

#include "lib/waypoints/WaypointDatabase.h"
#include "lib/waypoints/WaypointRoute.h"

// A kind's next name and the text its numbering counts after. A database
// counts a kind's names afresh at the kind's first new item after the
// language's word changed (or at the first of all): until then its next
// name follows another text and stands for nothing.
struct SNextName {
  std::string base, name;
};

// Waypoint, route, group and type in turn.
inline std::array<SNextName, 4> NextNames(CWaypointDatabase& db) {
  std::array<SNextName, 4> names;
  for (EItemKind kind :
       {EItemKind::Waypoint, EItemKind::Route, EItemKind::Group, EItemKind::Type}) {
    const CNameNumbers& numbers = db.NumbersOf(kind);
    names[static_cast<size_t>(kind)] = {numbers.GetBase().c_str(), numbers.MakeName().c_str()};
  }
  return names;
}

inline std::string NextPointName(CWaypointRoute& route) {
  return route.MakeUniquePointName().c_str();
}
