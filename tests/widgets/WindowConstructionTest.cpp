// Every kind of toolkit window (and a list view with marks) made with each of
// its allocations refused in turn, and the dialogues that run inside their
// constructors ended by a handler's error: a construction that fails leaves
// no heap block, no system window of the toolkit's class and no folder
// search behind, and one that completes is deleted whole.
#include <malloc.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "lib/widgets/Button.h"
#include "lib/widgets/ButtonMenu.h"
#include "lib/widgets/ColorPicker.h"
#include "lib/widgets/Form.h"
#include "lib/widgets/GeoKeyboardWindow.h"
#include "lib/widgets/ImageBrowser.h"
#include "lib/widgets/InputState.h"
#include "lib/widgets/KeyboardWindow.h"
#include "lib/widgets/ListView.h"
#include "lib/widgets/Memo.h"
#include "lib/widgets/MsgBox.h"
#include "lib/widgets/Panel.h"
#include "lib/widgets/StdKeyboardWindow.h"
#include "tests/AllocationSeam.h"
#include "tests/widgets/KeyboardTestHelpers.h"
#include "tests/widgets/WidgetFixture.h"

namespace {

// Blocks in use on the C runtime's heap, which operator new and the
// library's own blocks come from.
size_t HeapBlocksInUse() {
  _HEAPINFO entry = {};
  size_t used = 0;
  while (_heapwalk(&entry) == _HEAPOK)
    if (entry._useflag == _USEDENTRY) ++used;
  return used;
}

BOOL CALLBACK CountToolkitWindow(HWND handle, LPARAM count) {
  char name[16] = {};
  GetClassNameA(handle, name, sizeof name);
  if (lstrcmpA(name, "CWindows") == 0) ++*reinterpret_cast<int32_t*>(count);
  return TRUE;
}

int32_t ToolkitWindowCount() {
  int32_t count = 0;
  EnumThreadWindows(GetCurrentThreadId(), CountToolkitWindow, reinterpret_cast<LPARAM>(&count));
  return count;
}

// Whether this process still holds the folder open, as a file search in it
// does until it is closed: opening the folder without sharing then fails.
bool HeldOpen(const std::string& folder) {
  const HANDLE handle = CreateFileA(folder.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_SHARING_VIOLATION;
  CloseHandle(handle);
  return false;
}

// What a run leaves behind.
struct SLeft {
  size_t blocks;
  int32_t windows;
  bool browsedFolderHeld;  // a search in the image browser's folder is still open
};

// The C runtime keeps for good what the first exception thrown on a thread
// needs: on i686 the DWARF-2 unwinder's sorted table of the program's frame
// descriptions, and on both builds the thread's exception globals in emulated
// thread-local storage, with the thread key that holds them and the key
// table's lock. One thrown here makes them before anything is counted,
// whichever test runs first.
void ThrowFirstException() {
  try {
    throw std::runtime_error("first");
  } catch (const std::runtime_error&) {
  }
}

class WindowConstructionTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    ThrowFirstException();
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    root_ = std::string(temp) + "tdlib_windows_" + std::to_string(GetCurrentProcessId()) + "\\";
    for (const char* folder : {"", "gui", "browse", "browse\\sub"})
      CreateDirectoryA((root_ + folder).c_str(), nullptr);
    // Every bitmap the windows load, so that each load is walked.
    for (const char* name :
         {"btn_keyboard_shift", "btn_keyboard_tab", "btn_keyboard_backspace",
          "btn_keyboard_enter_01", "btn_keyboard_enter_02", "btn_menu_close", "btn_menu_ok",
          "btn_menu_prev", "btn_menu_next", "img_mt_warning", "icon_folder",
          "btn_toolbar_folder_up", "btn_arrow_scrollbar_right", "btn_arrow_scrollbar_left",
          "btn_check_checked", "btn_check_unchecked", "btn_check_mixed"})
      WriteBmp(root_ + "gui\\" + name + ".bmp", 4, 4, 0xFF204080);
    WriteBmp(root_ + "browse\\image.bmp", 8, 8, 0xFF804020);
    SetImageFolder(CStr((root_ + "gui\\").c_str()));
  }

  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
    WidgetTest::TearDown();
  }

  SLeft Now() const {
    return {HeapBlocksInUse(), ToolkitWindowCount(), HeldOpen(root_ + "browse")};
  }

  // Whatever a run left queued goes before the next count.
  static void Settle() {
    ResetInputState();
    Pump();
  }

  // The dialogues that run inside their constructors end at their first
  // message: the close request ends every modal loop, and one message waits.
  static void EndDialoguesAtOnce() {
    g_CloseRequested = true;
    PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
  }

  std::string root_;
};

struct SWindowKind {
  const char* name;
  // Makes the window and deletes it.
  void (*makeAndDelete)(const std::string& root);
};

template <class T, class... Args>
void MakeAndDelete(Args&&... args) {
  std::make_unique<T>(std::forward<Args>(args)...);
}

