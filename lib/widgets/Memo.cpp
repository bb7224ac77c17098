/*
 * Implements the memo's measuring, layout and painting, and the memo form. The memo keeps the
 * lines in Lines and a height for each in LineHeights, at the same indices. AddLine and DeleteLine
 * update TotalHeight and ContentWidth one line at a time. After a change of size, margin, wrapping
 * or bar size, Layout and then Rewrap recompute the text area and measure every line again. Layout
 * must come first, because the measurements read TextWidth. UpdateScrollBars turns the totals into
 * the bars' ranges, and the bars' handlers copy their positions into HOffset and VOffset, which
 * Paint uses to shift the lines.
 */
#include "lib/widgets/Memo.h"

#include <algorithm>
#include <memory>

#include "lib/bitmap/Bmp32.h"
#include "lib/foundation/display/FontDesc.h"
#include "lib/widgets/DrawHelpers.h"
#include "lib/widgets/Page.h"
#include "lib/widgets/ScreenBuffer.h"
#include "lib/widgets/ScrollBar.h"

namespace {

// These are the modes of DrawText's last argument; the two measuring modes change the rectangle
// and draw nothing, as WrappedHeight and LineWidth use them.
enum : int32_t { kOneLine = 0, kWrapped = 1, kMeasureOneLine = 2, kMeasureWrapped = 3 };

}  // namespace

CMemo::CMemo(CControl* parent, CFontDesc* font) : CControl(parent), Font(font) {
  HScroll = new CScrollBar(this);
  // Only the horizontal bar gets orientation 1; the vertical bar keeps the scroll bar's default.
  HScroll->SetOrientation(1);
  VScroll = new CScrollBar(this);
  for (CScrollBar* bar : {HScroll, VScroll}) {
    bar->SetButtonSize(ScrollBarSize);
    // The smallest thumb is half the button size, rounded down: the default of 25 gives 12.
    bar->SetMinThumbSize(ScrollBarSize / 2);
  }
  // The handlers copy the bar's position into the offset that Paint reads.
  HScroll->OnChange = HScrollChange;
  VScroll->OnChange = VScrollChange;
}

void CMemo::HScrollChange(CControl* owner, CControl* sender) {
  auto* memo = static_cast<CMemo*>(owner);
  // This offset is in pixels; Paint ignores it while the memo wraps.
  memo->HOffset = static_cast<CScrollBar*>(sender)->Position;
  memo->Invalidate();
}

void CMemo::VScrollChange(CControl* owner, CControl* sender) {
  auto* memo = static_cast<CMemo*>(owner);
  memo->VOffset = static_cast<CScrollBar*>(sender)->Position;
  memo->Invalidate();
}

int32_t CMemo::FontHeight() const { return Font->GetPixelHeight(); }

int32_t CMemo::WrappedHeight(const CStr& text) const {
  // The measure leaves the rectangle alone for an empty text: an empty line
  // is one font height, as it is without wrapping.
  if (text.GetLength() == 0) return FontHeight();
  // The rectangle has the text area's width, so the lines wrap where Paint will wrap them; the
  // measure moves its bottom, and the answer is the new height.
  RECT rect = {Margin, 0, Margin + TextWidth, TextHeight};
  GetScreenBackBuffer()->DrawText(&text, &rect, Font->GetHandle(), 0, 0, kMeasureWrapped);
  return rect.bottom - rect.top;
}

int32_t CMemo::LineWidth(const CStr& text) const {
  // An empty line has width 0, so it never widens ContentWidth.
  if (text.GetLength() == 0) return 0;
  RECT rect = {0, 0, 0, 0};
  GetScreenBackBuffer()->DrawText(&text, &rect, Font->GetHandle(), 0, 0, kMeasureOneLine);
  return rect.right - rect.left;
}

// The line is measured and made, and room for it held, before either list
// changes: running out of memory adds nothing and the lists stay in step.
void CMemo::AddLine(const CStr& text) {
  // While wrapping, the content width stays the text area's width; otherwise a wider line widens
  // it: a ContentWidth of 300 and a line of 420 give 420.
  const int32_t height = WordWrap ? WrappedHeight(text) : FontHeight();
  const int32_t width = WordWrap ? ContentWidth : std::max(ContentWidth, LineWidth(text));
  auto line = std::make_unique<CStr>(text);
  Lines.Reserve(Lines.GetCount() + 1);
  LineHeights.Add(height);
  Lines.Adopt(std::move(line));
  ContentWidth = width;
  TotalHeight += height;
  // A memo scrolled to the bottom follows the new line.
  UpdateScrollBars();
  Invalidate();
}

void CMemo::DeleteLine(int32_t index) {
  if (index < 0 || index >= Lines.GetCount()) return;
  // The height is subtracted before the removal, because after it the index names the next line.
  TotalHeight -= LineHeights[index];
  Lines.Delete(index);
  LineHeights.RemoveAt(index);
  // Without wrapping, the deleted line may have been the widest, so every line left is measured
  // again; with no lines left the width is 0.
  if (!WordWrap) {
    ContentWidth = 0;
    for (int32_t i = 0; i < Lines.GetCount(); ++i)
      ContentWidth = std::max(ContentWidth, LineWidth(*Lines[i]));
  }
  UpdateScrollBars();
  Invalidate();
}

void CMemo::SetMargin(int32_t value) {
  Margin = value;
  Layout();
  Rewrap();
  Invalidate();
}

