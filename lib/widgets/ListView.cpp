/*
 * Draws and drives a paged list of rows. Items owns every CListItem, but only the rows of the
 * current CPage page are children of the list view. UpdatePage attaches them at the positions
 * worked out by UpdatePages, and HScroll shifts every row sideways when a row is wider than the
 * view. Items paint themselves by the list's ViewMode (marks, icons or text only). The list view
 * handles the pointer: it maps y to an item index, tracks one press gesture and applies the
 * SelectMode rules. Handlers raised along the way may delete items or the list view, so
 * CControlWatch checks follow the events, and ForgetGesture drops stored indexes whenever items
 * move.
 */
#include "lib/widgets/ListView.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "lib/bitmap/Bmp32.h"
#include "lib/foundation/display/FontDesc.h"
#include "lib/widgets/BitmapClip.h"
#include "lib/widgets/BitmapFile.h"
#include "lib/widgets/DrawHelpers.h"
#include "lib/widgets/ImageFolder.h"
#include "lib/widgets/ScreenBuffer.h"
#include "lib/widgets/ScrollBar.h"

namespace {

// The rows repaint at the scroll bar's new offset.
void InvalidateOwner(CControl* owner, CControl*) {
  if (owner) owner->Invalidate();
}

// A missing bitmap takes no width.
int32_t BitmapWidth(const CBmp32* bitmap) { return bitmap ? bitmap->Width() : 0; }

}  // namespace

// Orders texts case-insensitively; the result is negative when a sorts first.
int CompareListItemTexts(const CListItem* a, const CListItem* b) {
  return a->Text.CompareNoCase(b->Text);
}

// ---------------------------------------------------------------------------
// CListItem

CListItem::CListItem(CListView* listView)
    : CControl(nullptr),
      ListView(listView),
      Color(listView->BackgroundColor),
      TextColor(listView->TextColor),
      DisabledTextColor(listView->DisabledTextColor) {
  // The colours are copied from the list view at creation, so later changes there leave existing
  // items as they are. The item takes no hits: the list view finds the row under the pointer
  // itself, with ItemAt.
  Hittable = false;
}

// The list view is told first, so a focus on this item is dropped.
CListItem::~CListItem() { ListView->ItemDying(this); }

void CListItem::SetText(const CStr& text) {
  Text = text;
  // A cached width of -1 makes RowWidth measure the new text again.
  TextWidth = -1;
  ListView->ItemTextChanged(this);
}

void CListItem::SetState(int32_t state) {
  if (state == State) return;
  State = state;
  // State 0 paints as checked, 1 as unchecked and 2 as mixed (see PaintMark). The repaint is
  // skipped when RaiseEvent returns false.
  if (RaiseEvent(this, ListView->OnCheckChange, ListView->GetOwner(), ListView, this)) Invalidate();
}

void CListItem::SetItemEnabled(bool enabled) {
  if (bool(ItemEnabled) == enabled) return;
  ItemEnabled = enabled;
  Invalidate();
}

void CListItem::SetSelected(bool selected) {
  if (bool(Selected) == selected) return;
  Selected = selected;
  Invalidate();
}

void CListItem::SetIcon(CBmp32* icon) {
  if (icon == Icon) return;
  Icon = icon;
  Invalidate();
}

void CListItem::PaintFocusFrame(HDC dc, int32_t left, int32_t right) const {
  if (!Focused || !ListView->ShowFocus) return;
  // The null brush keeps the frame from filling over the row.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  DrawFrame(dc, left, 0, right, Height, 1);
  SelectObject(dc, oldBrush);
}

