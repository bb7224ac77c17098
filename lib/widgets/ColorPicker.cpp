/*
 * A modal colour picker that holds the chosen colour as hue, saturation and lightness. Each input
 * (a click or drag on the hue field or lightness bar, a preset, or typing one RGB value) sets
 * those three values and then calls UpdateColor, which derives Red, Green and Blue, the swatch and
 * the button captions. PlacePage fills page 1 with a 6×6 grid of presets and page 2 with the hue
 * field beside the lightness bar. The hue bitmap is built once; the lightness bitmap is refilled
 * whenever hue or saturation change.
 */
#include "lib/widgets/ColorPicker.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "lib/bitmap/Bmp32.h"
#include "lib/foundation/display/Colors.h"
#include "lib/foundation/format/Convert.h"
#include "lib/foundation/time/DateTime.h"
#include "lib/foundation/display/FontDesc.h"
#include "lib/foundation/text/Language.h"
#include "lib/widgets/Button.h"
#include "lib/widgets/DrawHelpers.h"
#include "lib/widgets/Label.h"
#include "lib/widgets/Page.h"
#include "lib/widgets/Panel.h"
#include "lib/widgets/StdKeyboardWindow.h"

namespace {

const SLangText kCaption = {{"Color picker", "Kleur kiezer"}};
const SLangText kRedTitle = {{"Red Value", "Rood waarde"}};
const SLangText kGreenTitle = {{"Green value", "Groen waarde"}};
const SLangText kBlueTitle = {{"Blue value", "Blauw waarde"}};

constexpr int32_t kHueColumns = 192;
constexpr int32_t kRows = 128;
// The value row lies under the title bar; the page starts below it.
constexpr int32_t kValueRowTop = 22;
constexpr int32_t kValueRowHeight = 26;
constexpr int32_t kPageGap = 32;

// Packs 8-bit components as opaque 0xAARRGGBB; callers keep each in 0..255 so that none overlaps
// its neighbour's bits.
uint32_t Argb(int32_t r, int32_t g, int32_t b) {
  return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

int32_t Byte(uint32_t rgb, int shift) { return int32_t(rgb >> shift & 0xFF); }

int32_t RoundByte(double component) { return int32_t(RoundToInt64(255 * component)); }

// The six hues of a preset row, as COLORREF patterns of one component level.
const uint32_t kHuePatterns[6] = {0x000001, 0x000100, 0x010000, 0x010100, 0x010001, 0x000101};
const uint32_t kGreys[6] = {0xFFFFFF, 0xD4D4D4, 0xA9A9A9, 0x7F7F7F, 0x545454, 0x000000};
const uint32_t kPastels[6] = {0xBFBFFF, 0xBFFFBF, 0xFFBFBF, 0xFFFFBF, 0xFFBFFF, 0xBFFFFF};
const uint32_t kLevels[4] = {0xFF, 0xBF, 0x7F, 0x3F};

// Preset i in its order: greys, pastels, then the six hues at four levels.
uint32_t PresetColor(int32_t i) {
  if (i < 6) return kGreys[i];
  if (i < 12) return kPastels[i - 6];
  return kHuePatterns[i % 6] * kLevels[(i - 12) / 6];
}

// When two channels share the maximum, exactly one branch runs: r = g gives (b − r)/d + 2 = 1,
// which is 60°, g = b gives 180°, and r = b gives −60°, wrapped to 300°. Grey gives 0.
double HueOf(double r, double g, double b, double max, double min) {
  if (max <= min) return 0;
  double d = max - min, h = 0;
  if (max == r && max != g) h = (g - b) / d;
  if (max == g && max != b) h = (b - r) / d + 2;
  if (max == b && max != r) h = (r - g) / d + 4;
  h *= 60;
  // Between magenta and red the formula gives negative hues.
  return h < 0 ? h + 360 : h;
}

double ChannelOfHue(double c, double s, double l) {
  c = std::min(c, 1.0);
  c = 2 * s * c + (1 - s);
  return l < 0.5 ? l * c : (1 - l) * c + 2 * l - 1;
}

std::unique_ptr<CPanel> MakeBitmapPanel(CBmp32* bitmap) {
  auto panel = std::make_unique<CPanel>(nullptr);
  panel->SetBitmap(bitmap);
  panel->SetStretch(true, false);
  return panel;
}

}  // namespace

// Reads red from bits 16 to 23; saturation stays 0 for black and white, where the divisor would be
// 0.
SHsl RgbToHsl(uint32_t rgb) {
  double r = Byte(rgb, 16) / 255.0, g = Byte(rgb, 8) / 255.0, b = Byte(rgb, 0) / 255.0;
  double max = std::max({r, g, b}), min = std::min({r, g, b});
  double l = (max + min) / 2;
  double s = 0;
  if (l > 0 && l < 1) s = (max - min) / (l < 0.5 ? 2 * l : 2 - 2 * l);
  return {HueOf(r, g, b, max, min), s, l};
}

SRgb HslToRgb(const SHsl& hsl) {
  // Wraps hue into [0, 360), so 360 gives 0 and −90 gives 270.
  double h = std::fmod(hsl.hue, 360.0);
  if (h < 0) h += 360;
  double r, g, b;
  // Each 120° sector ramps two channels between 0 and 2 and leaves the third at 0. For example, h
  // = 90 gives r = 0.5 and g = 1.5, which with s = 1 and l = 0.5 becomes (0.5, 1, 0).
  if (h < 120) {
    r = (120 - h) / 60, g = h / 60, b = 0;
  } else if (h < 240) {
    r = 0, g = (240 - h) / 60, b = (h - 120) / 60;
  } else {
    r = (h - 240) / 60, g = 0, b = (360 - h) / 60;
  }
  double s = hsl.saturation, l = hsl.lightness;
  return {ChannelOfHue(r, s, l), ChannelOfHue(g, s, l), ChannelOfHue(b, s, l)};
}

uint32_t RgbToArgb(const SRgb& rgb) {
  return Argb(RoundByte(rgb.red), RoundByte(rgb.green), RoundByte(rgb.blue));
}

// Row l runs from saturated at the top (floor 0, full 255) to grey 127 at the bottom. Each
// 32-column band spans 60° of hue, with one channel full (f), one rising (a) or falling (b) by 8
// per column, and one at the floor z.
void FillHueBitmap(CBmp32& bitmap) {
  bitmap.Resize(kHueColumns, kRows);
  for (int32_t j = 0; j < kRows; ++j) {
    uint32_t* row = bitmap.Row(j);
    int32_t l = j;
    for (int32_t i = 0; i < 32; ++i) {
      int32_t h = 8 * i;
      int32_t a = h * (127 - l) / 127 + l;
      int32_t f = (127 - l) * 255 / 127 + l;
      int32_t b = (255 - h) * (127 - l) / 127 + l;
      int32_t z = l;
      const uint32_t band[6] = {Argb(f, a, z), Argb(b, f, z), Argb(z, f, a),
                                Argb(z, b, f), Argb(a, z, f), Argb(f, z, b)};
      // Band k fills columns 32k to 32k + 31, so column x shows a hue of about x·360/192, as
      // PickHue reads it.
      for (int32_t k = 0; k < 6; ++k) row[32 * k + i] = band[k];
    }
  }
}

// The top half runs from black toward the colour and the bottom half (w from 1 to 253) toward
// white, so row y matches lightness y/height.
void FillLightnessBitmap(CBmp32& bitmap, uint32_t rgb) {
  bitmap.Resize(1, kRows);
  int32_t r = Byte(rgb, 16), g = Byte(rgb, 8), b = Byte(rgb, 0);
  for (int32_t j = 0; j < kRows / 2; ++j) {
    int32_t v = 2 * j;
    bitmap.Row(j)[0] = Argb(r * v / 127, g * v / 127, b * v / 127);
  }
  for (int32_t j = kRows / 2; j < kRows; ++j) {
    int32_t w = 4 * j - 255;
    bitmap.Row(j)[0] =
        Argb(r * (255 - w) / 255 + w, g * (255 - w) / 255 + w, b * (255 - w) / 255 + w);
  }
}

// UpdateColor needs Swatch and the value buttons, and UpdateLightnessBar needs LightnessBar, hence
// this order. ShowModal blocks here, and *colour changes only on OK.
CColorPickerForm::CColorPickerForm(CWindow* owner, uint32_t* colour)
    : CForm(LangStr(kCaption), fbCloseAndOK, owner) {
  TopGap = kPageGap;
  Font = std::make_unique<CFontDesc>("Arial", 8, kFontBold);
  SetPage(new CPage(this, PlacePage));
  HueBitmap = std::make_unique<CBmp32>(0, 0, false);
  FillHueBitmap(*HueBitmap);
  LightnessBitmap = std::make_unique<CBmp32>(0, 0, false);
  Swatch = new CPanel(this);
  SetColor(*colour);
  HueField = MakeBitmapPanel(HueBitmap.get());
  HueField->OnMouseDown = HueDown;
  HueField->OnMouseMove = HueMove;
  HueField->OnMouseUp = InvalidateSender;
  HueField->OnPaint = PaintHueMarker;
  LightnessBar = MakeBitmapPanel(LightnessBitmap.get());
  LightnessBar->OnMouseDown = LightnessDown;
  LightnessBar->OnMouseMove = LightnessMove;
  LightnessBar->OnMouseUp = InvalidateSender;
  LightnessBar->OnPaint = PaintLightnessMarker;
  MakeValueRow();
  MakePresets();
  UpdateColor();
  UpdateLightnessBar();
  if (ShowModal() == mrOK) *colour = ColorToARGB(Swatch->Color);
}

// The panels leave the page as they go, before the form deletes the page.
CColorPickerForm::~CColorPickerForm() = default;

void CColorPickerForm::MakeValueRow() {
  RedLabel = new CLabel(this, "R", Font.get());
  GreenLabel = new CLabel(this, "G", Font.get());
  BlueLabel = new CLabel(this, "B", Font.get());
  // The captions are placeholders that UpdateColor replaces.
  RedButton = new CButton(this, "255", Font.get());
  GreenButton = new CButton(this, "255", Font.get());
  BlueButton = new CButton(this, "255", Font.get());
  for (CButton* button : {RedButton, GreenButton, BlueButton}) button->OnClick = ValueClick;
}

void CColorPickerForm::MakePresets() {
  // 6 greys, 6 pastels and 24 hue levels fill page 1's 6×6 grid.
  for (int32_t i = 0; i < 36; ++i) {
    auto preset = std::make_unique<CPanel>(nullptr);
    preset->Color = PresetColor(i);
    preset->OnClick = PresetClick;
    Presets.Adopt(std::move(preset));
  }
}

void CColorPickerForm::Layout(int32_t orientation) {
  CForm::Layout(orientation);
  // From the page's right edge: in landscape the form's buttons stand beside it.
  int32_t x0 = Page->GetWidth() - 42, y = kValueRowTop, h = kValueRowHeight;
  BlueButton->Place(this, x0, y, 40, h);
  BlueLabel->Place(this, x0 - 12, y, 10, h);
  GreenButton->Place(this, x0 - 56, y, 40, h);
  GreenLabel->Place(this, x0 - 68, y, 10, h);
  RedButton->Place(this, x0 - 112, y, 40, h);
  RedLabel->Place(this, x0 - 124, y, 10, h);
  Swatch->Place(this, 2, y, x0 - 130, h);
  Page->SetPageCount(2);
}

// Sets only the HSL state; the callers follow with UpdateColor.
void CColorPickerForm::SetColor(uint32_t rgb) {
  SHsl hsl = RgbToHsl(rgb);
  Hue = hsl.hue;
  Saturation = hsl.saturation;
  Lightness = hsl.lightness;
}

void CColorPickerForm::UpdateColor() {
  SRgb rgb = HslToRgb({Hue, Saturation, Lightness});
  Red = rgb.red;
  Green = rgb.green;
  Blue = rgb.blue;
  int32_t r = RoundByte(Red), g = RoundByte(Green), b = RoundByte(Blue);
  Swatch->Color = RGB(r, g, b);
  Swatch->Invalidate();
  RedButton->SetCaption(IntToStr(r));
  GreenButton->SetCaption(IntToStr(g));
  BlueButton->SetCaption(IntToStr(b));
}

// The bar is built from the colour at lightness 0.5, so it depends only on hue and saturation, and
// PickLightness does not refill it.
void CColorPickerForm::UpdateLightnessBar() {
  FillLightnessBitmap(*LightnessBitmap, RgbToArgb(HslToRgb({Hue, Saturation, 0.5})));
  LightnessBar->SetBitmap(LightnessBitmap.get());
}

void CColorPickerForm::ShowColor(uint32_t rgb) {
  SetColor(rgb);
  UpdateColor();
  UpdateLightnessBar();
  HueField->Invalidate();
}

// Any button other than red or green edits blue. The typed value is masked to its low byte, so 300
// becomes 44 and −1 becomes 255.
void CColorPickerForm::EditComponent(CButton* button) {
  const SLangText& title = button == RedButton     ? kRedTitle
                           : button == GreenButton ? kGreenTitle
                                                   : kBlueTitle;
  int32_t r = RoundByte(Red), g = RoundByte(Green), b = RoundByte(Blue);
  int32_t& component = button == RedButton ? r : button == GreenButton ? g : b;
  component = InputInteger(component, LangStr(title), this) & 0xFF;
  ShowColor(Argb(r, g, b));
}

void CColorPickerForm::PlacePage(CControl* owner, CControl* page, int32_t number) {
  auto* form = static_cast<CColorPickerForm*>(owner);
  // Emptying the page first lets the shared panels be placed again on each layout.
  page->RemoveAllControls();
  int32_t w = page->GetWidth(), h = page->GetHeight();
  if (number == 1) {
    // Seven 2-pixel gaps frame six cells: with w = 200 each cell is 31 wide, and column 5 starts
    // at 167 and ends 2 pixels from the edge.
    int32_t cellWidth = (w - 14) / 6, cellHeight = (h - 14) / 6;
    for (int32_t i = 0; i < form->Presets.GetCount(); ++i)
      form->Presets[i]->Place(page, (cellWidth + 2) * (i % 6) + 2, (cellHeight + 2) * (i / 6) + 2,
                              cellWidth, cellHeight);
  } else if (number == 2) {
    form->HueField->Place(page, 2, 2, w - 36, h - 4);
    form->LightnessBar->Place(page, w - 32, 2, 30, h - 4);
  }
}

// clamp is false on mouse down, inside the field, and true during drags, which may leave it. On a
// 192-wide field, x = 96 gives hue 180; y = 0 gives full saturation.
void CColorPickerForm::PickHue(CControl* field, int32_t x, int32_t y, bool clamp) {
  Hue = x * 360.0 / field->GetWidth();
  Saturation = 1 - double(y) / field->GetHeight();
  if (clamp) {
    Hue = Clamp(Hue, 0, 360);
    Saturation = Clamp(Saturation, 0, 1);
  }
  UpdateColor();
  UpdateLightnessBar();
  field->Invalidate();
}

void CColorPickerForm::PickLightness(CControl* bar, int32_t y, bool clamp) {
  // Row 0 is black, matching FillLightnessBitmap; the hue marker ignores lightness, so only the
  // bar repaints.
  Lightness = double(y) / bar->GetHeight();
  if (clamp) Lightness = Clamp(Lightness, 0, 1);
  UpdateColor();
  bar->Invalidate();
}

void CColorPickerForm::HueDown(CControl* owner, CControl* sender, int32_t x, int32_t y) {
  static_cast<CColorPickerForm*>(owner)->PickHue(sender, x, y, false);
}

void CColorPickerForm::HueMove(CControl* owner, CControl* sender, int32_t x, int32_t y) {
  if (sender->IsPressed()) static_cast<CColorPickerForm*>(owner)->PickHue(sender, x, y, true);
}

void CColorPickerForm::LightnessDown(CControl* owner, CControl* sender, int32_t, int32_t y) {
  static_cast<CColorPickerForm*>(owner)->PickLightness(sender, y, false);
}

void CColorPickerForm::LightnessMove(CControl* owner, CControl* sender, int32_t, int32_t y) {
  if (sender->IsPressed()) static_cast<CColorPickerForm*>(owner)->PickLightness(sender, y, true);
}

// Markers are hidden while a panel is pressed; this repaint on mouse up brings them back.
void CColorPickerForm::InvalidateSender(CControl*, CControl* sender, int32_t, int32_t) {
  sender->Invalidate();
}

void CColorPickerForm::PaintHueMarker(CControl* owner, CControl* sender, CBmp* canvas) {
  if (sender->IsPressed()) return;
  auto* form = static_cast<CColorPickerForm*>(owner);
  // Scaling by width − 1 puts hue 360 on the last column; the cross spans 7 pixels centred on (x,
  // y).
  auto x = int32_t(RoundToInt64(form->Hue / 360 * (sender->GetWidth() - 1)));
  auto y = int32_t(RoundToInt64((1 - form->Saturation) * (sender->GetHeight() - 1)));
  HDC dc = canvas->GetDC();
  HPEN pen = CreatePen(PS_SOLID, 1, 0x000000);
  HGDIOBJ old = SelectObject(dc, pen);
  DrawHLine(dc, x - 3, y, 7, 1);
  DrawVLine(dc, x, y - 3, 7, 1);
  // The old pen is reselected before DeleteObject, because GDI must not delete an object still
  // selected into a DC.
  SelectObject(dc, old);
  DeleteObject(pen);
}

void CColorPickerForm::PaintLightnessMarker(CControl* owner, CControl* sender, CBmp* canvas) {
  if (sender->IsPressed()) return;
  auto* form = static_cast<CColorPickerForm*>(owner);
  auto y = int32_t(RoundToInt64((sender->GetHeight() - 1) * form->Lightness));
  HDC dc = canvas->GetDC();
  HPEN pen = CreatePen(PS_SOLID, 1, 0xFFFFFF);
  HGDIOBJ old = SelectObject(dc, pen);
  // XOR with white inverts the pixels under the line, so the marker shows on any shade.
  int oldMode = SetROP2(dc, R2_XORPEN);
  DrawHLine(dc, 1, y, 28, 1);
  SetROP2(dc, oldMode);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// Presets hold COLORREFs; ColorToARGB converts them for ShowColor, whose RgbToHsl reads red from
// bits 16 to 23.
void CColorPickerForm::PresetClick(CControl* owner, CControl* sender, int32_t, int32_t) {
  static_cast<CColorPickerForm*>(owner)->ShowColor(
      ColorToARGB(static_cast<CPanel*>(sender)->Color));
}

void CColorPickerForm::ValueClick(CControl* owner, CControl* sender, int32_t, int32_t) {
  static_cast<CColorPickerForm*>(owner)->EditComponent(static_cast<CButton*>(sender));
}