// The two dialogues that run inside their constructors.
void PickColour(const std::string&) {
  uint32_t colour = 0xFF336699;
  MakeAndDelete<CColorPickerForm>(nullptr, &colour);
}

void BrowseImages(const std::string& root) {
  CStr folder((root + "browse\\").c_str()), file;
  MakeAndDelete<CImageBrowser>(folder, file, nullptr);
}

const SWindowKind kWindowKinds[] = {
    {"window", [](const std::string&) { MakeAndDelete<CWindow>("Window", nullptr); }},
    {"form", [](const std::string&) { MakeAndDelete<CForm>("Form", fbCloseAndOK, nullptr); }},
    {"message box",
     [](const std::string&) {
       MakeAndDelete<CMsgBox>(nullptr, "Text", mtWarning, mbYes | mbNo | mbHelp, "Help");
     }},
    {"memo form", [](const std::string&) { MakeAndDelete<CMemoForm>("Memo", nullptr); }},
    {"button menu",
     [](const std::string&) { MakeAndDelete<CButtonMenu>("Menu", fbCloseAndOK, nullptr); }},
    {"keyboard",
     [](const std::string&) {
       MakeAndDelete<CKeyboardWindow>("Keyboard", nullptr, kKeyboardFull);
     }},
    {"text keyboard",
     [](const std::string&) {
       CStr text("12");
       MakeAndDelete<CStdKeyboardWindow>("Number", nullptr, text, kKeyboardNumeric);
     }},
    {"position keyboard",
     [](const std::string&) {
       double latitude = 0.5, longitude = -0.25;
       int32_t format = 1;
       MakeAndDelete<CGeoKeyboardWindow>("Position", nullptr, latitude, longitude, format);
     }},
    {"colour picker", PickColour},
    {"image browser", BrowseImages},
    {"list view with check marks",
     [](const std::string&) {
       MakeAndDelete<CListView>(nullptr, lvmCheck, 18, 16, lsmNone, nullptr);
     }},
};

TEST_F(WindowConstructionTest, AWindowThatCannotBeMadeLeavesNothingBehind) {
  for (const SWindowKind& kind : kWindowKinds) {
    auto run = [&] {
      EndDialoguesAtOnce();
      kind.makeAndDelete(root_);
    };
    // The first run makes what the toolkit keeps for good (the window class).
    run();
    Settle();
    const int32_t allocations = td::test::WalkAllocations([&](int32_t n) {
      const SLeft before = Now();
      td::test::RunRefusingAllocation(n, run);
      Settle();
      const SLeft after = Now();
      EXPECT_EQ(after.blocks, before.blocks) << kind.name << ", allocation " << n << " refused";
      EXPECT_EQ(after.windows, before.windows) << kind.name << ", allocation " << n << " refused";
      EXPECT_EQ(after.browsedFolderHeld, before.browsedFolderHeld)
          << kind.name << ", allocation " << n << " refused";
    });
    EXPECT_GT(allocations, 0) << kind.name;
  }
}

[[noreturn]] void FailInHandler(CControl*, CControl*, int32_t, int32_t) {
  throw std::runtime_error("handler failed");
}

struct SDialogueKind {
  const char* name;
  void (*run)(const std::string& root);
  // A script step: one of the dialogue's controls fails when tapped.
  std::function<void()> failInHandler;
};

const SDialogueKind kDialogueKinds[] = {
    {"colour picker", PickColour,
     [] {
       CColorPickerForm* form = ShownWindow<CColorPickerForm>();
       if (!form) return CMessageScript::Again();
       form->RedButton->OnClick = FailInHandler;
       PostTap(form->RedButton);
     }},
    {"image browser", BrowseImages,
     [] {
       CImageBrowser* browser = ShownWindow<CImageBrowser>();
       if (!browser) return CMessageScript::Again();
       browser->UpButton->OnClick = FailInHandler;
       PostTap(browser->UpButton);
     }},
};

TEST_F(WindowConstructionTest, AHandlerErrorInADialogueItsConstructorRunsLeavesNothingBehind) {
  for (const SDialogueKind& kind : kDialogueKinds) {
    // The first run makes what the toolkit keeps for good.
    EndDialoguesAtOnce();
    kind.run(root_);
    Settle();
    CMessageScript script({kind.failInHandler});
    const SLeft before = Now();
    bool threw = false;
    try {
      kind.run(root_);
    } catch (const std::runtime_error&) {
      threw = true;
    }
    Settle();
    const SLeft after = Now();
    EXPECT_TRUE(threw) << kind.name;
    EXPECT_EQ(after.blocks, before.blocks) << kind.name;
    EXPECT_EQ(after.windows, before.windows) << kind.name;
    EXPECT_EQ(after.browsedFolderHeld, before.browsedFolderHeld) << kind.name;
  }
}

}  // namespace