// Lays out Margin, the mark, Margin, then the focus frame from there to the right, and one more
// Margin before the text. With Margin 2 and a 16-pixel mark, the frame starts at left + 20 and the
// text at left + 22, so the frame leaves the mark outside.
int32_t CListItem::PaintMark(CBmp* canvas, const RECT& clip, int32_t left, int32_t right, HDC dc) {
  const CListView& list = *ListView;
  left += list.Margin;
  // A State other than 1 or 2 shows the check.
  CBmp32* mark = State == 1   ? list.UncheckedBitmap.get()
                 : State == 2 ? list.MixedBitmap.get()
                              : list.CheckBitmap.get();
  // Bitmaps are drawn only onto a 32-bit canvas; any other canvas gets the spacing without the
  // mark.
  auto* pixels = dynamic_cast<CBmp32*>(canvas);
  if (mark && pixels) {
    POINT origin = GetWindowOrigin();
    DrawBitmapClipped(*mark, *pixels, *this, clip, origin.x + left,
                      origin.y + (Height - mark->Height()) / 2,
                      ItemEnabled ? bmBlend : bmBlendDisabled);
  }
  left += BitmapWidth(mark) + list.Margin;
  PaintFocusFrame(dc, left, right);
  return left + list.Margin;
}

int32_t CListItem::PaintIcon(CBmp* canvas, const RECT& clip, int32_t left, int32_t right, HDC dc) {
  const CListView& list = *ListView;
  // Unlike the mark modes, the focus frame here spans the whole row, icon included.
  PaintFocusFrame(dc, left, right);
  left += list.Margin;
  auto* pixels = dynamic_cast<CBmp32*>(canvas);
  if (Icon && pixels && Icon->Width() > 0 && Icon->Height() > 0) {
    // The icon is only shrunk, never enlarged, to fit an IconSize square while keeping its shape.
    // A 64 x 32 icon with IconSize 16 gives s = 0.25 and a 16 x 8 image, centred in the square
    // horizontally and in the row vertically.
    double s = std::min(1.0, double(list.IconSize) / std::max(Icon->Height(), Icon->Width()));
    int32_t dw = int32_t(std::floor(Icon->Width() * s + 0.5));
    int32_t dh = int32_t(std::floor(Icon->Height() * s + 0.5));
    if (dw > 0 && dh > 0) {
      POINT origin = GetWindowOrigin();
      int32_t x = origin.x + left + (list.IconSize - dw) / 2;
      int32_t y = origin.y + (Height - dh) / 2;
      DrawBitmapStretchedClipped(*Icon, *pixels, *this, clip, {x, y, x + dw, y + dh},
                                 ItemEnabled ? bmBlend : bmBlendDisabled);
    }
  }
  // The text starts after the square even when there is no icon, so the texts line up.
  return left + list.IconSize + list.Margin;
}

void CListItem::Paint(CBmp* canvas, const RECT& clip) {
  const CListView& list = *ListView;
  HDC dc = canvas->GetDC();
  // SaveDC and RestoreDC put the DC's pen back before the pen is deleted.
  int32_t saved = SaveDC(dc);
  // Rows are painted shifted left by the scroll position, and ContentWidth covers the widest row
  // of the page.
  int32_t r = -list.HScroll->Position;
  // Without a selection mode, a pressed row is highlighted until Click lets it go.
  bool highlighted = Selected || (list.SelectMode == lsmNone && list.IsPressedItem(this));
  HBRUSH brush = CreateSolidBrush(highlighted ? list.HighlightColor : Color);
  HPEN pen = CreatePen(PS_SOLID, 1, list.FrameColor);
  SelectObject(dc, pen);
  RECT fill = {r, 0, r + list.ContentWidth, Height};
  FillRect(dc, &fill, brush);
  int32_t left = r, right = r + list.ContentWidth;
  if (list.ViewMode == lvmCheck || list.ViewMode == lvmVisible) {
    left = PaintMark(canvas, clip, left, right, dc);
  } else if (list.ViewMode == lvmIcon) {
    left = PaintIcon(canvas, clip, left, right, dc);
  } else {
    PaintFocusFrame(dc, left, right);
    left += list.Margin;
  }
  RECT text = {left, 0, right, Height};
  if (list.Font)
    canvas->DrawText(&Text, &text, list.Font->GetHandle(),
                     ItemEnabled ? TextColor : DisabledTextColor, 1, 0);
  RestoreDC(dc, saved);
  DeleteObject(pen);
  DeleteObject(brush);
  CControl::Paint(canvas, clip);
}

