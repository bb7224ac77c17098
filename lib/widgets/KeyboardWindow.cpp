/*
 * Builds the on-screen keyboard's keys and handles their presses. The constructor makes every key
 * once, without a parent. Layout then detaches all keys from KeyPanel and places only the set that
 * Mode chooses, using tables of member pointers to reach each key. All character keys share one
 * handler, which types the first character of the pressed key's current caption into Target, so
 * Shift and Caps Lock work by changing captions through SetShiftState. Shift lasts for one
 * character and Caps Lock stays on; either Enter half ends with mrOK, as OK does.
 */
#include "lib/widgets/KeyboardWindow.h"

#include <initializer_list>
#include <iterator>
#include <memory>

#include "lib/foundation/display/FontDesc.h"
#include "lib/foundation/format/FormatSettings.h"
#include "lib/widgets/Button.h"
#include "lib/widgets/DefaultColors.h"
#include "lib/widgets/Edit.h"
#include "lib/widgets/ImageFolder.h"
#include "lib/widgets/ScreenMetrics.h"
#include "lib/widgets/ToolkitTexts.h"

namespace {

// The full layout is six rows of 24 pixels (6 x 24 = 144) and 240 pixels wide. The numeric pad is
// 3 columns of 80 by 4 rows of 36, which fills the same 240 x 144 panel.
constexpr int32_t kPanelWidth = 240;
constexpr int32_t kPanelHeight = 144;
constexpr int32_t kFullKeyHeight = 24;
constexpr int32_t kFullKeyWidth = 24;
constexpr int32_t kPadKeyWidth = 80;
constexpr int32_t kPadKeyHeight = 36;
// The character code that the edit takes as backspace.
constexpr char kBackspaceCode = 1;

using TKeyField = CButton* CKeyboardWindow::*;

// A character key: its field and its captions without and with shift. The
// decimal key is not listed: its caption comes from the user's locale.
struct SCharKey {
  // The CButton* member that holds this key, so that one table can create, caption and place the
  // keys of any instance.
  TKeyField field;
  char lower;
  char upper;
};

// In the order of Keys.
const SCharKey kCharKeys[] = {
    {&CKeyboardWindow::KeyA, 'a', 'A'},
    {&CKeyboardWindow::KeyB, 'b', 'B'},
    {&CKeyboardWindow::KeyC, 'c', 'C'},
    {&CKeyboardWindow::KeyD, 'd', 'D'},
    {&CKeyboardWindow::KeyE, 'e', 'E'},
    {&CKeyboardWindow::KeyF, 'f', 'F'},
    {&CKeyboardWindow::KeyG, 'g', 'G'},
    {&CKeyboardWindow::KeyH, 'h', 'H'},
    {&CKeyboardWindow::KeyI, 'i', 'I'},
    {&CKeyboardWindow::KeyJ, 'j', 'J'},
    {&CKeyboardWindow::KeyK, 'k', 'K'},
    {&CKeyboardWindow::KeyL, 'l', 'L'},
    {&CKeyboardWindow::KeyM, 'm', 'M'},
    {&CKeyboardWindow::KeyN, 'n', 'N'},
    {&CKeyboardWindow::KeyO, 'o', 'O'},
    {&CKeyboardWindow::KeyP, 'p', 'P'},
    {&CKeyboardWindow::KeyQ, 'q', 'Q'},
    {&CKeyboardWindow::KeyR, 'r', 'R'},
    {&CKeyboardWindow::KeyS, 's', 'S'},
    {&CKeyboardWindow::KeyT, 't', 'T'},
    {&CKeyboardWindow::KeyU, 'u', 'U'},
    {&CKeyboardWindow::KeyV, 'v', 'V'},
    {&CKeyboardWindow::KeyW, 'w', 'W'},
    {&CKeyboardWindow::KeyX, 'x', 'X'},
    {&CKeyboardWindow::KeyY, 'y', 'Y'},
    {&CKeyboardWindow::KeyZ, 'z', 'Z'},
    {&CKeyboardWindow::Key0, '0', ')'},
    {&CKeyboardWindow::Key1, '1', '!'},
    {&CKeyboardWindow::Key2, '2', '@'},
    {&CKeyboardWindow::Key3, '3', '#'},
    {&CKeyboardWindow::Key4, '4', '$'},
    {&CKeyboardWindow::Key5, '5', '%'},
    {&CKeyboardWindow::Key6, '6', '^'},
    {&CKeyboardWindow::Key7, '7', '&'},
    {&CKeyboardWindow::Key8, '8', '*'},
    {&CKeyboardWindow::Key9, '9', '('},
    {&CKeyboardWindow::SpaceKey, ' ', ' '},
    {&CKeyboardWindow::KeyComma, ',', '<'},
    {&CKeyboardWindow::KeyPeriod, '.', '>'},
    {&CKeyboardWindow::KeySlash, '/', '?'},
    {&CKeyboardWindow::KeyMinus, '-', '_'},
    {&CKeyboardWindow::KeyEquals, '=', '+'},
    {&CKeyboardWindow::KeySemicolon, ';', ':'},
    {&CKeyboardWindow::KeyQuote, '\'', '"'},
    {&CKeyboardWindow::KeyBackquote, '`', '~'},
    {&CKeyboardWindow::KeyLeftBracket, '[', '{'},
    {&CKeyboardWindow::KeyRightBracket, ']', '}'},
    {&CKeyboardWindow::KeyBackslash, '\\', '|'},
};

// A key placed by field: (left, top, width, height) inside the key panel.
struct SKeyPlace {
  TKeyField field;
  int32_t left, top, width, height;
};

// The full keyboard's keys that are not in a run of equal keys, row by row.
const SKeyPlace kFullKeyPlaces[] = {
    {&CKeyboardWindow::TabKey, 0, 0, 38, kFullKeyHeight},
    {&CKeyboardWindow::CapsKey, 38, 0, 38, kFullKeyHeight},
    {&CKeyboardWindow::KeyBackslash, 76, 0, 24, kFullKeyHeight},
    {&CKeyboardWindow::KeySemicolon, 100, 0, 24, kFullKeyHeight},
    {&CKeyboardWindow::KeyQuote, 124, 0, 24, kFullKeyHeight},
    {&CKeyboardWindow::KeyMinus, 148, 0, 24, kFullKeyHeight},
    {&CKeyboardWindow::KeyEquals, 172, 0, 24, kFullKeyHeight},
    {&CKeyboardWindow::BackspaceKey, 196, 0, 44, kFullKeyHeight},
    {&CKeyboardWindow::EnterKeyTop, 221, 72, 19, kFullKeyHeight},
    {&CKeyboardWindow::EnterKeyBottom, 202, 96, 38, kFullKeyHeight},
    {&CKeyboardWindow::ShiftKey, 0, 120, 50, kFullKeyHeight},
    {&CKeyboardWindow::KeyBackquote, 50, 120, 24, kFullKeyHeight},
    {&CKeyboardWindow::SpaceKey, 74, 120, 70, kFullKeyHeight},
    {&CKeyboardWindow::KeyLeftBracket, 144, 120, 24, kFullKeyHeight},
    {&CKeyboardWindow::KeyRightBracket, 168, 120, 24, kFullKeyHeight},
    {&CKeyboardWindow::KeyComma, 192, 120, 24, kFullKeyHeight},
    {&CKeyboardWindow::KeyPeriod, 216, 120, 24, kFullKeyHeight},
};

// A run of character keys of equal width on one row, left to right.
struct SKeyRun {
  // The lower-case captions are looked up in kCharKeys by FieldOf, so each character needs an
  // entry there.
  const char* keys;
  int32_t left, top;
};

// Each run steps kFullKeyWidth per character: "zxcvbnm/" starts at 10 on row 96 and ends at 10 + 8
// x 24 = 202, where the lower Enter half begins and runs 38 wide to 240. Each row, with its
// kFullKeyPlaces entries, fills the 240-pixel panel.
const SKeyRun kFullKeyRuns[] = {
    {"1234567890", 0, 24},
    {"qwertyuiop", 0, 48},
    {"asdfghjkl", 5, 72},
    {"zxcvbnm/", 10, 96},
};

// Finds the key whose unshifted caption is lower, or returns null when no entry matches.
TKeyField FieldOf(char lower) {
  for (const SCharKey& key : kCharKeys)
    if (key.lower == lower) return key.field;
  return nullptr;
}

// Invalidate is needed for the new face colour to be painted.
void SetKeyColor(CButton* key, uint32_t colour) {
  key->Color = colour;
  key->Invalidate();
}

// Shift and Caps Lock show the active colour while their bit is set.
uint32_t LockColor(bool on) { return on ? DefaultActiveColor : DefaultFaceColor; }

// Every key acts when the pointer goes down on it (OnMouseDown), not on a click, and draws a frame
// while up.
void MakeKey(CButton* key, TPointHandler handler) {
  key->SetTransparent(true);
  key->OnMouseDown = handler;
  key->SetFrameWhenUp(true);
}

}  // namespace

