/*
 * Tests the standard keyboard window and the InputString, InputInteger and InputPosition helpers
 * built on it. Constructing the window runs it modally, so each test first sets up a
 * CMessageScript whose steps run while it is shown. The steps find the window through ShownWindow,
 * type with PostTap or SetText, and finish with OK, Enter or Cancel. Further steps answer the
 * error box that InputInteger shows for unusable text, and they copy its text and caption into the
 * fixture for comparison. The caller's text or value changes only when the entry is confirmed.
 */
#include "lib/widgets/StdKeyboardWindow.h"

#include <climits>
#include <string>

#include "lib/foundation/text/Language.h"
#include "lib/widgets/Button.h"
#include "lib/widgets/Edit.h"
#include "lib/widgets/MsgBox.h"
#include "tests/CaseScope.h"
#include "tests/widgets/KeyboardTestHelpers.h"
#include "tests/widgets/LocaleScope.h"
#include "tests/widgets/WidgetFixture.h"

namespace {

class StdKeyboardWindowTest : public WidgetTest {
 protected:
  // Returns the keyboard window currently shown, or null when none is, which the first test
  // asserts against.
  static CStdKeyboardWindow* Keyboard() { return ShownWindow<CStdKeyboardWindow>(); }

  // A step that ends a message box, if one is shown, with OK and keeps its text.
  std::function<void()> AnswerMessageBox() {
    // The text and caption are copied before ModalResult is set to mrOK to end the box. When no
    // box is shown the step does nothing, so a test can append it even where no box appears.
    return [this] {
      if (CMsgBox* box = ShownWindow<CMsgBox>()) {
        message_ = box->Text.c_str();
        caption_ = box->Caption.c_str();
        box->ModalResult = mrOK;
      }
    };
  }