// ---------------------------------------------------------------------------
// CListView

CListView::CListView(CControl* parent, int32_t viewMode, int32_t itemHeight, int32_t iconSize,
                     int32_t selectMode, CFontDesc* font)
    : CPage(parent, nullptr),
      HScroll(new CScrollBar(this)),
      ViewMode(viewMode),
      SelectMode(selectMode),
      ItemHeight(std::max(1, itemHeight)),
      IconSize(iconSize),
      Font(font) {
  // The bar starts hidden and SetBounds shows it. ItemHeight was raised to at least 1 above
  // because UpdatePages divides by it.
  HScroll->SetOrientation(1);
  HScroll->OnChange = InvalidateOwner;
  HScroll->SetVisible(false);
  // Mark bitmaps are loaded only for the two mark modes, which differ only in the checked image.
  if (ViewMode == lvmCheck || ViewMode == lvmVisible) {
    CheckBitmap = LoadBitmapFile(
        ImagePath(ViewMode == lvmCheck ? "btn_check_checked.bmp" : "btn_check_visible.bmp"));
    UncheckedBitmap = LoadBitmapFile(ImagePath("btn_check_unchecked.bmp"));
    MixedBitmap = LoadBitmapFile(ImagePath("btn_check_mixed.bmp"));
  }
}

CListView::~CListView() {
  // FocusedItem is cleared first, so each item's ItemDying during Items.Clear finds nothing to
  // unfocus and raises no OnFocusChange.
  FocusedItem = nullptr;
  // Children are detached before HScroll and the items are freed.
  RemoveAllControls();
  delete HScroll;
  Items.Clear();
}

void CListView::ItemDying(CListItem* item) {
  if (item != FocusedItem) return;
  // The handlers of the change may delete the list view. A focus kept while
  // ShowFocus is off, or given back to the dying item, goes silently.
  if (FocusOn(nullptr) && FocusedItem == item) FocusedItem = nullptr;
}

void CListView::ItemTextChanged(CListItem* item) {
  // While an update is locked, a sorted list only marks the sort as pending; UpdatePages sorts the
  // whole list once the lock ends.
  if (Sorted && UpdateLock == 0)
    MoveToSortedPlace(item);
  else if (Sorted)
    SortPending = true;
  UpdatePages();
}

bool CListView::IsPressedItem(const CListItem* item) const {
  return IsValidIndex(PressedIndex) && Items[PressedIndex] == item;
}

CListItem* CListView::AddItem() {
  CListItem* item = Items.Adopt(std::make_unique<CListItem>(this));
  ForgetGesture();
  CControlWatch added(item);
  ItemTextChanged(item);
  // ItemTextChanged sorts the new item into place and repaginates, which can run handlers; the
  // result is null when they destroyed the item.
  return added.Alive() ? item : nullptr;
}

// The focus leaves an item before it is destroyed, while the list still holds
// it, so that no item dies focused and destroying raises nothing inside the
// list's own edit. The handlers of the change may edit the list or delete the
// list view: the item is found again afterwards.
void CListView::Delete(int32_t index) {
  if (!IsValidIndex(index)) return;
  CListItem* item = Items[index];
  CControlWatch row(item);
  if (item == FocusedItem && !FocusOn(nullptr)) return;
  if (!row.Alive()) return;
  // Focused again by the handlers, or kept while ShowFocus is off.
  if (item == FocusedItem) FocusedItem = nullptr;
  // The index is looked up again, since the handlers may have moved the item.
  Items.Delete(Items.IndexOf(item));
  // Later indexes shift down by one, so the press and drag indexes are dropped.
  ForgetGesture();
  UpdatePages();
}

