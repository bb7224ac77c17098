/*
 * Drives CThread workers, the main-thread event queue and CTimer on Win32. Workers post events
 * with PostEvent, and the events run on the queue's thread only when that thread pumps its
 * messages. Tests therefore either wait without pumping to keep events pending, or call
 * PumpMessages to run them. Every worker class here calls WaitForEnd in its destructor, and the
 * SEventArg records that events point at live in vectors that outlive the thread. Other tests
 * cover end and error events, dispatch nested in a pumping progress callback, the hidden queue
 * window, and refused allocations in the constructor.
 */
#include "lib/foundation/threads/Thread.h"

#include <windows.h>
// After windows.h.
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <thread>
#include <vector>

#include "lib/foundation/core/Exception.h"
#include "lib/foundation/threads/MainThreadEventQueue.h"
#include "lib/foundation/threads/Timer.h"
#include "tests/AllocationSeam.h"

namespace {

// What the events saw, in the order they ran.
struct SLog {
  // Values and thread ids are pushed together, so index i of both describes the same event.
  std::vector<int> Values;
  std::vector<DWORD> Threads;
};

struct SEventArg {
  SLog* Log;
  int Value;
};

void Record(void* context, CThread*) {
  const SEventArg* arg = static_cast<SEventArg*>(context);
  arg->Log->Values.push_back(arg->Value);
  arg->Log->Threads.push_back(GetCurrentThreadId());
}

// Dispatches every queued message; the queue's wake-up messages are how posted events get to run.
void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

// Waits without pumping, so that no event can run meanwhile.
void WaitUntilFinished(const CThread& thread) {
  // Polls at most 5000 times, 1 ms apart.
  for (int i = 0; i < 5000 && !thread.IsFinished(); ++i) Sleep(1);
  ASSERT_TRUE(thread.IsFinished());
}

// Posts its events, one per value; with Forever it keeps posting until told to stop.
class CPoster : public CThread {
 public:
  CPoster(CThread* owner, std::vector<SEventArg>& args, bool forever = false)
      : CThread(owner, "poster"), m_Args(args), m_Forever(forever) {}
  ~CPoster() override { WaitForEnd(); }

 protected:
  // Posts one event per argument, each pointing at its element of m_Args, then sleeps 1 ms; with
  // m_Forever it repeats until termination is requested.
  void Execute(uint32_t&) override {
    do {
      for (SEventArg& arg : m_Args) PostEvent(MakeCallback(Record, &arg));
      Sleep(1);
    } while (m_Forever && !IsTerminating());
  }

 private:
  // A reference: the caller's vector must outlive the thread and stay unresized, since posted
  // events keep pointers into it.
  std::vector<SEventArg>& m_Args;
  bool m_Forever;
};

std::vector<SEventArg> Args(SLog& log, int count) {
  std::vector<SEventArg> args;
  for (int i = 0; i < count; ++i) args.push_back({&log, i});
  return args;
}

TEST(Thread, EventsRunOnlyWhenTheMainThreadPumps) {
  SLog log;
  std::vector<SEventArg> args = Args(log, 5);
  CPoster thread(nullptr, args);
  thread.Resume();
  WaitUntilFinished(thread);
  EXPECT_TRUE(log.Values.empty());
  PumpMessages();
  // Events run in posting order, on the pumping thread.
  EXPECT_EQ(log.Values, (std::vector<int>{0, 1, 2, 3, 4}));
  for (DWORD id : log.Threads) EXPECT_EQ(id, GetCurrentThreadId());
}

TEST(Thread, DeletingAThreadDropsItsPendingEvents) {
  SLog log;
  std::vector<SEventArg> args = Args(log, 3);
  auto finished = std::make_unique<CPoster>(nullptr, args);
  finished->Resume();
  WaitUntilFinished(*finished);
  auto running = std::make_unique<CPoster>(nullptr, args, true);
  running->Resume();
  Sleep(20);
  running.reset();  // still posting: waited for, then purged
  finished.reset();
  PumpMessages();
  // Neither thread's events ran, and none is left in the main queue.
  EXPECT_TRUE(log.Values.empty());
  EXPECT_EQ(g_MainThreadEventQueue->GetCount(), 0);
}

TEST(Thread, PostEventOnTheOwnerThreadRunsAtOnce) {
  SLog log;
  std::vector<SEventArg> args = Args(log, 1);
  CPoster thread(nullptr, args);
  SEventArg arg = {&log, 42};
  // The poster was never resumed; PostEvent called from the thread that owns the queue runs the
  // event before returning.
  thread.PostEvent(MakeCallback(Record, &arg));
  EXPECT_EQ(log.Values, std::vector<int>{42});
}

void CountTerminate(void* context, CThread*) { ++*static_cast<int*>(context); }

TEST(Thread, WaitForBeforeResumeSkipsExecuteButReportsTheEnd) {
  SLog log;
  std::vector<SEventArg> args = Args(log, 2);
  CPoster thread(nullptr, args);
  int terminated = 0;
  thread.OnTerminate = MakeCallback(CountTerminate, &terminated);
  // Without Resume, WaitFor still succeeds and fires OnTerminate once, while Execute never runs.
  EXPECT_TRUE(thread.WaitFor(5000));
  EXPECT_TRUE(log.Values.empty());
  EXPECT_EQ(terminated, 1);
}

// A host's progress callback that shows a message box: it pumps messages
// while the worker ends, so the wake-up of the worker's end is dispatched
// inside it, while the main queue is busy with the progress event.
struct SModalProgress {
  // Showing is set on the main thread and polled by the worker, hence the atomics.
  const CThread* Worker = nullptr;
  std::atomic<bool> Showing{false};
  std::atomic<bool> Closed{false};
  int Terminated = 0;
};

// Runs on the main thread as the progress event. It pumps until the worker finishes, then once
// more, so the end's wake-up is dispatched inside this event before Closed is set.
void ShowUntilTheWorkerEnds(void* context, CThread*) {
  SModalProgress* modal = static_cast<SModalProgress*>(context);
  modal->Showing = true;
  for (int i = 0; i < 5000 && !modal->Worker->IsFinished(); ++i) {
    PumpMessages();
    Sleep(1);
  }
  PumpMessages();
  modal->Closed = true;
}

// Reports progress once, and ends while the host shows it.
class CProgressWorker : public CThread {
 public:
  explicit CProgressWorker(SModalProgress& modal) : CThread(nullptr, "progress"), m_Modal(modal) {
    m_Modal.Worker = this;
    OnTerminate = MakeCallback(CountTerminate, &m_Modal.Terminated);
  }
  ~CProgressWorker() override { WaitForEnd(); }

