// The reference fix-ups of a load batch against a plain model: random adds,
// forgets, truncations and lookups, some of them refused memory, then the end
// of the batch with lookups from its report. The model keeps every fix-up in
// list order and answers each lookup by a scan, so that it shares nothing
// with the list's index.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "lib/waypoints/WaypointFixup.h"
#include "tests/AllocationSeam.h"
#include "tests/CaseScope.h"

namespace {

SItemId TagId(int tag) {
  SItemId id{};
  std::memcpy(id.bytes, &tag, sizeof tag);
  return id;
}

int Tag(const SItemId& id) {
  int tag;
  std::memcpy(&tag, id.bytes, sizeof tag);
  return tag;
}

// A fix-up known by its tag, which it records when resolved; it counts the
// fix-ups alive, so that a fix-up dropped or released is seen to be deleted.
class CTaggedFixup final : public CFixup {
 public:
  CTaggedFixup(int tag, const void* waiting, int* alive, std::vector<int>* resolved)
      : CFixup(TagId(tag), waiting), alive_(alive), resolved_(resolved) {
    ++*alive_;
  }
  ~CTaggedFixup() override { --*alive_; }
  void Resolve(CWaypointManager*) override { resolved_->push_back(Tag(GetRefId())); }

 private:
  int* alive_;
  std::vector<int>* resolved_;
};

struct SModelFixup {
  int tag;
  int waiting;
  bool live;
};

class FixupListModelTest : public ::testing::Test {
 protected:
  static constexpr int kItems = 6;

  const void* Item(int k) const { return &items_[k]; }

  // The fix-up is made before the seam is armed: only the list's own
  // allocations are refused. A list that throws keeps nothing of the add.
  void Add(int k, int32_t refused) {
    auto fixup = std::make_unique<CTaggedFixup>(nextTag_, Item(k), &alive_, &resolved_);
    td::test::SRefusedRun run =
        td::test::RunRefusingAllocation(refused, [&] { list_.Add(std::move(fixup)); });
    if (!run.Threw) model_.push_back({nextTag_, k, true});
    ++nextTag_;
  }

  void Forget(int k) {
    list_.Forget(Item(k));
    for (SModelFixup& fixup : model_)
      if (fixup.waiting == k) fixup.live = false;
  }

  void Truncate(int32_t count) {
    list_.Truncate(count);
    model_.resize(static_cast<size_t>(count));
  }

  // The tags waiting on item k from position from on, in list order.
  std::vector<int> ModelPending(int k, size_t from = 0) const {
    std::vector<int> tags;
    for (size_t at = from; at < model_.size(); ++at)
      if (model_[at].live && model_[at].waiting == k) tags.push_back(model_[at].tag);
    return tags;
  }

  int ModelLive(size_t from = 0) const {
    int live = 0;
    for (size_t at = from; at < model_.size(); ++at) live += model_[at].live ? 1 : 0;
    return live;
  }

  std::vector<int> ListPending(int k) const {
    std::vector<int> tags;
    for (const SItemId& id : list_.PendingIds(Item(k))) tags.push_back(Tag(id));
    return tags;
  }

  void ExpectAgreement(int k, size_t from = 0) {
    EXPECT_EQ(ListPending(k), ModelPending(k, from)) << "item " << k;
    EXPECT_EQ(list_.IsWaiting(Item(k)), !ModelPending(k, from).empty()) << "item " << k;
    EXPECT_EQ(list_.HasWaiting(), ModelLive(from) > 0);
    EXPECT_EQ(alive_, ModelLive(from));
  }

  // A lookup that runs out of memory either answers rightly or throws; the
  // next lookup answers rightly either way.
  void LookUpRefused(int k, int32_t refused) {
    std::vector<int> tags;
    td::test::SRefusedRun run =
        td::test::RunRefusingAllocation(refused, [&] { tags = ListPending(k); });
    if (!run.Threw) {
      EXPECT_EQ(tags, ModelPending(k)) << "item " << k;
    }
    ExpectAgreement(k);
  }

  void RunRandomBatch(unsigned seed, int steps) {
    std::mt19937 random(seed);
    auto pick = [&](uint32_t n) { return static_cast<int32_t>(random() % n); };
    for (int step = 0; step < steps; ++step) {
      const int k = pick(kItems);
      const int32_t action = pick(20);
      if (action < 10)
        Add(k, INT32_MAX);
      else if (action < 12)
        Add(k, pick(3));
      else if (action < 14)
        Forget(k);
      else if (action < 15)
        Truncate(pick(static_cast<uint32_t>(model_.size()) + 1));
      else if (action < 16)
        LookUpRefused(k, pick(4));
      else
        ExpectAgreement(k);
      ASSERT_EQ(list_.GetCount(), static_cast<int32_t>(model_.size()));
    }
  }

  // The end of the batch resolves the live fix-ups in list order, each
  // deleted once resolved; the report looks an item up now and then.
  void ResolveAllLookingUp(unsigned seed) {
    std::mt19937 random(seed);
    list_.ResolveAll(nullptr, [&](int32_t at, int32_t count) {
      EXPECT_EQ(count, static_cast<int32_t>(model_.size()));
      if (random() % 4 == 0) ExpectAgreement(static_cast<int>(random() % kItems), at + 1);
    });
    std::vector<int> live;
    for (const SModelFixup& fixup : model_)
      if (fixup.live) live.push_back(fixup.tag);
    EXPECT_EQ(resolved_, live);
    EXPECT_EQ(alive_, 0);
    EXPECT_EQ(list_.GetCount(), 0);
    EXPECT_FALSE(list_.HasWaiting());
  }

  const int items_[kItems] = {};
  int alive_ = 0;
  int nextTag_ = 0;
  std::vector<int> resolved_;
  std::vector<SModelFixup> model_;
  CFixupList list_;
};

TEST_F(FixupListModelTest, EveryLookupAgreesWithAScanOfTheBatch) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    const td::test::CaseScope caseScope(testing::Message() << "seed " << seed);
    alive_ = 0;
    nextTag_ = 0;
    resolved_.clear();
    model_.clear();
    RunRandomBatch(seed, 300);
    ResolveAllLookingUp(seed);
  }
}

}  // namespace