void CListView::Clear() {
  if (FocusedItem && !FocusOn(nullptr)) return;
  // Every item goes, also one that the handlers focused.
  FocusedItem = nullptr;
  // The lock makes clearing repaginate only once, at EndUpdate, and ItemDying stays silent because
  // FocusedItem is already null.
  BeginUpdate();
  Items.Clear();
  ForgetGesture();
  EndUpdate();
}

void CListView::BeginUpdate() { ++UpdateLock; }

void CListView::EndUpdate() {
  // Calls nest by count. Only the last EndUpdate repaginates, and one without a matching
  // BeginUpdate does nothing.
  if (UpdateLock > 0 && --UpdateLock == 0) UpdatePages();
}

template <typename Apply>
void CListView::ForEnabledItemsBackwards(Apply apply) {
  // A check change raises OnCheckChange, whose handlers may edit the list or
  // delete the list view: the walk stays inside the list and ends with it.
  CControlWatch self(this);
  for (int32_t i = Items.GetCount() - 1; i >= 0 && self.Alive(); --i)
    if (i < Items.GetCount() && Items[i]->ItemEnabled) apply(Items[i]);
}

void CListView::CheckAll() {
  ForEnabledItemsBackwards([](CListItem* item) { item->SetState(0); });
}

void CListView::UncheckAll() {
  ForEnabledItemsBackwards([](CListItem* item) { item->SetState(1); });
}

void CListView::InvertChecks() {
  // A mixed item (State 2) becomes checked (0), as does any state other than 0.
  ForEnabledItemsBackwards([](CListItem* item) { item->SetState(item->State == 0 ? 1 : 0); });
}

void CListView::SelectAll() {
  ForEnabledItemsBackwards([](CListItem* item) { item->SetSelected(true); });
}

void CListView::SelectNone() {
  ForEnabledItemsBackwards([](CListItem* item) { item->SetSelected(false); });
}

void CListView::InvertSelection() {
  ForEnabledItemsBackwards([](CListItem* item) { item->SetSelected(!item->Selected); });
}

// Disabled items count too.
int32_t CListView::SelectedCount() const {
  int32_t n = 0;
  for (int32_t i = 0; i < Items.GetCount(); ++i) n += Items[i]->Selected ? 1 : 0;
  return n;
}

void CListView::SetFocusedItem(CListItem* item) { static_cast<void>(FocusOn(item)); }

bool CListView::FocusOn(CListItem* item) {
  // With ShowFocus off the focus never moves and the call reports true. Otherwise the old item
  // loses its mark before the new one gets it, and callers return at once when the result is
  // false.
  if (!ShowFocus || item == FocusedItem) return true;
  if (FocusedItem) FocusedItem->SetFocused(false);
  FocusedItem = item;
  if (item) item->SetFocused(true);
  return RaiseEvent(this, OnFocusChange, GetOwner(), this);
}

void CListView::SetSorted(bool sorted) {
  if (bool(Sorted) == sorted) return;
  Sorted = sorted;
  if (sorted) {
    // Turning sorting on sorts the whole list at once; turning it off keeps the present order.
    Items.Sort(Compare);
    ForgetGesture();
    SortPending = false;
    UpdatePages();
  }
  Invalidate();
}

void CListView::SetCompare(TListItemCompare compare) {
  Compare = compare;
  // The new order applies at the next UpdatePages, and only while Sorted; nothing is resorted
  // here.
  SortPending = true;
}