 protected:
  // Holds the worker until the progress event is showing, so the worker's end falls inside that
  // event.
  void Execute(uint32_t&) override {
    PostEvent(MakeCallback(ShowUntilTheWorkerEnds, &m_Modal));
    while (!m_Modal.Showing && !IsTerminating()) Sleep(1);
  }

 private:
  SModalProgress& m_Modal;
};

// The end's wake-up arrives while the queue is busy with the progress event. After the host loop,
// one more pump must still deliver OnTerminate exactly once and empty the queue.
TEST(Thread, AnEndPostedWhileTheHostShowsProgressStillReachesTheHost) {
  SModalProgress modal;
  CProgressWorker worker(modal);
  worker.Resume();
  for (int i = 0; i < 5000 && !modal.Closed; ++i) {  // the host's message loop
    PumpMessages();
    Sleep(1);
  }
  ASSERT_TRUE(modal.Closed);
  ASSERT_TRUE(worker.IsFinished());
  PumpMessages();
  EXPECT_EQ(modal.Terminated, 1);
  EXPECT_EQ(g_MainThreadEventQueue->GetCount(), 0);
}

template <typename Thrown>
class CThrower : public CThread {
 public:
  // m_Args is filled before OnError and OnTerminate take pointers to its elements, and is never
  // resized after.
  CThrower(Thrown thrown, SLog& log) : CThread(nullptr, "T"), m_Thrown(thrown) {
    m_Args = {{&log, 1}, {&log, 2}};
    OnError = MakeCallback(Record, &m_Args[0]);
    OnTerminate = MakeCallback(Record, &m_Args[1]);
  }
  ~CThrower() override { WaitForEnd(); }

 protected:
  // Throws a copy of the stored value, so each Thrown type reaches the base's exception handling.
  void Execute(uint32_t&) override { throw m_Thrown; }

 private:
  Thrown m_Thrown;
  std::vector<SEventArg> m_Args;
};

// WaitFor asks the thread to stop: called at once after Resume, it may stop
// the thread before Execute starts. So these wait for the end first.
TEST(Thread, ExceptionsBecomeTheErrorTextAndEvents) {
  SLog log;
  CThrower<CStreamError> thread(CStreamError("X"), log);
  thread.Resume();
  // The thread has finished, yet nothing is logged until WaitFor, which runs OnError (value 1) and
  // then OnTerminate (value 2); the exception also leaves the result at 1.
  WaitUntilFinished(thread);
  EXPECT_TRUE(log.Values.empty());
  EXPECT_TRUE(thread.WaitFor(5000));
  ASSERT_NE(thread.GetErrorText(), nullptr);
  EXPECT_EQ(*thread.GetErrorText(), CStr("Exception of type 'CStreamError': X in T"));
  EXPECT_EQ(thread.GetResult(), 1u);
  EXPECT_EQ(log.Values, (std::vector<int>{1, 2}));

  // A thrown C string is reported as char* with its text; any other type gives the
  // unknown-exception text.
  CThrower<const char*> text("plain", log);
  text.Resume();
  WaitUntilFinished(text);
  EXPECT_EQ(*text.GetErrorText(), CStr("Exception of type 'char*': plain in T"));
  CThrower<int> other(7, log);
  other.Resume();
  WaitUntilFinished(other);
  EXPECT_EQ(*other.GetErrorText(), CStr("Unknown exception in T"));
}

// A worker that owns a worker: the child's events run on the parent's thread.
class CParent : public CThread {
 public:
  explicit CParent(SLog& log) : CThread(nullptr, "parent"), m_Args(Args(log, 3)) {}
  ~CParent() override { WaitForEnd(); }

