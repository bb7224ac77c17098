// Naming the case a test is checking: while a CaseScope lives, every failure
// reported on its thread is printed with the names of the scopes open there,
// innermost first, each with the place it was opened:
//   for (const SRow& row : rows) {
//     const td::test::CaseScope caseScope(row.name);
//     EXPECT_EQ(...);
//   }
// The name is anything GoogleTest's Message takes. The scopes are kept in one
// list of the process, not in GoogleTest's per-thread storage, which on
// Windows starts a thread to watch every thread that uses it: a test program
// starts no thread it does not need.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace td::test {

// The open scopes of every thread, and the listener that prints a failing
// thread's own after the failure.
class CCaseScopes : public testing::EmptyTestEventListener {
 public:
  // The one list, listening from its first use on (GoogleTest deletes it).
  static CCaseScopes& Get() {
    static CCaseScopes* const scopes = [] {
      auto* made = new CCaseScopes;
      testing::UnitTest::GetInstance()->listeners().Append(made);
      return made;
    }();
    return *scopes;
  }

  void Open(std::string place) {
    const std::lock_guard<std::mutex> lock(mutex_);
    open_.push_back({std::this_thread::get_id(), std::move(place)});
  }

  // Closes the innermost scope of this thread.
  void Close() {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (auto scope = open_.end(); scope != open_.begin();)
      if ((--scope)->thread == std::this_thread::get_id()) {
        open_.erase(scope);
        return;
      }
  }

  void OnTestPartResult(const testing::TestPartResult& result) override {
    if (result.type() == testing::TestPartResult::kSuccess) return;
    const std::string places = PlacesOfThisThread();
    if (places.empty()) return;
    std::printf("In case:\n%s", places.c_str());
    std::fflush(stdout);
  }

 private:
  struct SOpen {
    std::thread::id thread;
    std::string place;  // "file:line: name"
  };

  std::string PlacesOfThisThread() {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::string places;
    for (auto scope = open_.rbegin(); scope != open_.rend(); ++scope)
      if (scope->thread == std::this_thread::get_id()) places += scope->place + "\n";
    return places;
  }

  std::mutex mutex_;
  std::vector<SOpen> open_;
};

class CaseScope {
 public:
  template <class Name>
  explicit CaseScope(const Name& name, const char* file = __builtin_FILE(),
                     int line = __builtin_LINE()) {
    CCaseScopes::Get().Open(
        (testing::Message() << file << ":" << line << ": " << name).GetString());
  }
  ~CaseScope() { CCaseScopes::Get().Close(); }
  CaseScope(const CaseScope&) = delete;
  CaseScope& operator=(const CaseScope&) = delete;
};

}  // namespace td::test
