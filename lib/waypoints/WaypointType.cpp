/*
 * Holds how waypoints of one type are drawn: an icon with its origin and overlay, plus a font and
 * colour for the name and for the comment. Icon changes are built aside in an SIconSet, as copies
 * plus the display icon made from them, while failure is still possible. The noexcept PutIconSet
 * then swaps the set into the type, so a throw leaves the type as it was. Each colour is kept
 * twice: as set (day) and as displayed, and the night screen rewrites the displayed one. Setters
 * run inside GuardSlot, skip unchanged values and call Touch only after a real change.
 */
#include "lib/waypoints/WaypointType.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>

#include "lib/foundation/core/ErrorCodes.h"
#include "lib/waypoints/SlotGuard.h"
#include "lib/waypoints/WaypointChecks.h"
#include "lib/waypoints/WaypointDatabase.h"
#include "lib/waypoints/WaypointManager.h"

namespace {

using BmpPtr = td::TObjectPtr<CBmp32>;

// A copy of source, or a cleared side x side bitmap when there is none;
// throws when memory runs out.
BmpPtr CopyImage(const CBmp32* source, int32_t side) {
  // A null source or one without pixels gives a blank square of the given side: 32 for icons and 8
  // for overlays in MakeIconSet.
  if (!source || !source->HasPixels()) {
    BmpPtr cleared(new CBmp32(side, side, false));
    cleared->Fill(0);
    return cleared;
  }
  BmpPtr copy(new CBmp32(0, 0, false));
  copy->CopyFrom(*source);
  return copy;
}

// Equal sizes with no pixels count as the same; otherwise every pixel's four bytes are compared.
bool SamePixels(const CBmp32& a, const CBmp32& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         (a.PixelCount() == 0 ||
          std::memcmp(a.Pixels(), b.Pixels(), static_cast<size_t>(a.PixelCount()) * 4) == 0);
}

// A missing bitmap adds nothing to a store size; whole is passed through unchanged.
int32_t BmpSize(CBmp32* bitmap, uint8_t whole) {
  return bitmap ? static_cast<int32_t>(bitmap->GetMemorySize(whole)) : 0;
}

}  // namespace

// Each displayed colour starts equal to its day value, and the display origin starts equal to the
// origin until MakeDisplay moves it.
CWaypointType::CWaypointType(const STypeArgs& args, const CStr& fontFace)
    : CWaypointManagerItem(EItemKind::Type, args.item),
      overlayShown_(args.overlayShown),
      nameFont_(fontFace, args.look.nameFontSize, args.look.nameFontStyle),
      color_(args.look.nameColor),
      dayColor_(args.look.nameColor),
      originX_(args.originX),
      originY_(args.originY),
      commentFont_(fontFace, args.look.commentFontSize, args.look.commentFontStyle),
      commentColor_(args.look.commentColor),
      commentDayColor_(args.look.commentColor),
      screen_(NightScreen()),
      displayOriginX_(args.originX),
      displayOriginY_(args.originY) {
  // The set is built before the colours are registered, so an out-of-memory throw here leaves
  // nothing registered; if RegisterColors throws, the bitmaps are still held by the set, not by
  // the type.
  SIconSet icons =
      MakeIconSet(args.icon, args.overlay, args.overlayShown, args.originX, args.originY);
  RegisterColors();  // the last step that can fail: nothing registered stays behind
  // Cannot fail; the type's null bitmap pointers go into the set in exchange.
  PutIconSet(icons);
}

CWaypointType::~CWaypointType() {
  // The colours were registered only when a screen existed at construction, so only then are they
  // unregistered.
  if (screen_) {
    screen_->UnregisterARGB(&color_);
    screen_->UnregisterARGB(&commentColor_);
  }
  td::Free(displayIcon_);
  td::Free(icon_);
  td::Free(overlay_);
}

