// A handler may delete the control that raised it, or the whole window: the
// control and the window's dispatch touch nothing of theirs afterwards. Freed
// memory is kept poisoned meanwhile, so that any later use shows.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lib/charts/TCF2TileStore.h"
#include "lib/foundation/display/FontDesc.h"
#include "lib/geodesy/GeodeticRef.h"
#include "lib/geodesy/Geodetics.h"
#include "lib/widgets/Button.h"
#include "lib/widgets/ChartViewer.h"
#include "lib/widgets/CheckBox.h"
#include "lib/widgets/Edit.h"
#include "lib/widgets/ListView.h"
#include "lib/widgets/Page.h"
#include "lib/widgets/ScrollBar.h"
#include "tests/CaseScope.h"
#include "tests/widgets/FreedMemory.h"
#include "tests/widgets/WidgetFixture.h"

namespace {

// What the handlers delete, and whether they did.
CControl* g_Doomed = nullptr;
bool g_Deleted = false;

// Takes the pointer out of g_Doomed before deleting, so a handler raised again during the
// destructor or later in the same dispatch finds null and returns: each object is deleted at most
// once, and g_Deleted is set only when a deletion really happened.
void DeleteDoomed() {
  if (!g_Doomed) return;
  CControl* doomed = g_Doomed;
  g_Doomed = nullptr;
  delete doomed;
  g_Deleted = true;
}

// One adapter per handler signature, each ignoring its arguments, so that a single case table can
// hook the deletion onto any kind of event.
void DeleteOnPoint(CControl*, CControl*, int32_t, int32_t) { DeleteDoomed(); }
void DeleteOnNotify(CControl*, CControl*) { DeleteDoomed(); }
void DeleteOnKey(CControl*, CControl*, uint16_t) { DeleteDoomed(); }
void DeleteOnCheck(CControl*, CControl*, int32_t, int32_t, uint8_t) { DeleteDoomed(); }
void DeleteOnItem(CControl*, CControl*, CListItem*) { DeleteDoomed(); }
void DeleteOnItemClick(CControl*, CControl*, CListItem*, bool) { DeleteDoomed(); }
void DeleteOnPage(CControl*, CControl*, int32_t) { DeleteDoomed(); }
void DeleteOnCharts(CControl*, CControl*, TChartVisibilityList*) { DeleteDoomed(); }
// A zoom query handler that changes nothing; it is installed so the zoom case runs with
// OnZoomQuery set, while the deletion hangs on OnVisibleChartsChange.
void KeepZoom(CControl*, CControl*, TChartVisibilityList*, CGeodeticCalibration*, const SPointD&,
              double&) {}

class HandlerDeletionTest : public WidgetTest {
 protected:
  // The geodetic tables are set up once for the suite, before any chart viewer case calibrates its
  // view.
  static void SetUpTestSuite() { GeodeticTablesInitialize(); }

  // Clears g_Doomed even when a case's handler never ran, so no pointer to a window from one test
  // reaches the handlers of the next.
  void TearDown() override {
    g_Doomed = nullptr;
    WidgetTest::TearDown();
  }

