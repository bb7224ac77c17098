/*
 * CPage keeps a page count and a current page held within 1..PageCount (0 when there are none),
 * and setting either goes through ApplyCurrentPage, which calls UpdatePage, raises OnPageChange
 * and repaints. CAutoPage builds its pages from items, which are rows of controls or separators
 * tagged with group numbers. UpdatePages splits them into pages that fit Height, moving a group
 * whole to the next page where it can. UpdatePage then makes only the current page's controls
 * children and places them row by row. AddRow does not re-paginate; the next SetBounds or
 * UpdatePages call does.
 */
#include "lib/widgets/Page.h"

#include <algorithm>
#include <memory>

#include "lib/widgets/DefaultColors.h"

CPage::CPage(CControl* parent, TPageHandler onUpdatePage)
    : CControl(parent), BackgroundColor(DefaultBackColor), OnUpdatePage(onUpdatePage) {}

void CPage::Paint(CBmp* canvas, const RECT&) {
  RECT rect = {0, 0, Width, Height};
  HBRUSH brush = CreateSolidBrush(BackgroundColor);
  FillRect(canvas->GetDC(), &rect, brush);
  DeleteObject(brush);
}

void CPage::UpdatePage() { RaiseLastEvent(OnUpdatePage, GetOwner(), this, CurrentPage); }

void CPage::UpdatePages() { RaiseLastEvent(OnPageChange, GetOwner(), this); }

void CPage::SetPageCount(int32_t count) { static_cast<void>(ApplyPageCount(count)); }

void CPage::SetCurrentPage(int32_t page) { static_cast<void>(ApplyCurrentPage(page)); }

// Re-applying the current page clamps it to the new count and lays it out again.
bool CPage::ApplyPageCount(int32_t count) {
  PageCount = count;
  return ApplyCurrentPage(CurrentPage);
}

bool CPage::ApplyCurrentPage(int32_t page) {
  // Example: page 5 of 3 gives 3, page 0 gives 1; with no pages the min yields 0, and the next
  // line keeps a negative count from giving a negative page.
  CurrentPage = std::min(std::max(page, 1), PageCount);
  if (CurrentPage < 0) CurrentPage = 0;
  // UpdatePage's handlers may delete this page; after that no member is touched and false is
  // returned, as also when RaiseEvent reports false, and then nothing is invalidated.
  CControlWatch self(this);
  UpdatePage();
  if (!self.Alive() || !RaiseEvent(this, OnPageChange, GetOwner(), this)) return false;
  Invalidate();
  return true;
}

CAutoPage::CAutoPage(CControl* parent) : CPage(parent, nullptr) {}

// The current page's controls are children; taking them out first, then making each item's list
// owning, hands every control, shown or not, to its item.
CAutoPage::~CAutoPage() {
  RemoveAllControls();
  for (int32_t i = 0; i < Items.GetCount(); ++i) Items[i]->Controls.SetOwnsItems(true);
}

void CAutoPage::Paint(CBmp* canvas, const RECT& clip) {
  CPage::Paint(canvas, clip);
  if (Lines.GetCount() == 0) return;
  HDC dc = canvas->GetDC();
  HPEN pen = CreatePen(PS_SOLID, 1, LineColor);
  HGDIOBJ old = SelectObject(dc, pen);
  for (int32_t i = Lines.GetCount() - 1; i >= 0; --i)
    DrawHLine(dc, HorizontalSpacing, Lines[i], Width - 2 * HorizontalSpacing, 1);
  SelectObject(dc, old);
  DeleteObject(pen);
}

void CAutoPage::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  // Page breaks depend on Height, so each bounds change re-paginates.
  CControl::SetBounds(left, top, width, height);
  UpdatePages();
}

CArray<int32_t>& CAutoPage::AddRow(int32_t group, TControlList controls) {
  // Controls are taken up to the first null; each gets width -1, a share of the free space, and
  // the row is as tall as its tallest control. The returned widths can be set above 0 to fix a
  // width.
  auto item = std::make_unique<SPageItem>();
  item->Group = group;
  for (CControl* control : controls) {
    if (!control) break;
    item->Controls.Add(control);
    item->Widths.Add(-1);
    item->Height = std::max(item->Height, control->GetHeight());
  }
  return Items.Adopt(std::move(item))->Widths;
}

