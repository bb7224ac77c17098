// The one growth rule of every container of the library.
#pragma once

#include <cstddef>
#include <cstdint>

namespace td {

// 4, 8, 12, 28, 44, 60, 76, 95, 118, ...: small steps while small, a quarter after.
constexpr int32_t GrownCapacity(int32_t capacity) {
  if (capacity < 9) return capacity + 4;
  if (capacity < 65) return capacity + 16;
  return capacity + capacity / 4;
}

// Room reserved ahead of adds: the capacity that a container holding room
// for `capacity` items takes so that `needed` fit, up to `limit`. Unchanged
// while they fit; else at least twice the old capacity, so that reserving
// before every add costs constant time on average, never a copy of the whole
// container each time. A `needed` beyond `limit` is returned as it is, for
// the container to refuse.
constexpr size_t ReservedCapacity(size_t capacity, size_t needed, size_t limit) {
  if (needed <= capacity) return capacity;
  const size_t doubled = capacity < limit / 2 ? capacity * 2 : limit;
  return needed > doubled ? needed : doubled;
}

// ReservedCapacity for the library's own containers, whose counts are
// 32-bit: the capacity to set so that `needed` fit.
constexpr int32_t ReservedCount(int32_t capacity, int32_t needed) {
  return static_cast<int32_t>(
      ReservedCapacity(static_cast<size_t>(capacity), static_cast<size_t>(needed), INT32_MAX));
}

// Room for `needed` elements in all in a vector, grown by ReservedCapacity:
// while it holds fewer, adding allocates nothing. Throws as reserve does,
// leaving the vector as it was.
template <class Vector>
void ReserveAhead(Vector& vector, size_t needed) {
  if (needed > vector.capacity())
    vector.reserve(ReservedCapacity(vector.capacity(), needed, vector.max_size()));
}

// The quicksort of the containers: Hoare partition around the middle element,
// recursing into the smaller side and looping on the larger, so the depth
// stays logarithmic. `less(i, pivot)` and `greater(i, pivot)` compare item i
// with the pivot captured by `take_pivot(mid)`; `swap(i, j)` exchanges items.
// Every index handed to the three lies in [left, right] and the sort ends
// whatever the comparisons answer (a host's comparator may be inconsistent);
// only a consistent order gives a sorted result.
template <class TakePivot, class Less, class Greater, class Swap>
void QuickSort(int32_t left, int32_t right, TakePivot take_pivot, Less less, Greater greater,
               Swap swap) {
  while (left < right) {
    auto pivot = take_pivot(left + (right - left) / 2);
    int32_t i = left, j = right;
    while (i <= j) {
      // The bounds matter only to an inconsistent order: a consistent one
      // stops both scans at the pivot or at an item already exchanged. A
      // partition always ends with i above left and j below right, so both
      // sides are smaller than the range.
      while (i < right && less(i, pivot)) ++i;
      while (j > left && greater(j, pivot)) --j;
      if (i <= j) {
        if (i != j) swap(i, j);
        ++i;
        --j;
      }
    }
    if (j - left < right - i) {
      if (left < j) QuickSort(left, j, take_pivot, less, greater, swap);
      left = i;
    } else {
      if (i < right) QuickSort(i, right, take_pivot, less, greater, swap);
      right = j;
    }
  }
}

}  // namespace td
