/*
 * Keeps a polygon outline as a growable array of SPolyLineD vertices and answers geometry queries
 * on it. The edit methods (Append, Clear, DeletePoint, InsertPoint, SetPoint, Scale, Offset) each
 * call Changed() after touching the array. Assign instead copies the source's cached box and its
 * m_BoxValid and m_EdgesValid flags. GetBoundingBox and Edges recompute their cached results only
 * while their flag is false, and PolygonEdgeTableD runs over the vertex array itself.
 * ContainsPoint and IntersectsRect therefore reuse that same array as their edge table. Validate
 * checks the vertex count, repeated vertices, crossing edges and corner shapes in that order and
 * returns the first problem it finds.
 */
#include "lib/charts/TCF2Bounds.h"

#include <algorithm>
#include <cstring>

#include "lib/foundation/exports/Guard.h"
#include "lib/geodesy/Lines.h"
#include "lib/geodesy/Polygons.h"

namespace {

// Fixed byte count that GetMemorySize adds for the object itself when includeObject is nonzero.
constexpr int32_t kObjectSize = 60;
// CornerClass compares this against dot products of unit vectors, so it is a cosine between the
// two edges meeting at a vertex.
constexpr double kTurnBack = 0.99999;  // dot products beyond this are parallel

// Only x and y are set; value-initialisation zeroes every other field of the record.
SPolyLineD Vertex(const SPointD& p) {
  SPolyLineD v{};
  v.x = p.x;
  v.y = p.y;
  return v;
}

// Direction from `from` to `to`, scaled to length 1 by Vector2NormaliseD.
SPointD UnitVector(const SPointD& from, const SPointD& to) {
  SPointD u;
  Vector2NormaliseD(u, SPointD{to.x - from.x, to.y - from.y});
  return u;
}

}  // namespace

// Returns {left, top, right, bottom}, with top the smallest y and bottom the largest; (2,5),
// (-1,3), (4,8) give {-1, 3, 4, 8}. An empty list gives a value-initialised rectangle.
SRectD PolygonBoundingBox(const SPolyLineD* vertices, int32_t n) {
  if (n == 0) return SRectD{};
  SRectD box{vertices[0].x, vertices[0].y, vertices[0].x, vertices[0].y};
  for (int32_t i = 1; i < n; ++i) {
    box.left = std::min(box.left, vertices[i].x);
    box.top = std::min(box.top, vertices[i].y);
    box.right = std::max(box.right, vertices[i].x);
    box.bottom = std::max(box.bottom, vertices[i].y);
  }
  return box;
}

// Forwards to Append inside td::GuardVoid.
void TD_STDCALL CTCF2Bounds::AddPoint(const SPointD* point) {
  td::GuardVoid([&] { Append(*point); });
}

void CTCF2Bounds::Append(const SPointD& point) {
  m_Vertices.Add(Vertex(point));
  Changed();
}

// Self-assignment returns at once. Capacity only grows and is set before the count is cleared, so
// a failure there comes before any vertex is dropped.
void TD_STDCALL CTCF2Bounds::Assign(const CTCF2Bounds* other) {
  td::GuardVoid([&] {
    if (other == this) return;
    const int32_t count = other->Count();
    if (count > m_Vertices.GetCapacity())
      m_Vertices.SetCapacity(count);  // the one step that may fail
    m_Vertices.SetCount(0);
    for (int32_t i = 0; i < count; ++i) m_Vertices.Add(other->m_Vertices[i]);
    // The cache and flags are copied rather than reset through Changed(), so the copy reuses the
    // source's cached results.
    m_Box = other->m_Box;
    m_BoxValid = other->m_BoxValid;
    m_EdgesValid = other->m_EdgesValid;
  });
}

void TD_STDCALL CTCF2Bounds::Clear() {
  td::GuardVoid([&] {
    m_Vertices.SetCount(0);
    Changed();
  });
}

// Moves the count - n - 1 records after n down one slot; deleting index 1 of 4 moves records 2 and
// 3 into slots 1 and 2.
bool TD_STDCALL CTCF2Bounds::DeletePoint(int32_t n) {
  return td::Guard(false, [&]() -> bool {
    if (!Contains(n)) return false;
    const int32_t count = Count();
    std::memmove(static_cast<void*>(m_Vertices.ElementAt(n)), m_Vertices.ElementAt(n + 1),
                 sizeof(SPolyLineD) * static_cast<size_t>(count - n - 1));
    m_Vertices.SetCount(count - 1);
    Changed();
    return true;
  });
}

void TD_STDCALL CTCF2Bounds::GetBoundingBox(SRectD* box) {
  if (!m_BoxValid) {
    // Kept until m_BoxValid is cleared; with no vertices the result is the empty rectangle.
    m_Box = PolygonBoundingBox(m_Vertices.ElementAt(0), Count());
    m_BoxValid = true;
  }
  *box = m_Box;
}

int32_t TD_STDCALL CTCF2Bounds::GetCount() { return Count(); }

// Counts reserved capacity, not vertices: capacity 10 gives 10 * sizeof(SPolyLineD) bytes, plus 60
// when includeObject is nonzero.
int32_t TD_STDCALL CTCF2Bounds::GetMemorySize(uint8_t includeObject) {
  return m_Vertices.GetCapacity() * static_cast<int32_t>(sizeof(SPolyLineD)) +
         (includeObject ? kObjectSize : 0);
}