void CAutoPage::AddSeparator(int32_t group, int32_t height, bool drawLine) {
  auto item = std::make_unique<SPageItem>();
  item->Height = height;
  item->Group = group;
  item->Separator = true;
  item->Line = drawLine;
  Items.Adopt(std::move(item));
}

// A page never ends on a separator: a break before item 5 that follows separator 4 ends the page
// at 4. CutStart likewise skips a separator at a page's start.
int32_t CAutoPage::CutEnd(int32_t i) const { return i > 0 && Items[i - 1]->Separator ? i - 1 : i; }

int32_t CAutoPage::CutStart(int32_t i) const { return Items[i]->Separator ? i + 1 : i; }

void CAutoPage::ClosePage(int32_t first, int32_t last) {
  if (last > first) Pages.Add({first, last});
}

void CAutoPage::UpdatePages() {
  const int32_t spacing = VerticalSpacing;
  Pages.Clear();
  // y: height of the page so far; yb: of the latest group's items on it.
  int32_t y = spacing, yb = spacing, first = 0, groupStart = 0, group = 0;
  for (int32_t i = 0; i < Items.GetCount(); ++i) {
    const SPageItem& item = *Items[i];
    // Only a rise in Group starts a new group; an equal or lower number continues the current one.
    if (item.Group > group) {
      group = item.Group;
      groupStart = i;
      yb = spacing;
    }
    y += item.Height + spacing;
    yb += item.Height + spacing;
    // Example: Height 100, spacing 4, four 30-pixel items in groups 0, 0, 1, 1: the third brings y
    // to 106 with yb 38, so the page closes before item 2 and y restarts at 38, giving pages [0,2)
    // and [2,4).
    if (y <= Height) continue;
    if (y == yb) {
      // The group began at the page's first item: it cannot move whole.
      ClosePage(first, CutEnd(i));
      first = CutStart(i);
      y = yb = spacing + item.Height + spacing;
    } else {
      ClosePage(first, CutEnd(groupStart));
      first = CutStart(groupStart);
      y = yb;
    }
  }
  // With no items there are no pages, PageCount becomes 0 and the page is left empty.
  if (first < Items.GetCount()) Pages.Add({first, Items.GetCount()});
  SetPageCount(Pages.GetCount());
}

void CAutoPage::UpdatePage() {
  RemoveAllControls();
  Lines.Clear();
  if (Pages.GetCount() == 0 || CurrentPage < 1) return;
  const SPage& page = Pages[CurrentPage - 1];
  int32_t y = VerticalSpacing;
  for (int32_t i = page.First; i < page.Last; ++i) {
    const SPageItem& item = *Items[i];
    if (!item.Separator)
      LayOutRow(item, y);
    else if (item.Line)
      Lines.Add(y + item.Height / 2);
    y += VerticalSpacing + item.Height;
  }
}

// Positions run in units of 1/n pixel, so that the remainders of the shared
// widths spread over the row: the last control ends at most one pixel short
// of Width - HorizontalSpacing.
void CAutoPage::LayOutRow(const SPageItem& item, int32_t y) {
  // Example: Width 101, gap 4, two shared controls: share = (202 - 24) / 2 = 89 units; they span
  // pixels 4..48 and 52..97, 44 and 45 wide, ending at Width - gap.
  const int32_t n = item.Controls.GetCount(), gap = HorizontalSpacing;
  if (n == 0) return;
  int64_t fixed = 0;
  int32_t fixedCount = 0;
  for (int32_t i = 0; i < n; ++i)
    if (item.Widths[i] > 0) {
      fixed += int64_t{item.Widths[i]} * n;
      ++fixedCount;
    }
  int64_t share = 0;
  // Widths above 0 are fixed, others share; n + 1 gaps come off the row: one before each control
  // and one after the last.
  if (n > fixedCount)
    share = (int64_t{Width} * n - fixed - int64_t{gap} * n * (n + 1)) / (n - fixedCount);
  int64_t p = 0;
  for (int32_t i = 0; i < n; ++i) {
    CControl* control = item.Controls[i];
    int64_t scaled = item.Widths[i] > 0 ? int64_t{item.Widths[i]} * n : share;
    int64_t left = p + int64_t{gap} * n;
    p = left + scaled;
    int32_t height = control->GetHeight();
    // Each control is centred vertically in the row's height.
    control->Place(this, int32_t(left / n), y + (item.Height - height) / 2,
                   int32_t(p / n - left / n), height);
  }
}