void TD_STDCALL CWaypointType::Assign(CWaypointManagerItem* source, uint32_t* error) {
  GuardSlot(error, [&] {
    if (!CanAssignFrom(source, error)) return;
    auto& from = static_cast<CWaypointType&>(*source);
    // Everything new is made first: after that nothing can fail.
    const bool sameIcon =
        SameIcon(*from.icon_, *from.overlay_, from.overlayShown_, from.originX_, from.originY_);
    SIconSet icons;
    if (!sameIcon)
      icons =
          MakeIconSet(from.icon_, from.overlay_, from.overlayShown_, from.originX_, from.originY_);
    // The name and both face copies are prepared into locals first, so the Set calls below only
    // take ready strings.
    SPreparedName name = PrepareName(from.name_);
    CStr nameFace(from.nameFont_.GetFaceName()), commentFace(from.commentFont_.GetFaceName());
    nameFont_.Set(std::move(nameFace), from.nameFont_.GetSize(), from.nameFont_.GetStyle());
    commentFont_.Set(std::move(commentFace), from.commentFont_.GetSize(),
                     from.commentFont_.GetStyle());
    // Uses the set built above, if one was built.
    if (!sameIcon) PutIconSet(icons);
    AssignBaseFields(std::move(name), from);
    // The source's day colours are taken, not its displayed ones, so this type's own screen works
    // out the night dimming.
    ReplaceColor(color_, dayColor_, from.dayColor_);
    ReplaceColor(commentColor_, commentDayColor_, from.commentDayColor_);
    Touch();
  });
}

int32_t TD_STDCALL CWaypointType::GetStoreSize(uint8_t whole) {
  return td::Guard(0, [&] {
    // The base is asked with 0, so that only this call adds an object size, and only when whole is
    // set.
    return CWaypointManagerItem::GetStoreSize(0) + nameFont_.GetMemSize(false) +
           commentFont_.GetMemSize(false) + BmpSize(icon_, whole) + BmpSize(overlay_, whole) +
           BmpSize(displayIcon_, whole) + (whole ? static_cast<int32_t>(sizeof(*this)) : 0);
  });
}

CStr* TD_STDCALL CWaypointType::GetName() {
  return td::Guard(static_cast<CStr*>(nullptr), [&] {
    // The built-in type takes its name from the manager rather than from its own stored name.
    return IsBuiltIn() ? manager_->GetDefaultTypeName() : CWaypointManagerItem::GetName();
  });
}

void TD_STDCALL CWaypointType::Delete(uint32_t* error) {
  GuardSlot(error, [&] {
    // Only a type that passes CheckDelete and belongs to a database asks that database to remove
    // it.
    if (CheckDelete(error) && database_) database_->RemoveType(this);
  });
}

uint8_t TD_STDCALL CWaypointType::GetShowOverlay() { return overlayShown_; }

uint32_t TD_STDCALL CWaypointType::GetColor() { return color_; }

uint32_t TD_STDCALL CWaypointType::GetDayColor() { return dayColor_; }

CStr* TD_STDCALL CWaypointType::GetFontFace() {
  return const_cast<CStr*>(&nameFont_.GetFaceName());
}

int32_t TD_STDCALL CWaypointType::GetFontSize() { return nameFont_.GetSize(); }

uint32_t TD_STDCALL CWaypointType::GetFontStyle() { return nameFont_.GetStyle(); }

// Falls back to the plain icon when no display icon was built, which happens by day without an
// overlay.
CBmp32* TD_STDCALL CWaypointType::GetIcon() { return displayIcon_ ? displayIcon_ : icon_; }

CBmp32* TD_STDCALL CWaypointType::GetPlainIcon() { return icon_; }

float TD_STDCALL CWaypointType::GetIconOriginX() { return originX_; }

float TD_STDCALL CWaypointType::GetIconOriginY() { return originY_; }

CBmp32* TD_STDCALL CWaypointType::GetOverlay() { return overlay_; }

uint32_t TD_STDCALL CWaypointType::GetCommentColor() { return commentColor_; }

uint32_t TD_STDCALL CWaypointType::GetCommentDayColor() { return commentDayColor_; }

int32_t TD_STDCALL CWaypointType::GetCommentFontSize() { return commentFont_.GetSize(); }

uint32_t TD_STDCALL CWaypointType::GetCommentFontStyle() { return commentFont_.GetStyle(); }

// True exactly when kItemDefaultType is set in the item state.
uint8_t TD_STDCALL CWaypointType::IsDefault() { return IsBuiltIn(); }

void TD_STDCALL CWaypointType::SetColor(uint32_t argb, uint32_t* error) {
  SetColorPair(color_, dayColor_, argb, error);
}

void TD_STDCALL CWaypointType::SetFontSize(int32_t size, uint32_t* error) {
  SetSize(nameFont_, size, error);
}