void CListView::MoveToSortedPlace(CListItem* item) {
  int32_t from = Items.IndexOf(item);
  // The other items are in order: find the first one that sorts after item.
  int32_t low = 0, high = Items.GetCount() - 1;
  while (low < high) {
    int32_t mid = low + (high - low) / 2;
    // Place mid among the other items is index mid below from and mid + 1 from there on, so the
    // item itself is skipped.
    const CListItem* other = Items[mid < from ? mid : mid + 1];
    if (Compare(item, other) < 0)
      high = mid;
    else
      low = mid + 1;
  }
  if (low == from) return;
  Items.Move(from, low);
  ForgetGesture();
}

// Called after any reorder or removal, because these indexes name rows by their position.
void CListView::ForgetGesture() {
  PressedIndex = -1;
  RangeEnd = -1;
  LastTouched = -1;
  GestureRow = -1;
}

void CListView::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  CControl::SetBounds(left, top, width, height);
  // Each SetBounds shows the bar and sets its page size to one view width.
  HScroll->SetPageSize(width);
  HScroll->SetVisible(true);
  UpdatePages();
}

void CListView::UpdatePages() {
  // Nothing is laid out while locked or before the view has any height.
  if (UpdateLock > 0 || Height <= 0) return;
  if (Sorted && SortPending) {
    Items.Sort(Compare);
    ForgetGesture();
  }
  SortPending = false;
  // The rows take what is left once one row's share is kept for the scroll bar. With Height 200,
  // no top line and ItemHeight 40: avail is 201, there are 5 rows per page, RowHeight is 201 / 6 =
  // 33, and the bottom band is 201 - 165 = 36.
  int32_t avail = TopLine ? Height : Height + 1;
  ItemsPerPage = std::max(1, avail / ItemHeight);
  RowHeight = std::max(1, avail / (ItemsPerPage + 1));
  int32_t band = std::max(0, avail - ItemsPerPage * RowHeight);
  // The bar reaches one pixel past each side of the view.
  HScroll->SetBounds(-1, Height - band + 1, Width + 2, band);
  HScroll->SetLargeStep(Width);
  HScroll->SetSmallStep(Width / 10);
  HScroll->SetButtonSize(band);
  HScroll->SetMinThumbSize(band / 2);
  int32_t count = Items.GetCount();
  // 11 items at 5 per page give (11 - 1) / 5 + 1 = 3 pages, and an empty list gives 1 page. A
  // false result from ApplyPageCount ends the work.
  if (!ApplyPageCount(count == 0 ? 1 : (count - 1) / ItemsPerPage + 1)) return;
  // The page follows the focused item: index 7 at 5 per page is on page 2.
  if (FocusedItem) SetCurrentPage(IndexOf(FocusedItem) / ItemsPerPage + 1);
}

int32_t CListView::RowWidth(CListItem* item) const {
  // The text width is measured once and cached until SetText clears it; without a Font the text
  // counts as 0 wide. The other widths cover the space PaintMark or PaintIcon put before the text,
  // plus one Margin after it.
  if (item->TextWidth < 0)
    item->TextWidth =
        Font ? GetScreenBackBuffer()->MeasureText(item->Text, Font->GetHandle()).cx : 0;
  int32_t width = 2 * Margin + item->TextWidth;
  if (ViewMode == lvmCheck || ViewMode == lvmVisible)
    width += BitmapWidth(CheckBitmap.get()) + 2 * Margin;
  else if (ViewMode == lvmIcon)
    width += IconSize + Margin;
  return width;
}

