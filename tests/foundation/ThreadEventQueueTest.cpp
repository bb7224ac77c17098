#include "lib/foundation/threads/ThreadEventQueue.h"

#include <gtest/gtest.h>

#include <thread>

#include "lib/foundation/app/Application.h"

#include "tests/AllocationSeam.h"

namespace {

int32_t g_Released = 0;

bool CountRelease(void*) {
  ++g_Released;
  return false;
}

// Counts the blocks given back to operator delete while it stands.
class CReleaseCount {
 public:
  CReleaseCount() {
    g_Released = 0;
    td::test::SetReleaseHook(CountRelease);
  }
  ~CReleaseCount() { td::test::SetReleaseHook(nullptr); }
  CReleaseCount(const CReleaseCount&) = delete;
  CReleaseCount& operator=(const CReleaseCount&) = delete;
  int32_t Released() const { return g_Released; }
};

void CountRun(void* context, CThread*) { ++*static_cast<int*>(context); }

// Post makes the event first and then grows the list; when the list cannot
// grow, Post throws std::bad_alloc, gives the event's block back and leaves
// the queue empty. A later Post queues its event, and only that one runs.
TEST(ThreadEventQueue, PostThatCannotGrowTheListKeepsNothing) {
  CThreadEventQueue queue(0);
  int refusedRuns = 0, laterRuns = 0;
  int32_t released = 0;
  td::test::SRefusedRun run{};
  {
    CReleaseCount count;
    run = td::test::RunRefusingAllocation(
        1, [&] { queue.Post(MakeCallback(CountRun, &refusedRuns), nullptr); });
    released = count.Released();
  }
  EXPECT_TRUE(run.Refused);
  EXPECT_TRUE(run.Threw);
  EXPECT_EQ(released, 1) << "the event's block";
  EXPECT_EQ(queue.GetCount(), 0);
  queue.Post(MakeCallback(CountRun, &laterRuns), nullptr);
  queue.ProcessAll();
  EXPECT_EQ(refusedRuns, 0);
  EXPECT_EQ(laterRuns, 1);
}

// An event whose callback pumps messages (a host's progress callback that
// shows a message box) dispatches the wake-up of an event posted meanwhile;
// the queue is busy then and runs nothing, so the outer call must.
struct SNested {
  CThreadEventQueue* Queue;
  int LaterRuns = 0;
  int NestedRuns = 0;
};

void CountLater(void* context, CThread*) { ++static_cast<SNested*>(context)->LaterRuns; }

void PumpWhileAWorkerPosts(void* context, CThread*) {
  SNested* nested = static_cast<SNested*>(context);
  std::thread worker([nested] { nested->Queue->Post(MakeCallback(CountLater, nested), nullptr); });
  worker.join();
  nested->Queue->ProcessAll();  // the worker's wake-up, dispatched by the modal loop
  nested->NestedRuns = nested->LaterRuns;
}

TEST(ThreadEventQueueThreads, AnEventPostedDuringANestedDispatchStillRuns) {
  CThreadEventQueue queue(CurrentThreadId());
  SNested nested{&queue};
  queue.Post(MakeCallback(PumpWhileAWorkerPosts, &nested), nullptr);
  queue.ProcessAll();
  EXPECT_EQ(nested.NestedRuns, 0) << "ran inside the running event";
  EXPECT_EQ(nested.LaterRuns, 1);
  EXPECT_EQ(queue.GetCount(), 0);
}

}  // namespace
