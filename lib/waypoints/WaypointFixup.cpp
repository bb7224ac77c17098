/*
 * Resolves the three kinds of fix-up against the manager and keeps CFixupList's optional index by
 * waiting item. The index is a map from each waiting item to the first and last positions of its
 * chain, plus links_, a vector of previous/next positions with one entry per position of fixups_.
 * Add chains a new fix-up only when the index already exists, and EnsureIndex builds it on first
 * lookup. Release and Forget null a slot rather than erase it, so positions stay stable. Any
 * allocation failure while chaining drops the whole index instead of leaving part of one.
 */
#include "lib/waypoints/WaypointFixup.h"

#include "lib/waypoints/RoutePoint.h"
#include "lib/waypoints/Waypoint.h"
#include "lib/waypoints/WaypointGroup.h"
#include "lib/waypoints/WaypointManager.h"
#include "lib/waypoints/WaypointRoute.h"

// When the type identifier is not found, the waypoint keeps the type it has.
void CWaypointFixup::Resolve(CWaypointManager* manager) {
  int32_t index;
  if (manager->FindType(&id_, &index))
    static_cast<CWaypoint*>(const_cast<void*>(waiting_))->SetTypeInternal(manager->GetType(index));
}

void CWaypointGroupFixup::Resolve(CWaypointManager* manager) {
  int32_t index;
  if (!manager->FindWaypoint(&id_, &index)) return;
  auto* group = static_cast<CWaypointGroup*>(const_cast<void*>(waiting_));
  CWaypoint* waypoint = manager->GetWaypoint(index);
  // The Contains check means that a group whose file names the same waypoint twice gets it only
  // once.
  if (!group->Contains(waypoint)) group->AppendWaypointInternal(waypoint);
}

void CRoutePointFixup::Resolve(CWaypointManager* manager) {
  int32_t index;
  if (!manager->FindWaypoint(&id_, &index)) return;
  static_cast<CRoutePoint*>(const_cast<void*>(waiting_))
      ->AttachWaypointDeferred(manager->GetWaypoint(index));
}

// A fix-up the index has no room for drops the index, which the next lookup
// builds again.
void CFixupList::Add(std::unique_ptr<CFixup> fixup) {
  fixups_.push_back(std::move(fixup));
  ++live_;
  if (!indexed_) return;
  try {
    Chain(fixups_.size() - 1);
  } catch (...) {
    DropIndex();
  }
}

void CFixupList::Chain(size_t at) const {
  // Positions are chained in ascending order, so this new link lands at index at, with both ends
  // kNone.
  links_.emplace_back();
  // The first fix-up of an item starts a chain {at, at}; a later one is appended at the end.
  // Example: fix-ups at 2 then 5 on one item give {2,2}, then links_[2].next = 5,
  // links_[5].previous = 2 and last = 5.
  auto [chain, isNew] = chains_.try_emplace(fixups_[at]->GetWaiting(), SChain{at, at});
  if (isNew) return;
  links_[chain->second.last].next = at;
  links_[at].previous = chain->second.last;
  chain->second.last = at;
}

void CFixupList::Unchain(size_t at) noexcept {
  SLink& link = links_[at];
  // Only a chain's ends are stored in the map, so the map is looked up only when at is one of
  // them.
  if (link.previous == kNone || link.next == kNone) {
    auto chain = chains_.find(fixups_[at]->GetWaiting());
    // A one-member chain leaves the map entirely, so chains_ never holds an empty chain.
    if (link.previous == kNone && link.next == kNone) {
      chains_.erase(chain);
      return;
    }
    if (link.previous == kNone) chain->second.first = link.next;
    if (link.next == kNone) chain->second.last = link.previous;
  }
  if (link.previous != kNone) links_[link.previous].next = link.next;
  if (link.next != kNone) links_[link.next].previous = link.previous;
}

// A lookup that runs out of memory leaves no index behind, not part of one.
void CFixupList::EnsureIndex() const {
  if (indexed_) return;
  try {
    links_.reserve(fixups_.size());
    // Forgotten (null) slots still get a link, so links_[i] keeps matching fixups_[i].
    for (size_t i = 0; i < fixups_.size(); ++i)
      if (fixups_[i])
        Chain(i);
      else
        links_.emplace_back();
  } catch (...) {
    DropIndex();
    throw;
  }
  indexed_ = true;
}

bool CFixupList::TryIndex() const noexcept {
  try {
    EnsureIndex();
    return true;
  } catch (...) {
    return false;
  }
}

// Swapped out rather than cleared, so that the index's blocks go too.
void CFixupList::DropIndex() const noexcept {
  decltype(chains_)().swap(chains_);
  decltype(links_)().swap(links_);
  indexed_ = false;
}

template <class Visit>
void CFixupList::ForEachWaiting(const void* item, Visit visit) const {
  auto chain = chains_.find(item);
  if (chain == chains_.end()) return;
  for (size_t at = chain->second.first; at != kNone;) {
    // The next position is read before the visit, so the visit may drop the fix-up at at.
    size_t next = links_[at].next;
    visit(at);
    at = next;
  }
}

void CFixupList::Release(size_t at) noexcept {
  if (!fixups_[at]) return;
  if (indexed_) Unchain(at);
  fixups_[at].reset();
  --live_;
}

void CFixupList::Truncate(int32_t count) {
  while (GetCount() > count) {
    // Release does nothing on a null slot, and links_ shrinks only while indexed, keeping one link
    // per position.
    Release(fixups_.size() - 1);
    fixups_.pop_back();
    if (indexed_) links_.pop_back();
  }
}

void CFixupList::Forget(const void* item) noexcept {
  if (live_ == 0) return;
  // Without room for the index, a linear scan drops the matching fix-ups and allocates nothing.
  if (!TryIndex()) {
    for (std::unique_ptr<CFixup>& fixup : fixups_)
      if (fixup && fixup->GetWaiting() == item) {
        fixup.reset();
        --live_;
      }
    return;
  }
  ForEachWaiting(item, [&](size_t at) {
    fixups_[at].reset();
    --live_;
  });
  // The chain's positions are now null, so Release will never unchain them and their stale links
  // are never read.
  chains_.erase(item);
}

bool CFixupList::IsWaiting(const void* item) const {
  if (live_ == 0) return false;
  EnsureIndex();
  // Empty chains are erased, so an entry here means a live fix-up still waits on item.
  return chains_.count(item) != 0;
}

std::vector<SItemId> CFixupList::PendingIds(const void* item) const {
  EnsureIndex();
  std::vector<SItemId> ids;
  ForEachWaiting(item, [&](size_t at) { ids.push_back(fixups_[at]->GetRefId()); });
  return ids;
}

int32_t CFixupList::GetStoreSize() const {
  // Counts the vector's slots at pointer size plus each live fix-up's full size; the index is not
  // included.
  int32_t size = static_cast<int32_t>(fixups_.capacity() * sizeof(void*));
  for (const auto& fixup : fixups_)
    if (fixup) size += fixup->GetStoreSize(true);
  return size;
}
