// Naming the case a test is checking: while a CaseScope lives, every failure
// reported on its thread is printed with the names of the scopes open there,
// innermost first, each with the place it was opened (the message a failure
// keeps in GoogleTest's results has none):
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

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace td::test {

// The open scopes of every thread. From its first use on it stands in for
// GoogleTest's printer and passes it every event, a failure with the open
// scopes of the failing thread added to its message, so that they are
// printed with it.
class CCaseScopes : public testing::TestEventListener {
 public:
  static CCaseScopes& Get() {
    static CCaseScopes* const scopes = [] {
      testing::TestEventListeners& listeners = testing::UnitTest::GetInstance()->listeners();
      auto* made = new CCaseScopes(listeners.Release(listeners.default_result_printer()));
      listeners.Append(made);  // GoogleTest deletes it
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
    const std::string places = PlacesOfThisThread();
    if (result.type() == testing::TestPartResult::kSuccess || places.empty())
      return printer_->OnTestPartResult(result);
    const std::string message = std::string(result.message()) + "\nIn case:" + places;
    printer_->OnTestPartResult(testing::TestPartResult(result.type(), result.file_name(),
                                                       result.line_number(), message.c_str()));
  }

  void OnTestProgramStart(const testing::UnitTest& u) override { printer_->OnTestProgramStart(u); }
  void OnTestIterationStart(const testing::UnitTest& u, int i) override {
    printer_->OnTestIterationStart(u, i);
  }
  void OnEnvironmentsSetUpStart(const testing::UnitTest& u) override {
    printer_->OnEnvironmentsSetUpStart(u);
  }
  void OnEnvironmentsSetUpEnd(const testing::UnitTest& u) override {
    printer_->OnEnvironmentsSetUpEnd(u);
  }
  void OnTestSuiteStart(const testing::TestSuite& s) override { printer_->OnTestSuiteStart(s); }
#ifndef GTEST_REMOVE_LEGACY_TEST_CASEAPI_
  void OnTestCaseStart(const testing::TestCase& c) override { printer_->OnTestCaseStart(c); }
#endif
  void OnTestStart(const testing::TestInfo& t) override { printer_->OnTestStart(t); }
  void OnTestDisabled(const testing::TestInfo& t) override { printer_->OnTestDisabled(t); }
  void OnTestEnd(const testing::TestInfo& t) override { printer_->OnTestEnd(t); }
  void OnTestSuiteEnd(const testing::TestSuite& s) override { printer_->OnTestSuiteEnd(s); }
#ifndef GTEST_REMOVE_LEGACY_TEST_CASEAPI_
  void OnTestCaseEnd(const testing::TestCase& c) override { printer_->OnTestCaseEnd(c); }
#endif
  void OnEnvironmentsTearDownStart(const testing::UnitTest& u) override {
    printer_->OnEnvironmentsTearDownStart(u);
  }
  void OnEnvironmentsTearDownEnd(const testing::UnitTest& u) override {
    printer_->OnEnvironmentsTearDownEnd(u);
  }
  void OnTestIterationEnd(const testing::UnitTest& u, int i) override {
    printer_->OnTestIterationEnd(u, i);
  }
  void OnTestProgramEnd(const testing::UnitTest& u) override { printer_->OnTestProgramEnd(u); }

 private:
  // Printer: the one GoogleTest had, or none when it had none.
  explicit CCaseScopes(testing::TestEventListener* printer)
      : printer_(printer ? printer : new testing::EmptyTestEventListener) {}

  struct SOpen {
    std::thread::id thread;
    std::string place;  // "file:line: name"
  };

  std::string PlacesOfThisThread() {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::string places;
    for (auto scope = open_.rbegin(); scope != open_.rend(); ++scope)
      if (scope->thread == std::this_thread::get_id()) places += "\n" + scope->place;
    return places;
  }

  const std::unique_ptr<testing::TestEventListener> printer_;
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