void TD_STDCALL CWaypointType::SetFontStyle(uint32_t style, uint32_t* error) {
  SetStyle(nameFont_, style, error);
}

void TD_STDCALL CWaypointType::SetIcon(CBmp32* icon, CBmp32* overlay, uint8_t overlayShown,
                                       float originX, float originY, uint32_t* error) {
  GuardSlot(error, [&] {
    // A null icon or overlay is checked as 0 x 0.
    if (CheckWritable(error) ||
        !td::WPMCheckIcon(icon ? icon->Width() : 0, icon ? icon->Height() : 0, originX, originY,
                          error) ||
        !td::WPMCheckIconOverlay(overlay ? overlay->Width() : 0, overlay ? overlay->Height() : 0,
                                 error))
      return;
    bool shown = overlayShown != 0;
    // An unchanged icon set returns before anything is copied, so Touch is not called.
    if (SameIcon(*icon, *overlay, shown, originX, originY)) return;
    // Can throw; the type is untouched until PutIconSet.
    SIconSet icons = MakeIconSet(icon, overlay, shown, originX, originY);
    PutIconSet(icons);
    Touch();
  });
}

void TD_STDCALL CWaypointType::SetCommentColor(uint32_t argb, uint32_t* error) {
  SetColorPair(commentColor_, commentDayColor_, argb, error);
}

void TD_STDCALL CWaypointType::SetCommentFontSize(int32_t size, uint32_t* error) {
  SetSize(commentFont_, size, error);
}

void TD_STDCALL CWaypointType::SetCommentFontStyle(uint32_t style, uint32_t* error) {
  SetStyle(commentFont_, style, error);
}

// The new value is compared with the day value, because the displayed one may be dimmed: setting
// the same colour at night is no change.
void CWaypointType::SetColorPair(uint32_t& display, uint32_t& day, uint32_t argb, uint32_t* error) {
  GuardSlot(error, [&] {
    if (CheckWritable(error) || argb == day) return;
    ReplaceColor(display, day, argb);
    Touch();
  });
}

void CWaypointType::RegisterColors() {
  // One call for both colours, so either both are registered or neither is.
  if (screen_) screen_->RegisterEveryARGB({&color_, &commentColor_});
}

// Both colours are registered for the type's whole life, so the new day
// value takes the place of the old one in its entry.
void CWaypointType::ReplaceColor(uint32_t& display, uint32_t& day, uint32_t argb) noexcept {
  // Both values take the new colour, and the screen then replaces the displayed one with its form
  // for the current mode.
  day = argb;
  display = argb;
  if (screen_) screen_->ReplaceDayARGB(&display);
}

// Origins are compared exactly, and bitmaps pixel by pixel against the type's own copies.
bool CWaypointType::SameIcon(const CBmp32& icon, const CBmp32& overlay, bool shown, float x,
                             float y) const {
  return x == originX_ && y == originY_ && shown == overlayShown_ && SamePixels(icon, *icon_) &&
         SamePixels(overlay, *overlay_);
}

CWaypointType::SIconSet CWaypointType::MakeIconSet(const CBmp32* icon, const CBmp32* overlay,
                                                   bool shown, float x, float y) const {
  SIconSet set;
  // The copies are made from the sources, so later changes to the caller's bitmaps do not reach
  // the type.
  set.icon = CopyImage(icon, 32);
  set.overlay = CopyImage(overlay, 8);
  set.shown = shown;
  set.originX = x;
  set.originY = y;
  // Built from the copies, so the display icon matches what the set holds.
  set.display = MakeDisplay(set, *set.icon, *set.overlay);
  return set;
}

// The set's bitmaps and values take the place of the type's, which the set
// then holds.
void CWaypointType::PutIconSet(SIconSet& set) noexcept {
  // Each old bitmap goes into the set in place of the new one and is held there after the call.
  icon_ = std::exchange(set.icon, BmpPtr(icon_)).release();
  overlay_ = std::exchange(set.overlay, BmpPtr(overlay_)).release();
  overlayShown_ = set.shown;
  originX_ = set.originX;
  originY_ = set.originY;
  PutDisplay(set);
}