 protected:
  // The child is owned by this worker, so its events run on this thread before Execute returns.
  // WaitFor returning true sets the result to 5, and false sets it to 6.
  void Execute(uint32_t& result) override {
    CPoster child(this, m_Args);
    child.Resume();
    while (!child.IsFinished()) Sleep(1);
    result = child.WaitFor(5000) ? 5 : 6;
  }

 private:
  std::vector<SEventArg> m_Args;
};

TEST(Thread, WorkerOwnersRunTheirChildrensEvents) {
  SLog log;
  CParent parent(log);
  parent.Resume();
  WaitUntilFinished(parent);
  EXPECT_EQ(parent.GetResult(), 5u);
  EXPECT_EQ(log.Values, (std::vector<int>{0, 1, 2}));
  // Every event ran on the parent's thread, not the test's.
  for (DWORD id : log.Threads) EXPECT_EQ(id, parent.GetThreadId());
}

// Looks up the queue's window class under the library's instance.
bool QueueClassRegistered() {
  WNDCLASSA info;
  return GetClassInfoA(static_cast<HINSTANCE>(LibraryInstance()), "CThreadEventQueue", &info);
}

// The hidden window belongs to the test thread, and making and destroying a worker neither
// replaces nor destroys it.
TEST(Thread, HiddenWindowBelongsToTheLoadingThreadFromLoadToUnload) {
  HWND window = static_cast<HWND>(g_MainThreadEventQueue->GetWindow());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetWindowThreadProcessId(window, nullptr), GetCurrentThreadId());
  EXPECT_TRUE(QueueClassRegistered());
  std::vector<SEventArg> none;
  { CPoster poster(nullptr, none); }
  EXPECT_EQ(g_MainThreadEventQueue->GetWindow(), window);
  EXPECT_TRUE(IsWindow(window));
}

// A worker made on another thread still reports to the thread that pumps.
TEST(Thread, OwnerlessThreadsMadeElsewhereReportToTheMainThread) {
  SLog log;
  std::vector<SEventArg> args = Args(log, 3);
  std::unique_ptr<CPoster> poster;
  // The poster is constructed on a short-lived thread with no owner, yet its events still go to
  // the main queue pumped here.
  std::thread maker([&] { poster = std::make_unique<CPoster>(nullptr, args); });
  maker.join();
  poster->Resume();
  WaitUntilFinished(*poster);
  PumpMessages();
  EXPECT_EQ(log.Values, (std::vector<int>{0, 1, 2}));
  for (DWORD thread : log.Threads) EXPECT_EQ(thread, GetCurrentThreadId());
}

// A snapshot lists every process's threads, so each entry is filtered by its owner process id.
int CountProcessThreads() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 entry = {};
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
    count += entry.th32OwnerProcessID == GetCurrentProcessId();
  CloseHandle(snapshot);
  return count;
}

TEST(Thread, AFailedAllocationInTheConstructorLeavesNoThread) {
  std::vector<SEventArg> none;
  const int before = CountProcessThreads();
  int failures = 0;
  // Arms a refusal at each of the first eight allocations in turn. A construction that succeeds is
  // destroyed at the end of the try block, and one that throws must leave no thread behind, so the
  // count matches the one taken before.
  for (int allocation = 0; allocation < 8; ++allocation) {
    td::test::ArmAllocationFailure(allocation);
    try {
      CPoster poster(nullptr, none);
    } catch (const std::bad_alloc&) {
      ++failures;
    }
    td::test::DisarmAllocationFailure();
  }
  EXPECT_GE(failures, 2);  // the name and the event queue at least
  EXPECT_EQ(CountProcessThreads(), before);
}

void Tick(void* context, CTimer*) { ++*static_cast<int*>(context); }

// A 10 ms interval fires only while messages are pumped; the loop waits for three ticks, with a
// 5000 ms limit.
TEST(Timer, FiresWhileTheThreadPumps) {
  int ticks = 0;
  CTimer timer;
  timer.SetInterval(10);
  timer.SetCallback(MakeCallback(Tick, &ticks));
  const DWORD start = GetTickCount();
  while (ticks < 3 && GetTickCount() - start < 5000) {
    PumpMessages();
    Sleep(1);
  }
  EXPECT_GE(ticks, 3);
  // After SetEnabled(false) and a pump that clears ticks already queued, 50 ms and another pump
  // add none.
  timer.SetEnabled(false);
  PumpMessages();
  const int stopped = ticks;
  Sleep(50);
  PumpMessages();
  EXPECT_EQ(ticks, stopped);
}

}  // namespace