  // message_ and caption_ stay empty unless a box was answered; the integer cases clear them
  // before every run.
  std::string message_;
  std::string caption_;
};

TEST_F(StdKeyboardWindowTest, TheEditLineSitsAboveOkAndCancel) {
  CStr text = "abc";
  bool checked = false;
  CMessageScript script({[&] {
    CStdKeyboardWindow* keyboard = Keyboard();
    ASSERT_NE(keyboard, nullptr);
    CEdit* edit = keyboard->Edit;
    EXPECT_EQ(keyboard->Target, edit);
    EXPECT_TRUE(edit->IsFocused());
    EXPECT_STREQ(edit->GetText().c_str(), "abc");
    EXPECT_EQ(edit->Font, keyboard->SmallFont.get());
    EXPECT_EQ(edit->Margin, 3);
    // Edit at (4, 30), 232 wide. OK spans 4 to 118 and Cancel 122 to 236: two buttons of 114 with
    // a 4-pixel gap, which together end at the edit's right edge, 4 + 232.
    EXPECT_EQ(edit->GetWindowBounds().left, 4);
    EXPECT_EQ(edit->GetWindowBounds().top, 30);
    EXPECT_EQ(edit->GetWidth(), 232);
    EXPECT_EQ(edit->GetHeight(), 18);
    RECT ok = keyboard->OkButton->GetWindowBounds();
    RECT cancel = keyboard->CancelButton->GetWindowBounds();
    EXPECT_EQ(ok.left, 4);
    EXPECT_EQ(ok.top, 60);
    EXPECT_EQ(ok.right, 4 + 114);
    EXPECT_EQ(ok.bottom, 88);
    EXPECT_EQ(cancel.left, 122);
    EXPECT_EQ(cancel.right, 122 + 114);
    // In full mode the key panel holds 54 controls.
    EXPECT_EQ(keyboard->KeyPanel->GetControlCount(), 54);
    checked = true;
    PostTap(keyboard->CancelButton);
  }});
  // The constructor returns only after the modal run ends, so the script step has already run when
  // `checked` is read.
  CStdKeyboardWindow keyboard("Text", nullptr, text, kKeyboardFull);
  EXPECT_TRUE(checked);
  EXPECT_EQ(keyboard.ModalResult, mrCancel);
  EXPECT_STREQ(text.c_str(), "abc");
}

// Shift then C appends an upper-case C to "ab", and the bottom Enter key confirms, which writes
// "abC" back into `text`.
TEST_F(StdKeyboardWindowTest, EnterWritesTheTextBack) {
  CStr text = "ab";
  CMessageScript script({[&] {
    CStdKeyboardWindow* keyboard = Keyboard();
    PostTap(keyboard->ShiftKey);
    PostTap(keyboard->KeyC);
    PostTap(keyboard->EnterKeyBottom);
  }});
  CStdKeyboardWindow keyboard("Text", nullptr, text, kKeyboardFull);
  EXPECT_STREQ(text.c_str(), "abC");
}

// Typing an x and deleting two characters changes the edit's text, but Cancel discards it, so
// InputString returns its initial text.
TEST_F(StdKeyboardWindowTest, InputStringCancelledAfterTypingKeepsTheText) {
  CMessageScript script({[&] {
    CStdKeyboardWindow* keyboard = Keyboard();
    PostTap(keyboard->KeyX);
    PostTap(keyboard->BackspaceKey);
    PostTap(keyboard->BackspaceKey);
    PostTap(keyboard->CancelButton);
  }});
  EXPECT_STREQ(InputString("Harbour", "Name", nullptr).c_str(), "Harbour");
}

TEST_F(StdKeyboardWindowTest, InputStringReturnsTheConfirmedText) {
  CMessageScript script({[&] {
    CStdKeyboardWindow* keyboard = Keyboard();
    EXPECT_EQ(keyboard->Mode, kKeyboardFull);
    PostTap(keyboard->Key2);
    PostTap(keyboard->OkButton);
  }});
  EXPECT_STREQ(InputString("Buoy", "Name", nullptr).c_str(), "Buoy2");
}

// How a case changes the keypad's text before OK; null leaves it.
struct SIntegerCase {
  const char* typed;
  // Tapped after any typed text, before OK.
  bool decimalKey;
  // The initial value is 42, so every rejected case expects 42 back.
  int32_t expected;
  bool errorBox;
};

// A leading space or sign is accepted, and so is the whole int32 range, INT_MIN to INT_MAX. A
// trailing space, empty text, 2147483648 (one past INT_MAX), a trailing letter and a tapped
// decimal key each bring up the error box and return 42.
const SIntegerCase kIntegerCases[] = {
    {nullptr, false, 42, false},
    {" -17", false, -17, false},
    {"-2147483648", false, INT_MIN, false},
    {"2147483647", false, INT_MAX, false},
    {"+8", false, 8, false},
    {"17 ", false, 42, true},
    {"", false, 42, true},
    {"2147483648", false, 42, true},
    {"1x", false, 42, true},
    {nullptr, true, 42, true},
};

TEST_F(StdKeyboardWindowTest, InputIntegerTakesWholeNumbersOnly) {
  for (const SIntegerCase& c : kIntegerCases) {
    // Names the case in failure output: the typed text, else "decimal key", else "untouched".
    const td::test::CaseScope caseScope(c.typed        ? c.typed
                                        : c.decimalKey ? "decimal key"
                                                       : "untouched");
    message_.clear();
    caption_.clear();
    // One input step, then two answer steps. An answer step does nothing when no box is shown.
    CMessageScript script({[&] {
                             CStdKeyboardWindow* keyboard = Keyboard();
                             EXPECT_EQ(keyboard->Mode, kKeyboardNumeric);
                             EXPECT_STREQ(keyboard->Edit->GetText().c_str(), "42");
                             // SetText replaces the "42" that the keypad opened with.
                             if (c.typed) keyboard->Edit->SetText(c.typed);
                             if (c.decimalKey) PostTap(keyboard->DecimalKey);
                             PostTap(keyboard->OkButton);
                           },
                           AnswerMessageBox(), AnswerMessageBox()});
    EXPECT_EQ(InputInteger(42, "Number", nullptr), c.expected);
    EXPECT_EQ(message_, c.errorBox ? "The value entered is not valid." : "");
    EXPECT_EQ(caption_, c.errorBox ? "Error" : "");
  }
}

// The error box follows the language set with SetLanguage. "1,5" is rejected in each language and
// the initial 3 comes back; the French case expects the English message with a French caption.
TEST_F(StdKeyboardWindowTest, TheErrorBoxSpeaksTheUsersLanguage) {
  struct SCase {
    int32_t language;
    const char* message;
    const char* caption;
  };
  const SCase cases[] = {
      {kLangDutch, "De ingevoerde waarde is niet geldig.", "Fout"},
      {kLangGerman, "Die eingef\xFChrte Werte ist ung\xFCltig.", "Fehler"},
      {kLangFrench, "The value entered is not valid.", "Erreur"},
  };
  // The language in force before the test is put back after the loop, so later tests see it again.
  int32_t saved = GetLanguage();
  for (const SCase& c : cases) {
    SetLanguage(c.language);
    CMessageScript script({[&] {
                             Keyboard()->Edit->SetText("1,5");
                             PostTap(Keyboard()->OkButton);
                           },
                           AnswerMessageBox(), AnswerMessageBox()});
    EXPECT_EQ(InputInteger(3, "Number", nullptr), 3);
    EXPECT_EQ(message_, c.message);
    EXPECT_EQ(caption_, c.caption);
  }
  SetLanguage(saved);
}

// Cancel returns the initial value without checking the text, so even "x" brings up no box.
TEST_F(StdKeyboardWindowTest, InputIntegerCancelledKeepsTheValueWithoutABox) {
  CMessageScript script({[&] {
                           CStdKeyboardWindow* keyboard = Keyboard();
                           keyboard->Edit->SetText("x");
                           PostTap(keyboard->CancelButton);
                         },
                         AnswerMessageBox(), AnswerMessageBox()});
  EXPECT_EQ(InputInteger(9, "Number", nullptr), 9);
  EXPECT_EQ(message_, "");
}

TEST_F(StdKeyboardWindowTest, ACloseRequestEndsEveryEntryAtOnce) {
  // With the close request set, every entry returns at once and leaves its inputs alone:
  // InputInteger gives back 5, InputString "abc", and InputPosition returns false with latitude,
  // longitude and format unchanged.
  g_CloseRequested = true;
  CMessageScript ticks({});
  EXPECT_EQ(InputInteger(5, "Number", nullptr), 5);
  EXPECT_STREQ(InputString("abc", "Text", nullptr).c_str(), "abc");
  double latitude = 0.5, longitude = -1.0;
  int32_t format = 1;
  EXPECT_FALSE(InputPosition(latitude, longitude, format, "Position", nullptr));
  EXPECT_EQ(latitude, 0.5);
  EXPECT_EQ(longitude, -1.0);
  EXPECT_EQ(format, 1);
}

// The owner window is disabled while the keyboard runs modally and enabled again once it closes.
TEST_F(StdKeyboardWindowTest, TheOwnerIsDisabledWhileTheKeyboardRuns) {
  CWindow owner("Owner", nullptr);
  owner.Show();
  bool disabled = false;
  CMessageScript script({[&] {
    disabled = !IsWindowEnabled(owner.GetHandle());
    PostTap(Keyboard()->OkButton);
  }});
  EXPECT_STREQ(InputString("a", "Text", &owner).c_str(), "a");
  EXPECT_TRUE(disabled);
  EXPECT_TRUE(IsWindowEnabled(owner.GetHandle()));
}

}  // namespace