void CListView::UpdatePage() {
  // Pages count from 1: page 2 at 5 per page shows items 5 to 9, and end is clipped to the item
  // count.
  int32_t first = (GetCurrentPage() - 1) * ItemsPerPage;
  int32_t end = std::min(Items.GetCount(), first + ItemsPerPage);
  // ContentWidth is at least the view width, so the bar's maximum is 0 when every row fits.
  ContentWidth = Width;
  for (int32_t i = std::max(0, first); i < end; ++i)
    ContentWidth = std::max(ContentWidth, RowWidth(Items[i]));
  // The scroll bar's OnChange may be another handler than the list view's.
  CControlWatch self(this);
  HScroll->SetMax(std::max(0, ContentWidth - Width));
  if (!self.Alive()) return;
  // Each page starts scrolled fully to the left.
  HScroll->SetPosition(0);
  if (!self.Alive()) return;
  RemoveAllControls();
  // RemoveAllControls also detaches HScroll, which is attached again before the rows.
  HScroll->SetParent(this);
  // Rows are sized while detached: SetCurrentPage repaints the whole page once.
  for (int32_t i = std::max(0, first); i < end; ++i) {
    Items[i]->SetBounds(0, (i - first) * RowHeight + RowTop(), ContentWidth, RowHeight);
    Items[i]->SetParent(this);
  }
}