bool TD_STDCALL CTCF2Bounds::GetPoint(int32_t n, SPointD* point) {
  if (!Contains(n)) return false;
  *point = PointAt(n);
  return true;
}

// n may equal the count, which appends; n = 4 on a four-vertex outline adds a fifth vertex at the
// end.
bool TD_STDCALL CTCF2Bounds::InsertPoint(int32_t n, const SPointD* point) {
  return td::Guard(false, [&]() -> bool {
    const int32_t count = Count();
    if (n < 0 || n > count) return false;
    m_Vertices.Insert(n, Vertex(*point));
    Changed();
    return true;
  });
}

// Needs the same count and pairwise equal points in the same order, so a rotated vertex list
// compares unequal.
bool TD_STDCALL CTCF2Bounds::IsEqual(const CTCF2Bounds* other) {
  return td::Guard(false, [&]() -> bool {
    if (other->Count() != Count()) return false;
    for (int32_t i = 0; i < Count(); ++i)
      if (!PointDEqual(PointAt(i), other->PointAt(i))) return false;
    return true;
  });
}

bool TD_STDCALL CTCF2Bounds::IsRectangle() {
  return td::Guard(false, [&] {
    return Count() == 4 && AxisEdgeIsReversedD(PointAt(0), PointAt(1), PointAt(2), PointAt(3));
  });
}

bool TD_STDCALL CTCF2Bounds::ContainsPoint(const SPointD* point) {
  return td::Guard(false, [&] { return PointInPolygonD(*point, Edges(), Count()); });
}

int32_t TD_STDCALL CTCF2Bounds::IntersectsRect(const SRectD* rect) {
  return td::Guard(0, [&] { return RectPolygonRelationD(*rect, Count(), Edges()); });
}

void TD_STDCALL CTCF2Bounds::Scale(double factor) {
  for (int32_t i = 0; i < Count(); ++i) {
    m_Vertices[i].x *= factor;
    m_Vertices[i].y *= factor;
  }
  Changed();
}

bool TD_STDCALL CTCF2Bounds::SetPoint(int32_t n, const SPointD* point) {
  if (!Contains(n)) return false;
  m_Vertices[n] = Vertex(*point);
  Changed();
  return true;
}

void TD_STDCALL CTCF2Bounds::Offset(double dx, double dy) {
  for (int32_t i = 0; i < Count(); ++i) {
    m_Vertices[i].x += dx;
    m_Vertices[i].y += dy;
  }
  Changed();
}

// The order of checks decides which code is returned, so a list with a repeated vertex and
// crossing edges reports the repeat. One or two vertices are too few, while an empty outline
// counts as valid.
int32_t TD_STDCALL CTCF2Bounds::Validate() {
  return td::Guard(0, [&]() -> int32_t {
    const int32_t n = Count();
    if (n == 0) return kBoundsValid;
    if (n < 3) return kBoundsTooFew;
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = i + 1; j < n; ++j)
        if (PointDEqual(PointAt(i), PointAt(j))) return kBoundsRepeatedVertex;
    if (HasCrossingEdges()) return kBoundsSelfCrossing;
    return CornerClass();
  });
}

// Rebuilds the edge table in place over the vertex array when it is stale, then returns the array
// start. The flag is set even when the array is empty.
const SPolyLineD* CTCF2Bounds::Edges() {
  if (!m_EdgesValid && Count() > 0) PolygonEdgeTableD(m_Vertices.ElementAt(0), Count());
  m_EdgesValid = true;
  return m_Vertices.ElementAt(0);
}

// Two edges without a shared vertex that meet.
bool CTCF2Bounds::HasCrossingEdges() const {
  // Edge i runs from vertex i to vertex (i + 1) % n, so the last edge closes the outline; for n =
  // 4 only the pairs (0,2) and (1,3) are tested.
  const int32_t n = Count();
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t j = i + 1; j < n; ++j) {
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a vertex
      SPointD x;
      if (SegmentIntersectD(PointAt(i), PointAt((i + 1) % n), PointAt(j), PointAt((j + 1) % n), x))
        return true;
    }
  }
  return false;
}

// 4 when the outline turns back on itself at a vertex, else 0 with a
// straight vertex and 1 without.
int32_t CTCF2Bounds::CornerClass() const {
  const int32_t n = Count();
  bool straight = false;
  for (int32_t i = 0; i < n; ++i) {
    const SPointD p = PointAt(i);
    // back and ahead point from p towards its two neighbours. A dot product near 1 means both
    // neighbours lie the same way (a spike); near -1 means p lies straight between them.
    const SPointD back = UnitVector(p, PointAt((i + n - 1) % n));
    const SPointD ahead = UnitVector(p, PointAt((i + 1) % n));
    // For (0,0),(1,0),(2,0),(1,1) at vertex (1,0), back is (-1,0) and ahead is (1,0), so d = -1
    // and the vertex counts as straight.
    const double d = back.x * ahead.x + back.y * ahead.y;
    // A spike returns at once, while a straight vertex only sets a flag, so a later spike still
    // takes precedence.
    if (d > kTurnBack) return kBoundsSelfCrossing;
    if (d < -kTurnBack) straight = true;
  }
  return straight ? kBoundsStraightVertex : kBoundsValid;
}