// Keys and SpecialKeys own every key, while OK, Cancel and KeyPanel are children of the window.
// The keys get no parent here, because Layout attaches the current set to KeyPanel. Tab gets a
// null handler, so pressing it types nothing.
CKeyboardWindow::CKeyboardWindow(const CStr& caption, CWindow* owner, int32_t mode)
    : CWindow(caption, owner),
      Keys(true),
      Mode(mode),
      SmallFont(std::make_unique<CFontDesc>("Arial", 9, kFontBold)),
      KeyFont(std::make_unique<CFontDesc>("Arial", 10, kFontBold)) {
  OkButton = new CButton(this, LangStr(kTextOK), KeyFont.get());
  OkButton->OnClick = OkClick;
  CancelButton = new CButton(this, LangStr(kTextCancel), KeyFont.get());
  CancelButton->OnClick = CancelClick;
  KeyPanel = new CControl(this);
  KeyPanel->SetTransparent(true);
  CreateCharacterKeys();
  ShiftKey = CreateSpecialKey(ShiftKeyDown, "btn_keyboard_shift.bmp");
  CapsKey = CreateSpecialKey(CapsKeyDown, nullptr);
  CapsKey->SetCaption("CAP");
  TabKey = CreateSpecialKey(nullptr, "btn_keyboard_tab.bmp");
  BackspaceKey = CreateSpecialKey(BackspaceKeyDown, "btn_keyboard_backspace.bmp");
  EnterKeyTop = CreateSpecialKey(EnterTopDown, "btn_keyboard_enter_01.bmp");
  EnterKeyBottom = CreateSpecialKey(EnterBottomDown, "btn_keyboard_enter_02.bmp");
}