void CMemo::SetWordWrap(bool wrap) {
  WordWrap = wrap;
  Layout();
  Rewrap();
  Invalidate();
}

void CMemo::SetScrollBarSize(int32_t value) {
  // An equal size returns early and skips measuring every line again.
  if (value == ScrollBarSize) return;
  ScrollBarSize = value;
  for (CScrollBar* bar : {HScroll, VScroll}) {
    bar->SetButtonSize(value);
    bar->SetMinThumbSize(value / 2);
  }
  // The bars' places and the text area follow the new size.
  Layout();
  Rewrap();
  Invalidate();
}

void CMemo::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  CControl::SetBounds(left, top, width, height);
  Layout();
  Rewrap();
}

void CMemo::Layout() {
  int32_t s = ScrollBarSize;
  TextHeight = Height;
  // The vertical bar shows in both modes, so its width always comes off: width 200, margin 4 and
  // bar 25 give 167.
  TextWidth = Width - 2 * Margin - s;
  if (!WordWrap) {
    HScroll->SetVisible(true);
    // Each bar is one pixel longer than the room beside the other bar, so the two bars overlap by
    // one pixel at the corner.
    HScroll->SetBounds(0, Height - s, Width - s + 1, s);
    VScroll->SetVisible(true);
    VScroll->SetBounds(Width - s, 0, s, Height - s + 1);
    TextHeight -= s;
  } else {
    HScroll->SetVisible(false);
    VScroll->SetVisible(true);
    VScroll->SetBounds(Width - s, 0, s, Height);
  }
  // Rewrap replaces this value with the widest line when the memo does not wrap.
  ContentWidth = TextWidth;
  HScroll->SetPageSize(TextWidth);
  VScroll->SetPageSize(TextHeight);
}

void CMemo::Rewrap() {
  LineHeights.Clear();
  if (WordWrap) {
    TotalHeight = 0;
    for (int32_t i = 0; i < Lines.GetCount(); ++i) {
      int32_t height = WrappedHeight(*Lines[i]);
      LineHeights.Add(height);
      TotalHeight += height;
    }
  } else {
    ContentWidth = 0;
    for (int32_t i = 0; i < Lines.GetCount(); ++i) {
      ContentWidth = std::max(ContentWidth, LineWidth(*Lines[i]));
      LineHeights.Add(FontHeight());
    }
    // Every line is one font height: 10 lines of 13 pixels give 130.
    TotalHeight = Lines.GetCount() * FontHeight();
  }
  UpdateScrollBars();
}

void CMemo::UpdateScrollBars() {
  // This is read before SetMax changes Max; a memo with no scroll range has Position and Max both
  // 0, so it counts as being at the end.
  bool atEnd = VScroll->Position == VScroll->Max;
  HScroll->SetLargeStep(TextWidth);
  VScroll->SetLargeStep(TextHeight);
  HScroll->SetSmallStep(FontHeight());
  VScroll->SetSmallStep(FontHeight());
  // Max is the overflow beyond the visible area, never below 0: a TotalHeight of 500 and a
  // TextHeight of 180 give 320.
  HScroll->SetMax(std::max(0, ContentWidth - TextWidth));
  VScroll->SetMax(std::max(0, TotalHeight - TextHeight));
  // A memo scrolled to the end follows new lines.
  if (atEnd) VScroll->SetPosition(VScroll->Max);
}

void CMemo::Paint(CBmp* canvas, const RECT&) {
  HDC dc = canvas->GetDC();
  if (!Transparent) DrawFilledFrame(dc, Width, Height, BorderColor, Color);
  uint32_t colour = Enabled ? TextColor : DisabledTextColor;
  // With wrapping, the rectangle runs from Margin to Margin + TextWidth, the same as in
  // WrappedHeight, so the lines break as they were measured.
  int32_t shift = WordWrap ? 0 : HOffset;
  int32_t left = Margin - shift, right = ContentWidth + Margin - shift;
  int32_t top = -VOffset;
  // The loop stops at the first line that starts below the text area; lines that end above the top
  // are stepped over without drawing.
  for (int32_t i = 0; i < Lines.GetCount() && top < TextHeight; ++i) {
    // The bottom is clipped to TextHeight, so no text runs onto the horizontal bar.
    int32_t bottom = std::min(top + LineHeights[i], TextHeight);
    if (bottom > 0) {
      RECT rect = {left, top, right, bottom};
      canvas->DrawText(Lines[i], &rect, Font->GetHandle(), colour, 0,
                       WordWrap ? kWrapped : kOneLine);
    }
    top = bottom;
  }
}

CMemoForm::CMemoForm(const CStr& caption, CWindow* owner)
    : CForm(caption, fbClose, owner),
      Font(std::make_unique<CFontDesc>("Arial", 8, kFontBold)),
      Memo(std::make_unique<CMemo>(nullptr, Font.get())) {
  Memo->BorderColor = 0x000000;
  Memo->SetMargin(4);
  Memo->SetWordWrap(true);
  SetPage(new CPage(this, nullptr));
}

// The memo leaves the page as it goes, before the form deletes the page.
CMemoForm::~CMemoForm() = default;

void CMemoForm::Layout(int32_t orientation) {
  CForm::Layout(orientation);
  // The page is emptied before the memo is placed again at the new size.
  Page->RemoveAllControls();
  Page->SetPageCount(1);
  // For a page of 240 by 300, the memo sits at -1, -1 and measures 242 by 302.
  Memo->Place(Page, -1, -1, Page->GetWidth() + 2, Page->GetHeight() + 2);
}