void CWaypointType::PutDisplay(SIconSet& set) noexcept {
  // The old display icon, which may be null, moves into the set.
  displayIcon_ = std::exchange(set.display, BmpPtr(displayIcon_)).release();
  displayOriginX_ = set.displayOriginX;
  displayOriginY_ = set.displayOriginY;
}

// The display icon is made before the old one goes: when memory runs out the
// type keeps the one it had.
void CWaypointType::RebuildIcon() {
  SIconSet set;
  // The type's current values are copied in, so PutDisplay stores display origins that match them.
  set.shown = overlayShown_;
  set.originX = originX_;
  set.originY = originY_;
  set.display = MakeDisplay(set, *icon_, *overlay_);
  PutDisplay(set);
}

// The icon composed with the shown overlay and dimmed at night; none by day
// without overlay. Sets the set's display origin.
BmpPtr CWaypointType::MakeDisplay(SIconSet& set, CBmp32& icon, CBmp32& overlay) const {
  // With no overlay composed, the display origin equals the origin.
  set.displayOriginX = set.originX;
  set.displayOriginY = set.originY;
  bool night = screen_ && screen_->IsNight();
  // A null result makes GetIcon hand out icon_ itself.
  if (!set.shown && !night) return nullptr;
  BmpPtr display(new CBmp32(0, 0, false));
  if (set.shown)
    ComposeIcon(*display, icon, overlay, set);
  else
    display->CopyFrom(icon);
  if (night) screen_->DimBitmap(display.get());
  return display;
}

// The overlay centred on the origin over the icon; when the overlay reaches
// out over the icon's left or top edge, everything moves right or down so
// that it starts at the display icon's edge.
void CWaypointType::ComposeIcon(CBmp32& display, CBmp32& icon, CBmp32& overlay, SIconSet& set) {
  SRectD iconRect = icon.PixBounds();
  // The overlay is centred on the origin. For example, origin (2, 10) with an 8 x 8 overlay gives
  // left -2 and top 6. Left lies beyond -0.5, so shiftX is 1.5 and shiftY is 0. The overlay's left
  // edge then sits at -0.5, and the display origin becomes (3.5, 10).
  double left = set.originX - overlay.Width() / 2.0;
  double top = set.originY - overlay.Height() / 2.0;
  SRectD overlayRect{left, top, left + overlay.Width(), top + overlay.Height()};
  double shiftX = overlayRect.left < -0.5 ? -(overlayRect.left + 0.5) : 0.0;
  double shiftY = overlayRect.top < -0.5 ? -(overlayRect.top + 0.5) : 0.0;
  for (SRectD* r : {&iconRect, &overlayRect}) {
    r->left += shiftX;
    r->right += shiftX;
    r->top += shiftY;
    r->bottom += shiftY;
  }
  // The display covers both shifted rectangles; a right edge of 31.5 gives floor(32.5), a width of
  // 32.
  double right = std::max(iconRect.right, overlayRect.right);
  double bottom = std::max(iconRect.bottom, overlayRect.bottom);
  display.Resize(static_cast<int32_t>(std::floor(right + 1.0)),
                 static_cast<int32_t>(std::floor(bottom + 1.0)));
  // Clears the parts that neither bitmap covers.
  display.Fill(0);
  // The icon is copied in, and the overlay is then alpha-blended over it.
  icon.Draw(display, iconRect, icon.PixBounds(), bmCopy);
  overlay.Draw(display, overlayRect, overlay.PixBounds(), bmBlendAlpha);
  set.displayOriginX = static_cast<float>(set.originX + shiftX);
  set.displayOriginY = static_cast<float>(set.originY + shiftY);
}

void CWaypointType::SetSize(CFontDesc& font, int32_t size, uint32_t* error) {
  GuardSlot(error, [&] {
    // An unchanged size returns before the check, so even a size the check would reject is
    // accepted silently when it equals the current one.
    if (CheckWritable(error) || size == font.GetSize() || !td::WPMCheckFontSize(size, error))
      return;
    font.SetSize(size);
    Touch();
  });
}

void CWaypointType::SetStyle(CFontDesc& font, uint32_t style, uint32_t* error) {
  GuardSlot(error, [&] {
    // Only the low three style bits are kept; for example, 9 on a bold font masks to 1 and counts
    // as no change.
    if (CheckWritable(error) || (style & 7) == font.GetStyle()) return;
    font.SetStyle(style & 7);
    Touch();
  });
}