CKeyboardWindow::~CKeyboardWindow() {
  // The keys are detached here and freed by their lists.
  KeyPanel->RemoveAllControls();
}

void CKeyboardWindow::CreateCharacterKeys() {
  // Keys owns them: room for the character keys and the decimal key first,
  // so that no key is made without an owner.
  Keys.Reserve(static_cast<int32_t>(std::size(kCharKeys)) + 1);
  for (const SCharKey& key : kCharKeys) {
    // Captions start unshifted, which matches a ShiftState of 0.
    auto* button = new CButton(nullptr, CStr(key.lower), KeyFont.get());
    this->*key.field = button;
    Keys.Add(button);
  }
  // The decimal key's caption is the user's decimal separator. It has no entry in kCharKeys, so
  // SetShiftState never changes it.
  DecimalKey = new CButton(nullptr, CStr(UserFormatSettings().decimalSeparator), KeyFont.get());
  Keys.Add(DecimalKey);
  // The handler is set over all of Keys, so the decimal key types its separator through
  // CharacterKeyDown too.
  for (int32_t i = 0; i < Keys.GetCount(); ++i) MakeKey(Keys[i], CharacterKeyDown);
}

// The key is owned by SpecialKeys. Without an image file it shows only its caption, as Caps Lock
// does.
CButton* CKeyboardWindow::CreateSpecialKey(TPointHandler handler, const char* imageFile) {
  CButton* key = SpecialKeys.Adopt(std::make_unique<CButton>(nullptr, CStr(), KeyFont.get()));
  MakeKey(key, handler);
  if (imageFile) key->LoadImage(ImagePath(imageFile));
  return key;
}

bool CKeyboardWindow::AcceptChar(char) { return true; }

void CKeyboardWindow::SetShiftState(uint8_t flags) {
  ShiftState = flags;
  // Upper case is Shift XOR Caps Lock: with both on, the keys show 'a' and '1' again.
  bool upper = bool(flags & kShiftOn) != bool(flags & kCapsLockOn);
  for (const SCharKey& key : kCharKeys)
    (this->*key.field)->SetCaption(CStr(upper ? key.upper : key.lower));
}

void CKeyboardWindow::Layout(int32_t orientation) {
  SIZE screen = ToolkitScreenSize();
  SetBounds(0, 0, screen.cx, screen.cy);
  // Every key is detached first, so keys of the other set, or from an earlier layout, do not stay
  // on the panel.
  KeyPanel->RemoveAllControls();
  // The panel is centred horizontally against the bottom edge: on a 480-wide screen its left is
  // (480 - 240) / 2 = 120.
  KeyPanel->SetBounds((Width - kPanelWidth) / 2, Height - kPanelHeight, kPanelWidth, kPanelHeight);
  if (Mode == kKeyboardFull) PlaceFullKeyboard();
  if (Mode == kKeyboardNumeric) PlaceNumericKeypad();
  CWindow::Layout(orientation);
}

void CKeyboardWindow::PlaceFullKeyboard() {
  auto place = [this](const SKeyPlace& p) {
    (this->*p.field)->Place(KeyPanel, p.left, p.top, p.width, p.height);
  };
  // Row by row: the row's run of equal keys first, then its other keys.
  for (int32_t top = 0; top < kPanelHeight; top += kFullKeyHeight) {
    // Rows are visited at tops 0, 24, ..., 120. A run matches only the row at its own top, so each
    // run is placed once.
    for (const SKeyRun& run : kFullKeyRuns) {
      if (run.top != top) continue;
      int32_t left = run.left;
      for (const char* c = run.keys; *c; ++c, left += kFullKeyWidth)
        place({FieldOf(*c), left, top, kFullKeyWidth, kFullKeyHeight});
    }
    for (const SKeyPlace& p : kFullKeyPlaces)
      if (p.top == top) place(p);
  }
}