  CFontDesc font_{"Arial", 9, 0};
};

struct SCase {
  const char* name;
  // Builds the control in the window, sets the deleting handler and answers
  // the control that the input goes to.
  std::function<CControl*(CWindow& window, CFontDesc* font)> build;
  // Sends the input or runs the operation on the target; the target may be gone once a handler has
  // run, so nothing may use it after this returns.
  std::function<void(CControl& target)> input;
};

// One mouse message at a point in the control's own coordinates.
struct SMouse {
  UINT message;
  int32_t x, y;
};

// Posts the messages at points local to the control, all before the first is
// handled (the control may be gone after it), then pumps.
void Post(CControl& control, std::initializer_list<SMouse> messages) {
  // The origin and handle are read before anything is posted, since the control may be deleted by
  // the handler of the first message while the rest are still queued.
  const POINT origin = control.GetWindowOrigin();
  const HWND handle = control.GetHandle();
  // Every message but the button-up carries MK_LBUTTON, so moves look like drags with the button
  // held; each point is offset by the control's origin, so a local (6,6) with an origin of (10,30)
  // is posted as (16,36).
  for (const SMouse& m : messages)
    PostMessageA(handle, m.message, m.message == WM_LBUTTONUP ? 0 : MK_LBUTTON,
                 MAKELPARAM(origin.x + m.x, origin.y + m.y));
  MSG msg;
  // Drains the whole thread queue, not only this handle's messages, including anything the
  // handlers post while it runs.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// Press is a bare button-down, Release a down then an up at the same point (a click), Slide a down
// then a move two pixels to the right.
void Press(CControl& c) { Post(c, {{WM_LBUTTONDOWN, 6, 6}}); }
void Release(CControl& c) { Post(c, {{WM_LBUTTONDOWN, 6, 6}, {WM_LBUTTONUP, 6, 6}}); }
void Slide(CControl& c) { Post(c, {{WM_LBUTTONDOWN, 6, 6}, {WM_MOUSEMOVE, 8, 6}}); }

template <class T>
T* Placed(T* control) {
  // Every control gets the same 120 by 90 box at (10,30), so the local point (6,6) used by the
  // inputs always lies inside it.
  control->SetBounds(10, 30, 120, 90);
  return control;
}

CListView* List(CWindow& window, CFontDesc* font, int32_t viewMode, int32_t selectMode,
                std::initializer_list<const char*> texts = {"one", "two", "three"}) {
  // The rows default to "one", "two" and "three", so the first row of the list is "one".
  auto* list = Placed(new CListView(&window, viewMode, 20, 16, selectMode, font));
  for (const char* text : texts) list->AddItem()->SetText(text);
  return list;
}

// The list with its first row focused, so that deleting or clearing it
// raises OnFocusChange.
CListView* FocusedList(CWindow& window, CFontDesc* font, TNotifyHandler onFocusChange) {
  CListView* list = List(window, font, lvmText, lsmNone);
  // The focus is set before the handler is installed, so setting it up cannot run the deleting
  // handler.
  list->SetFocusedItem(list->GetItem(0));
  list->OnFocusChange = onFocusChange;
  return list;
}

// One empty tile store shared by every viewer, at namespace scope so it outlives all of them.
CTCF2TileStore g_TileStore;

// A chart viewer without charts on a view of the RD grid, one metre a pixel.
CTCF2ChartViewer* Viewer(CWindow& window) {
  auto* viewer = Placed(new CTCF2ChartViewer(&window, &g_TileStore));
  SGeodeticRef ref;
  GeodeticRefInitRD(ref);
  // Pixels (0,0) and (100,100) map to RD metres (155100,462900) and (155200,462800): 100 pixels
  // span 100 metres each way, with y running south, and 120 by 90 matches the viewer's box.
  const SPointD p1{0, 0}, p2{100, 100}, m1{155100, 462900}, m2{155200, 462800};
  CGeodeticCalibration view;
  view.Calibrate2(&p1, &p2, &m1, &m2, 120, 90, &ref);
  viewer->SetView(&view);
  return viewer;
}

template <class T>
T& As(CControl& control) {
  // An unchecked cast; each case casts only to the type its own build made.
  return static_cast<T&>(control);
}

// The window, with everything in it, goes in a handler of each kind.
const SCase kWindowCases[] = {
    {"button down",
     [](CWindow& w, CFontDesc* f) {
       auto* b = Placed(new CButton(&w, "B", "C", f));
       b->OnMouseDown = DeleteOnPoint;
       return b;
     },
     Press},
    {"button up",
     [](CWindow& w, CFontDesc* f) {
       auto* b = Placed(new CButton(&w, "B", "C", f));
       b->OnMouseUp = DeleteOnPoint;
       return b;
     },
     Release},
    {"button click",
     [](CWindow& w, CFontDesc* f) {
       auto* b = Placed(new CButton(&w, "B", "C", f));
       b->OnClick = DeleteOnPoint;
       return b;
     },
     Release},
    {"check box down",
     [](CWindow& w, CFontDesc* f) {
       auto* c = Placed(new CCheckBox(&w, "C", f));
       c->OnMouseDown = DeleteOnPoint;
       return c;
     },
     Press},
    {"check box up",
     [](CWindow& w, CFontDesc* f) {
       auto* c = Placed(new CCheckBox(&w, "C", f));
       c->OnMouseUp = DeleteOnPoint;
       return c;
     },
     Release},
    {"check box check",
     [](CWindow& w, CFontDesc* f) {
       auto* c = Placed(new CCheckBox(&w, "C", f));
       c->OnCheck = DeleteOnCheck;
       return c;
     },
     Release},
    {"check box click",
     [](CWindow& w, CFontDesc* f) {
       auto* c = Placed(new CCheckBox(&w, "C", f));
       c->OnClick = DeleteOnPoint;
       return c;
     },
     Release},
    {"edit enter",
     [](CWindow& w, CFontDesc* f) {
       auto* e = Placed(new CEdit(&w, "text", f));
       e->OnEnter = DeleteOnNotify;
       return e;
     },
     Press},
    {"edit down",
     [](CWindow& w, CFontDesc* f) {
       auto* e = Placed(new CEdit(&w, "text", f));
       e->OnMouseDown = DeleteOnPoint;
       return e;
     },
     Press},
    {"edit move",
     [](CWindow& w, CFontDesc* f) {
       auto* e = Placed(new CEdit(&w, "text", f));
       e->OnMouseMove = DeleteOnPoint;
       return e;
     },
     Slide},
    {"edit double click",
     [](CWindow& w, CFontDesc* f) {
       auto* e = Placed(new CEdit(&w, "text", f));
       e->OnDblClick = DeleteOnPoint;
       return e;
     },
     [](CControl& e) {
       // A down, an up and a double-click message are all queued before any is handled, as the
       // edit would see a real double click.
       Post(e, {{WM_LBUTTONDOWN, 6, 6}, {WM_LBUTTONUP, 6, 6}, {WM_LBUTTONDBLCLK, 6, 6}});
     }},
    {"key press",
     [](CWindow& w, CFontDesc* f) {
       auto* e = Placed(new CEdit(&w, "text", f));
       w.SetFocus(e);
       e->OnKeyPress = DeleteOnKey;
       return e;
     },
     [](CControl& e) {
       // The key-up goes straight to the edit's handle, which has the window's focus from its
       // build, and an empty Post only pumps the queue.
       PostMessageA(e.GetHandle(), WM_KEYUP, 'A', 0);
       Post(e, {});
     }},
    {"list focus change",
     [](CWindow& w, CFontDesc* f) {
       auto* list = List(w, f, lvmText, lsmTouch);
       list->OnFocusChange = DeleteOnNotify;
       return list;
     },
     Press},
    {"list touch selection",
     [](CWindow& w, CFontDesc* f) {
       auto* list = List(w, f, lvmText, lsmTouch);
       list->OnSelectionChange = DeleteOnNotify;
       return list;
     },
     Press},
    {"list range selection",
     [](CWindow& w, CFontDesc* f) {
       auto* list = List(w, f, lvmText, lsmRange);
       list->OnSelectionChange = DeleteOnNotify;
       return list;
     },
     Press},
    {"list slide over a row",
     [](CWindow& w, CFontDesc* f) {
       auto* list = List(w, f, lvmText, lsmTouch);
       // The press focuses "one" and deletes nothing; the move 20 pixels down reaches the next
       // row, and only the selection change whose focused row reads "two" deletes.
       list->OnSelectionChange = [](CControl*, CControl* sender) {
         // Not on the press: on the slide to the next row.
         if (static_cast<CListView*>(sender)->GetFocusedItem()->GetText() == "two") DeleteDoomed();
       };
       return list;
     },
     [](CControl& list) {
       Post(list, {{WM_LBUTTONDOWN, 6, 6}, {WM_MOUSEMOVE, 6, 26}});
     }},
    {"list item click",
     [](CWindow& w, CFontDesc* f) {
       auto* list = List(w, f, lvmText, lsmNone);
       list->OnItemClick = DeleteOnItemClick;
       return list;
     },
     Release},
    {"list mark",
     [](CWindow& w, CFontDesc* f) {
       auto* list = List(w, f, lvmCheck, lsmNone);
       list->OnCheckChange = DeleteOnItem;
       return list;
     },
     [](CControl& list) {
       // x of 1 is at the left edge of the row, the same point the row test taps for a check
       // change in check mode.
       Post(list, {{WM_LBUTTONDOWN, 1, 6}, {WM_LBUTTONUP, 1, 6}});
     }},
    // Operations that raise events and go on afterwards.
    {"page change",
     [](CWindow& w, CFontDesc*) {
       // Without a constructor handler the page only raises OnPageChange when SetCurrentPage runs.
       auto* page = Placed(new CPage(&w, nullptr));
       page->OnPageChange = DeleteOnNotify;
       return page;
     },
     [](CControl& page) { As<CPage>(page).SetCurrentPage(1); }},
    {"chart viewer turned",
     [](CWindow& w, CFontDesc*) {
       CTCF2ChartViewer* viewer = Viewer(w);
       viewer->OnViewChange = DeleteOnNotify;
       return viewer;
     },
     [](CControl& viewer) { As<CTCF2ChartViewer>(viewer).SetRotation(0.5); }},
    {"page filled", [](CWindow& w, CFontDesc*) { return Placed(new CPage(&w, DeleteOnPage)); },
     [](CControl& page) { As<CPage>(page).SetCurrentPage(1); }},
    {"list row deleted", [](CWindow& w, CFontDesc* f) { return FocusedList(w, f, DeleteOnNotify); },
     [](CControl& list) { As<CListView>(list).Delete(0); }},
    {"list cleared", [](CWindow& w, CFontDesc* f) { return FocusedList(w, f, DeleteOnNotify); },
     [](CControl& list) { As<CListView>(list).Clear(); }},
    {"list checked",
     [](CWindow& w, CFontDesc* f) {
       auto* list = List(w, f, lvmCheck, lsmNone);
       list->OnCheckChange = DeleteOnItem;
       return list;
     },
     [](CControl& list) { As<CListView>(list).CheckAll(); }},
    {"list scrolled back",
     [](CWindow& w, CFontDesc* f) {
       auto* list = List(w, f, lvmText, lsmNone);
       CScrollBar* bar = list->GetScrollBar();
       bar->SetMax(100);
       bar->SetPosition(50);
       // The bar is at 50 of 100 on a three-row list; the case only passes if UpdatePage moves it
       // and raises OnChange.
       bar->OnChange = DeleteOnNotify;
       return list;
     },
     [](CControl& list) { As<CListView>(list).UpdatePage(); }},
    {"scroll bar range",
     [](CWindow& w, CFontDesc*) {
       auto* bar = Placed(new CScrollBar(&w));
       bar->OnChange = DeleteOnNotify;
       return bar;
     },
     [](CControl& bar) { As<CScrollBar>(bar).SetRange(5, 0, 10); }},
    {"chart viewer panned",
     [](CWindow& w, CFontDesc*) {
       CTCF2ChartViewer* viewer = Viewer(w);
       viewer->OnVisibleChartsChange = DeleteOnCharts;
       return viewer;
     },
     [](CControl& viewer) { As<CTCF2ChartViewer>(viewer).Pan(5, 0); }},
    {"chart viewer zoom query",
     [](CWindow& w, CFontDesc*) {
       CTCF2ChartViewer* viewer = Viewer(w);
       viewer->OnVisibleChartsChange = DeleteOnCharts;
       viewer->OnZoomQuery = KeepZoom;
       return viewer;
     },
     [](CControl& viewer) {
       // The same zoom as the next case, but the handlers there watch a different event.
       As<CTCF2ChartViewer>(viewer).ZoomAt(2, {50, 50}, false);
     }},
    {"chart viewer zoomed",
     [](CWindow& w, CFontDesc*) {
       CTCF2ChartViewer* viewer = Viewer(w);
       viewer->OnViewChange = DeleteOnNotify;
       return viewer;
     },
     [](CControl& viewer) {
       As<CTCF2ChartViewer>(viewer).ZoomAt(2, {50, 50}, false);
     }},
};

TEST_F(HandlerDeletionTest, AWindowDeletedByAHandlerIsNotTouchedAfterwards) {
  for (const SCase& c : kWindowCases) {
    // The window is on the heap because the handler deletes it; the test never deletes it itself.
    auto* window = new CWindow("", nullptr);
    CControl* target = c.build(*window, &font_);
    window->Show();
    Pump();
    // g_Doomed is set only after showing and pumping, so events raised while building or showing
    // find it null and delete nothing.
    g_Doomed = window;
    g_Deleted = false;
    {
      // The watch spans only the input; Freed above zero shows that the deletion happened under
      // it, and Calls and Writes count any use of that freed memory.
      CFreedMemoryWatch freed;
      c.input(*target);
      ASSERT_TRUE(g_Deleted) << c.name;
      EXPECT_GT(freed.Freed(), 0) << c.name;
      EXPECT_EQ(freed.Calls(), 0) << c.name << ": a virtual call on a deleted control";
      EXPECT_EQ(freed.Writes(), 0) << c.name << ": a write into a deleted control";
    }
    // Once the window is gone, neither the captured nor the last clicked control may still point
    // into it.
    EXPECT_EQ(g_CapturedControl, nullptr) << c.name;
    EXPECT_EQ(g_LastClickedControl, nullptr) << c.name;
  }
}

// The texts of the list's rows in order.
std::vector<std::string> Texts(const CListView& list) {
  std::vector<std::string> texts;
  // Each row's text is copied into a std::string, so the result does not depend on the rows living
  // on.
  for (int32_t i = 0; i < list.GetCount(); ++i) texts.push_back(list.GetItem(i)->GetText().c_str());
  return texts;
}

// Only the first row goes, through the list view; the list view goes on.
CListView* g_RowList = nullptr;
std::vector<std::string> g_Clicked;

// The g_Deleted guard lets only the first call delete: when row 0 goes, the focus or check state
// can change again and run the handler a second time.
void DeleteFirstRow() {
  if (g_Deleted) return;
  g_Deleted = true;
  g_RowList->Delete(0);
}

TEST_F(HandlerDeletionTest, ARowDeletedByTheListsHandlersIsNotTouchedAfterwards) {
  // In check mode a tap at x 1 raises OnCheckChange; in text mode a tap at x 30 raises
  // OnFocusChange; both taps hit the first row.
  struct SRowCase {
    const char* name;
    int32_t viewMode, x;
    bool onCheckChange;
  } cases[] = {
      {"check change", lvmCheck, 1, true},
      {"focus change", lvmText, 30, false},
  };
  for (const SRowCase& c : cases) {
    CWindow window("", nullptr);
    CListView* list = List(window, &font_, c.viewMode, lsmNone);
    if (c.onCheckChange)
      list->OnCheckChange = [](CControl*, CControl*, CListItem*) { DeleteFirstRow(); };
    else
      list->OnFocusChange = [](CControl*, CControl*) { DeleteFirstRow(); };
    // Records every click that arrives, so a click raised for the deleted row shows up in
    // g_Clicked.
    list->OnItemClick = [](CControl*, CControl*, CListItem* item, bool) {
      g_Clicked.push_back(item->GetText().c_str());
    };
    window.Show();
    Pump();
    g_RowList = list;
    g_Clicked.clear();
    g_Deleted = false;
    {
      CFreedMemoryWatch freed;
      Tap(*list, c.x, 6);
      ASSERT_TRUE(g_Deleted) << c.name;
      EXPECT_EQ(freed.Calls(), 0) << c.name;
      EXPECT_EQ(freed.Writes(), 0) << c.name;
    }
    // Only "one" is gone, and the list stays usable and is no longer pressed after the tap.
    EXPECT_EQ(Texts(*list), (std::vector<std::string>{"two", "three"})) << c.name;
    EXPECT_TRUE(g_Clicked.empty()) << c.name << ": the click of a row that is gone";
    EXPECT_FALSE(list->IsPressed()) << c.name;
  }
}

// Handlers that edit the toolkit, not delete it, while an operation runs: the
// operation goes on with what is there after them.
CControl* g_Detached = nullptr;
int32_t g_Entered = 0;

struct SEditCase {
  const char* name;
  std::function<void(CWindow& window, CFontDesc* font)> run;
};

// A named function because three edit cases install the same focus handler.
void DeleteFirstRowOnFocus(CControl*, CControl*) { DeleteFirstRow(); }

const SEditCase kEditCases[] = {
    {"the focused row deleted, and the first row by its focus handler",
     [](CWindow& w, CFontDesc* f) {
       g_RowList = FocusedList(w, f, DeleteFirstRowOnFocus);
       g_RowList->Delete(0);
       // The handler deleted the row being deleted: nothing more goes.
       EXPECT_EQ(Texts(*g_RowList), (std::vector<std::string>{"two", "three"}));
     }},
    {"the only row deleted, and by its focus handler",
     [](CWindow& w, CFontDesc* f) {
       g_RowList = List(w, f, lvmText, lsmNone, {"one"});
       // The focus is set before the handler, as in FocusedList, so only Delete's own focus change
       // runs it.
       g_RowList->SetFocusedItem(g_RowList->GetItem(0));
       g_RowList->OnFocusChange = DeleteFirstRowOnFocus;
       g_RowList->Delete(0);
       EXPECT_EQ(g_RowList->GetCount(), 0);
     }},
    {"the list cleared, and its first row deleted by the focus handler",
     [](CWindow& w, CFontDesc* f) {
       g_RowList = FocusedList(w, f, DeleteFirstRowOnFocus);
       // Clear raises the focus change, whose handler deletes row 0 while the clear is under way;
       // the list must still end empty with no focused row.
       g_RowList->Clear();
       EXPECT_EQ(g_RowList->GetCount(), 0);
       EXPECT_EQ(g_RowList->GetFocusedItem(), nullptr);
     }},
    {"the focus moved to a control that the exit handler takes out of the window",
     [](CWindow& w, CFontDesc* f) {
       auto* from = Placed(new CEdit(&w, "from", f));
       // `to` is not placed; it only has to take the focus.
       auto* to = new CEdit(&w, "to", f);
       w.SetFocus(from);
       g_Detached = to;
       g_Entered = 0;
       // The exit handler of the control losing the focus takes the control gaining it out of the
       // window, so SetFocus must end with nothing focused and must not run to's OnEnter.
       from->OnExit = [](CControl*, CControl*) { g_Detached->SetParent(nullptr); };
       to->OnEnter = [](CControl*, CControl*) { ++g_Entered; };
       w.SetFocus(to);
       EXPECT_EQ(w.FocusedControl, nullptr);
       EXPECT_FALSE(to->IsFocused());
       EXPECT_EQ(g_Entered, 0);
       EXPECT_FALSE(from->IsFocused());
       // Once taken out of the window, `to` is deleted by the case itself.
       delete to;
     }},
};

TEST_F(HandlerDeletionTest, AnOperationGoesOnWithWhatTheHandlersLeft) {
  for (const SEditCase& c : kEditCases) {
    // Labels any failure within the case with its name, since the expectations sit inside the case
    // lambdas.
    const td::test::CaseScope caseScope(c.name);
    CWindow window("", nullptr);
    window.Show();
    Pump();
    g_Deleted = false;
    // Here the watch spans the whole case, including the expectations inside it.
    CFreedMemoryWatch freed;
    c.run(window, &font_);
    EXPECT_EQ(freed.Calls(), 0);
    EXPECT_EQ(freed.Writes(), 0);
  }
}

}  // namespace