void CListView::Paint(CBmp* canvas, const RECT& clip) {
  CPage::Paint(canvas, clip);
  if (!TopLine) return;
  HDC dc = canvas->GetDC();
  HPEN pen = CreatePen(PS_SOLID, 1, FrameColor);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  DrawHLine(dc, 0, 0, Width, 1);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

// x is not used. For example, RowHeight 33, 5 rows per page, page 2 and rowY 70 give row 2 and
// index 7. A disabled item, or space past the last item, gives -1.
int32_t CListView::ItemAt(int32_t, int32_t y) const {
  if (RowHeight <= 0) return -1;
  int32_t rowY = y - RowTop();
  if (rowY < 0 || rowY >= RowHeight * ItemsPerPage) return -1;
  int32_t index = (GetCurrentPage() - 1) * ItemsPerPage + rowY / RowHeight;
  if (!IsValidIndex(index) || !Items[index]->ItemEnabled) return -1;
  return index;
}

// Only the mark modes have a mark area, running from the row's left edge to the mark's width plus
// two margins.
bool CListView::InMarkArea(int32_t x) const {
  return (ViewMode == lvmCheck || ViewMode == lvmVisible) &&
         x < BitmapWidth(CheckBitmap.get()) + 2 * Margin;
}

bool CListView::RaiseSelectionChange() {
  return RaiseEvent(this, OnSelectionChange, GetOwner(), this);
}

// PressKind records what the gesture began on: 0 outside the rows, 1 a mark, 2 a row body. A press
// on a mark neither moves the focus nor selects, and it returns false so that no selection event
// follows.
bool CListView::PressRow(int32_t index, int32_t x) {
  if (InMarkArea(x)) {
    PressKind = 1;
    PressedIndex = index;
    return false;
  }
  CListItem* item = Items[index];
  PressKind = 2;
  // WasSelected sets the range's direction: pressing a row that is already selected makes the drag
  // deselect.
  WasSelected = item->Selected;
  CControlWatch row(item);
  if (!FocusOn(item) || !row.Alive()) return false;
  if (SelectMode == lsmRange) return SelectRange(index, index);
  if (SelectMode == lsmTouch) {
    if (IsValidIndex(LastTouched)) Items[LastTouched]->SetSelected(true);
    item->SetSelected(true);
    PressedIndex = LastTouched = index;
  } else {
    PressedIndex = index;
    item->Invalidate();
  }
  return true;
}

void CListView::MouseDown(int32_t x, int32_t y) {
  int32_t index = ItemAt(x, y);
  PressedIndex = -1;
  RangeEnd = -1;
  WasSelected = false;
  CControlWatch self(this);
  GestureRow = index;
  // Each press starts a new gesture; PressKind 0 lets a later move onto a row start the press
  // there.
  if (index < 0)
    PressKind = 0;
  else if (PressRow(index, x) && SelectMode != lsmNone && !RaiseSelectionChange())
    return;
  if (self.Alive()) CControl::MouseDown(x, y);
}

// The focus follows the pointer. In range mode the span runs from the first pressed row to this
// one; in touch mode each newly entered row flips its selection.
void CListView::DragOverRow(int32_t index) {
  CListItem* item = Items[index];
  CControlWatch row(item);
  if (!FocusOn(item) || !row.Alive()) return;
  if (SelectMode == lsmRange) {
    if (!SelectRange(IsValidIndex(PressedIndex) ? PressedIndex : index, index)) return;
  } else if (SelectMode == lsmTouch) {
    if (IsValidIndex(LastTouched)) Items[LastTouched]->SetSelected(true);
    item->SetSelected(!item->Selected);
    LastTouched = PressedIndex = index;
  }
  if (SelectMode != lsmNone) RaiseLastEvent(OnSelectionChange, GetOwner(), this);
}

void CListView::MouseMove(int32_t x, int32_t y) {
  int32_t index = Pressed ? ItemAt(x, y) : -1;
  CControlWatch self(this);
  // Work happens only while pressed and only when the pointer enters a row other than GestureRow,
  // so moving within a row does nothing. A drag that began on a mark (PressKind 1) selects
  // nothing.
  if (index >= 0 && index != GestureRow) {
    GestureRow = index;
    if (PressKind == 0) {
      if (PressRow(index, x) && !RaiseSelectionChange()) return;
    } else if (PressKind == 2) {
      DragOverRow(index);
    }
  }
  if (self.Alive()) CControl::MouseMove(x, y);
}

void CListView::Click(int32_t x, int32_t y) {
  int32_t index = ItemAt(x, y);
  // An item click needs the pointer released over the pressed row. A body press reports
  // OnItemClick with false. A mark press, released still inside the mark area, toggles the check
  // between 0 and 1 (2 becomes 0) and reports it with true.
  if (index >= 0 && index == PressedIndex) {
    CListItem* item = Items[index];
    if (PressKind != 1) {
      if (!RaiseEvent(this, OnItemClick, GetOwner(), this, item, false)) return;
    } else if (InMarkArea(x)) {
      CControlWatch self(this), row(item);
      item->SetState(item->State == 0 ? 1 : 0);
      if (!self.Alive()) return;
      if (row.Alive() && !RaiseEvent(this, OnItemClick, GetOwner(), this, item, true)) return;
    }
    // An edit of the items by the handlers has dropped PressedIndex.
  }
  // This clears the pressed highlight that Paint shows when there is no selection mode.
  if (SelectMode == lsmNone && IsValidIndex(PressedIndex)) Items[PressedIndex]->Invalidate();
  PressedIndex = -1;
  CControl::Click(x, y);
}

void CListView::SelectEnabled(int32_t from, int32_t to, bool selected) {
  // The range is clamped to the list, so from > to, or a range outside the list, selects nothing.
  for (int32_t i = std::max(0, from); i <= to && i < Items.GetCount(); ++i)
    if (Items[i]->ItemEnabled) Items[i]->SetSelected(selected);
}

// a is the anchor and b the row reached. The first call marks a..b and raises OnSelectionChange;
// later calls change only the difference from the last span and raise nothing themselves.
bool CListView::SelectRange(int32_t a, int32_t b) {
  if (!IsValidIndex(PressedIndex) || !IsValidIndex(RangeEnd)) {
    SelectEnabled(std::min(a, b), std::max(a, b), !WasSelected);
    if (!RaiseSelectionChange()) return false;
  } else {
    int32_t a0 = std::min(PressedIndex, RangeEnd), b0 = std::max(PressedIndex, RangeEnd);
    int32_t a1 = std::min(a, b), b1 = std::max(a, b);
    // Example: anchor 3, last end 7, pointer now at 5. The range 3..2 is empty, 3..5 get the new
    // state, and 6..7 are deselected.
    SelectEnabled(a0, a1 - 1, false);
    SelectEnabled(a1, b1, !WasSelected);
    SelectEnabled(b1 + 1, b0, false);
  }
  PressedIndex = a;
  RangeEnd = b;
  return true;
}