void CKeyboardWindow::PlaceNumericKeypad() {
  CButton* pad[] = {Key7, Key8, Key9, Key4, Key5,       Key6,
                    Key1, Key2, Key3, Key0, DecimalKey, BackspaceKey};
  // Key i goes to column i % 3 and row i / 3. The decimal key (i = 10) lands at (80, 108) and
  // Backspace (i = 11) at (160, 108), giving rows 7 8 9, 4 5 6, 1 2 3, then 0, the separator and
  // Backspace.
  for (int32_t i = 0; i < 12; ++i)
    pad[i]->Place(KeyPanel, (i % 3) * kPadKeyWidth, (i / 3) * kPadKeyHeight, kPadKeyWidth,
                  kPadKeyHeight);
}

void CKeyboardWindow::PressWithoutHandler(CButton* half) {
  TPointHandler handler = half->OnMouseDown;
  // The handler is cleared while this half is pressed. Left in place, it would press the calling
  // half again, and the two Enter handlers would call each other without end.
  half->OnMouseDown = nullptr;
  half->MouseDown(0, 0);
  half->OnMouseDown = handler;
}

void CKeyboardWindow::CharacterKeyDown(CControl* owner, CControl* sender, int32_t, int32_t) {
  auto* keyboard = static_cast<CKeyboardWindow*>(owner);
  // The character comes from the caption, so it follows the shift state and, for the decimal key,
  // the locale.
  char ch = static_cast<CButton*>(sender)->Caption.c_str()[0];
  // A key that is rejected, or pressed with no Target, types nothing and leaves a pending Shift
  // on.
  if (!keyboard->Target || !keyboard->AcceptChar(ch)) return;
  keyboard->Target->InputChar(ch);
  // Shift lasts for one typed character: it is cleared and its key goes back to the face colour,
  // while Caps Lock stays on.
  if (keyboard->ShiftState & kShiftOn) {
    keyboard->SetShiftState(keyboard->ShiftState & ~kShiftOn);
    SetKeyColor(keyboard->ShiftKey, DefaultFaceColor);
  }
}

// Pressing Shift again before typing cancels it.
void CKeyboardWindow::ShiftKeyDown(CControl* owner, CControl*, int32_t, int32_t) {
  auto* keyboard = static_cast<CKeyboardWindow*>(owner);
  keyboard->SetShiftState(keyboard->ShiftState ^ kShiftOn);
  SetKeyColor(keyboard->ShiftKey, LockColor(keyboard->ShiftState & kShiftOn));
}

void CKeyboardWindow::CapsKeyDown(CControl* owner, CControl*, int32_t, int32_t) {
  auto* keyboard = static_cast<CKeyboardWindow*>(owner);
  keyboard->SetShiftState(keyboard->ShiftState ^ kCapsLockOn);
  SetKeyColor(keyboard->CapsKey, LockColor(keyboard->ShiftState & kCapsLockOn));
}

void CKeyboardWindow::BackspaceKeyDown(CControl* owner, CControl*, int32_t, int32_t) {
  auto* keyboard = static_cast<CKeyboardWindow*>(owner);
  // Backspace reaches the edit as kBackspaceCode, through the same InputChar path as characters.
  if (keyboard->Target) keyboard->Target->InputChar(kBackspaceCode);
}

// Either Enter half shows both halves pressed, so the two look like one key, then sets mrOK as the
// OK button does.
void CKeyboardWindow::EnterTopDown(CControl* owner, CControl*, int32_t, int32_t) {
  auto* keyboard = static_cast<CKeyboardWindow*>(owner);
  PressWithoutHandler(keyboard->EnterKeyBottom);
  keyboard->ModalResult = mrOK;
}

void CKeyboardWindow::EnterBottomDown(CControl* owner, CControl*, int32_t, int32_t) {
  auto* keyboard = static_cast<CKeyboardWindow*>(owner);
  PressWithoutHandler(keyboard->EnterKeyTop);
  keyboard->ModalResult = mrOK;
}

// OK and Cancel are children of the window, so owner is the keyboard window itself; both only set
// its ModalResult.
void CKeyboardWindow::OkClick(CControl* owner, CControl*, int32_t, int32_t) {
  static_cast<CWindow*>(owner)->ModalResult = mrOK;
}

void CKeyboardWindow::CancelClick(CControl* owner, CControl*, int32_t, int32_t) {
  static_cast<CWindow*>(owner)->ModalResult = mrCancel;
}
