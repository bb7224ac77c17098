/*
 * Each CWindow is a hidden popup of one registered class, tied to its object through
 * GWLP_USERDATA. ToolkitWindowProc routes its messages to WindowProc, which turns presses,
 * releases, moves, keys and paints into calls on the control under the pointer, the captured
 * control or the focused one. ShowModal shows the window, disables the owner and pumps messages
 * until ModalResult is set, a close is requested or the message loop ends. An exception from a
 * handler is caught in the window procedure, parked in g_PendingError and rethrown by the
 * innermost modal loop after the message returns.
 */
#include "lib/widgets/Window.h"

#include <stdexcept>
#include <vector>

#include "lib/bitmap/Bmp32.h"
#include "lib/foundation/app/Application.h"
#include "lib/foundation/display/FontDesc.h"
#include "lib/foundation/time/Stopwatch.h"
#include "lib/widgets/DefaultColors.h"
#include "lib/widgets/DrawHelpers.h"
#include "lib/widgets/InputState.h"
#include "lib/widgets/Label.h"
#include "lib/widgets/ScreenBuffer.h"
#include "lib/widgets/ScreenMetrics.h"

namespace {

const char kClassName[] = "CWindows";
constexpr int32_t kCaptionHeight = 17;

// Modal loops running on this thread, and the first error a handler raised
// inside one of them, which the innermost loop picks up.
int32_t g_ModalDepth = 0;
std::exception_ptr g_PendingError;

// The class is registered once per module; CS_DBLCLKS makes the system send WM_LBUTTONDBLCLK for a
// second quick press.
void RegisterWindowClass(HINSTANCE module) {
  WNDCLASSA info;
  if (GetClassInfoA(module, kClassName, &info)) return;
  WNDCLASSA wc = {};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = ToolkitWindowProc;
  wc.hInstance = module;
  wc.lpszClassName = kClassName;
  RegisterClassA(&wc);
}

struct SMessageHandler {
  UINT Message;
  TWindowMessageHandler Handler;
};

// A function-local static exists from its first use, whatever the order of static initialisation.
std::vector<SMessageHandler>& MessageHandlers() {
  static std::vector<SMessageHandler> handlers;
  return handlers;
}

TWindowMessageHandler MessageHandlerFor(UINT message) {
  for (const SMessageHandler& entry : MessageHandlers())
    if (entry.Message == message) return entry.Handler;
  return nullptr;
}

// The function of a window's show or hide callback pair, null when unset.
auto WindowEvent(const SCallback& callback) {
  return reinterpret_cast<void (*)(void*, CWindow*)>(callback.Function);
}

// The cast sign-extends, so a position left of or above the window stays negative: a low word of
// 0xFFFF gives -1.
int32_t LowWordX(LPARAM lParam) { return static_cast<int16_t>(LOWORD(lParam)); }
int32_t HighWordY(LPARAM lParam) { return static_cast<int16_t>(HIWORD(lParam)); }

}  // namespace

void SetWindowMessageHandler(UINT message, TWindowMessageHandler handler) {
  for (SMessageHandler& entry : MessageHandlers())
    if (entry.Message == message) {
      entry.Handler = handler;
      return;
    }
  MessageHandlers().push_back({message, handler});
}

LRESULT CALLBACK ToolkitWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  // Until the pointer is stored after creation, and once the destructor clears it, messages go to
  // DefWindowProcA.
  auto* window = reinterpret_cast<CWindow*>(GetWindowLongPtrA(handle, GWLP_USERDATA));
  if (!window) return DefWindowProcA(handle, message, wParam, lParam);
  try {
    return window->WindowProc(message, wParam, lParam);
  } catch (...) {
    // Inside a modal loop the loop ends and its caller gets the error; outside
    // one nothing can take it.
    if (g_ModalDepth > 0 && !g_PendingError) g_PendingError = std::current_exception();
    return 0;
  }
}

CWindow::CWindow(const CStr& caption, CWindow* owner)
    : CControl(nullptr),
      Owner(owner),
      Caption(caption),
      Color(DefaultBackColor),
      LineColor(DefaultBorderColor) {
  SIZE screen = ToolkitScreenSize();
  Width = screen.cx;
  Height = screen.cy;
  Visible = false;
  Font = std::make_unique<CFontDesc>("Arial", 9, 1);
  CaptionLabel = new CLabel(this, caption, Font.get());
  CaptionLabel->TextColor = CaptionTextColor;
  CaptionLabel->Color = CaptionBarColor;
  CaptionLabel->OnMouseMove = DragCaption;
  CaptionLabel->SetBounds(0, 0, Width, kCaptionHeight);
  // The system window comes last: nothing after it can fail, so it never
  // outlives a window that could not be made. A derived window whose making
  // fails later destroys it in this class's destructor.
  HINSTANCE module = GetModuleHandleA(nullptr);
  RegisterWindowClass(module);
  Handle = CreateWindowExA(0, kClassName, caption.c_str(), WS_POPUP, Left, Top, Width, Height,
                           owner ? owner->Handle : nullptr, nullptr, module, nullptr);
  // If creation fails, Handle stays null and SetVisible does nothing.
  if (Handle) SetWindowLongPtrA(Handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

CWindow::~CWindow() {
  FocusedControl = nullptr;
  ForgetInputState(this);
  if (Handle) {
    // Clearing the pointer first sends the messages of DestroyWindow to DefWindowProcA, not to an
    // object being destroyed.
    SetWindowLongPtrA(Handle, GWLP_USERDATA, 0);
    DestroyWindow(Handle);
  }
  // The children go before the font that the caption label uses.
  for (int32_t i = Controls.GetCount() - 1; i >= 0; --i) delete Controls[i];
  CaptionLabel = nullptr;
}

void CWindow::Paint(CBmp* canvas, const RECT&) {
  HDC dc = canvas->GetDC();
  HPEN pen = CreatePen(PS_SOLID, 1, LineColor);
  HBRUSH brush = CreateSolidBrush(Color);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  // A full-screen window is only filled; otherwise DrawFrame draws with the selected pen and
  // brush.
  if (FullScreen) {
    RECT all = {0, 0, Width, Height};
    FillRect(dc, &all, brush);
  } else {
    DrawFrame(dc, 0, 0, Width, Height, 1);
  }
  if (CaptionLabel && CaptionLabel->Visible) DrawHLine(dc, 0, kCaptionHeight, Width, 1);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

void CWindow::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  // An unchanged rectangle skips MoveWindow and the caption update.
  if (left == Left && top == Top && width == Width && height == Height) return;
  Left = left;
  Top = top;
  Width = width;
  Height = height;
  MoveWindow(Handle, left, top, width, height, TRUE);
  SIZE screen = ToolkitScreenSize();
  FullScreen = left == 0 && top == 0 && width == screen.cx && height == screen.cy;
  if (FullScreen)
    CaptionLabel->SetBounds(0, 0, width, kCaptionHeight);
  else
    CaptionLabel->SetBounds(1, 1, width - 2, kCaptionHeight - 1);
}

void CWindow::SetVisible(bool visible) {
  if (bool(Visible) == visible || !Handle) return;
  if (visible) {
    Visible = true;
    // A result left from an earlier modal run would otherwise end the next loop at once.
    ModalResult = mrNone;
    try {
      // Layout comes before ShowWindow, so the first paint sees the final positions.
      Layout(ToolkitScreenOrientation());
      ShowWindow(Handle, SW_SHOW);
      DoShow();
    } catch (...) {
      // A show that failed leaves the window hidden, as it was.
      Visible = false;
      ShowWindow(Handle, SW_HIDE);
      throw;
    }
  } else {
    Visible = false;
    // The OnHide handler may delete the window; nothing is touched after that.
    CControlWatch self(this);
    DoHide();
    if (!self.Alive()) return;
    ShowWindow(Handle, SW_HIDE);
    if (g_CapturedControl && g_CapturedControl->IsWithin(this)) SetCaptured(nullptr);
  }
}

void CWindow::DoHide() { RaiseLastEvent(WindowEvent(OnHide), OnHide.Context, this); }

void CWindow::DoShow() { RaiseLastEvent(WindowEvent(OnShow), OnShow.Context, this); }

void CWindow::Layout(int32_t) { CaptionLabel->SetMargin(5); }

void CWindow::SetCaption(const CStr& text) {
  // An equal caption changes nothing.
  if (Caption.Compare(text) == 0) return;
  Caption = text;
  CaptionLabel->SetText(text);
  SetWindowTextA(Handle, text.c_str());
}

void CWindow::Show() {
  SetCaptured(nullptr);
  SetVisible(true);
}

void CWindow::Hide() {
  SetVisible(false);
  SetCaptured(nullptr);
}

void CWindow::SetFocus(CControl* control) {
  if (control == FocusedControl) return;
  CControlWatch self(this), next(control);
  // This is taken before the old control's Exit, so the check below catches only a control that
  // was in this window and left it.
  const bool inside = control && control->IsWithin(this);
  if (CControl* old = FocusedControl) {
    old->SetFocused(false);
    old->Exit();
    if (!self.Alive()) return;
  }
  // The Exit handlers may have deleted the new control or taken it out of
  // this window: then nothing gets the focus. Stored before Enter, so that a
  // handler that deletes or detaches the new control takes the focus away
  // with it.
  const bool gone = !next.Alive() || (inside && !control->IsWithin(this));
  FocusedControl = gone ? nullptr : control;
  if (!FocusedControl) return;
  control->SetFocused(true);
  control->Enter();
}

void CWindow::ForgetFocus(const CControl* subtree) {
  if (!FocusedControl || !FocusedControl->IsWithin(subtree)) return;
  CControl* lost = FocusedControl;
  FocusedControl = nullptr;
  lost->SetFocused(false);
}

LRESULT CWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The coordinates mean something only for mouse messages and the key only for key messages.
  int32_t x = LowWordX(lParam), y = HighWordY(lParam);
  auto key = static_cast<uint16_t>(wParam & 0xFFFF);
  switch (message) {
    case WM_DESTROY:
    case WM_SIZE:
    case WM_ACTIVATE:
    case WM_SETTINGCHANGE:
      // These are handled by returning 0, without default processing.
      return 0;
    case WM_CLOSE:
      // Close destroys nothing: the modal loop turns the flag into mrCancel.
      g_CloseRequested = true;
      return 0;
    case WM_PAINT:
      PaintMessage();
      return 0;
    case WM_KEYDOWN:
      // Key-downs queued while the last one was handled, such as auto-repeats, are dropped so they
      // do not pile up.
      PurgeKeyRepeats();
      KeyTarget()->KeyDown(key);
      return 0;
    case WM_KEYUP:
      KeyReleased(key);
      return 0;
    case WM_LBUTTONDOWN:
      ButtonDown(x, y);
      return 0;
    case WM_LBUTTONUP:
      ButtonUp(x, y);
      return 0;
    case WM_LBUTTONDBLCLK:
      DoubleClick(x, y);
      return 0;
    case WM_MOUSEMOVE:
      MouseMoveMessage(x, y);
      return 0;
    default:
      if (TWindowMessageHandler handler = MessageHandlerFor(message)) {
        handler(this, wParam, lParam);
        return 0;
      }
      return DefWindowProcA(Handle, message, wParam, lParam);
  }
}

void CWindow::KeyReleased(uint16_t key) {
  CControl* target = KeyTarget();
  CControlWatch watch(target);
  target->KeyPress(key);
  if (watch.Alive()) target->KeyUp(key);
}

void CWindow::PurgeKeyRepeats() {
  MSG msg;
  while (PeekMessageA(&msg, Handle, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) {
  }
}

CControl* CWindow::EnabledControlAt(int32_t x, int32_t y) {
  CControl* found = nullptr;
  ControlAt(x, y, found);
  // A hit on a disabled control gives null, not its parent.
  return found && found->Enabled ? found : nullptr;
}

void CWindow::ButtonDown(int32_t x, int32_t y) {
  CControl* control = EnabledControlAt(x, y);
  if (!control) return;
  POINT local = control->WindowToLocal({x, y});
  // Each step's handlers may delete or detach the control, or delete the
  // window with it.
  CControlWatch pressed(control);
  auto stillHere = [&] { return pressed.Alive() && control->IsWithin(this); };
  if (control->Focusable) SetFocus(control);
  if (!stillHere()) return;
  // No tap-and-hold recogniser on this platform: the answer is always "no
  // hold", so the handler's answer changes nothing.
  if (control->HoldGesture && !RaiseEvent(control, control->OnHoldQuery, this, control, x, y))
    return;
  if (!stillHere()) return;
  // g_ButtonReleases counts every WM_LBUTTONUP; comparing it after MouseDown shows whether a
  // release was dispatched in between.
  uint32_t releases = g_ButtonReleases;
  control->MouseDown(local.x, local.y);
  if (!stillHere()) return;
  if (g_ButtonReleases == releases)
    SetCaptured(control);
  else
    // A modal loop run by the handlers took the release: the press is over.
    control->MouseUp(local.x, local.y);
}

void CWindow::ButtonUp(int32_t x, int32_t y) {
  // Counted even with no capture, for the check in ButtonDown.
  ++g_ButtonReleases;
  CControl* control = g_CapturedControl;
  if (!control) return;
  POINT local = control->WindowToLocal({x, y});
  control->MouseUp(local.x, local.y);
  // The handlers may have deleted the control: its death clears the capture.
  if (g_CapturedControl == control && control->Contains(local.x, local.y)) {
    control->Click(local.x, local.y);
    // DoubleClick checks this pointer.
    if (g_CapturedControl == control) g_LastClickedControl = control;
  }
  SetCaptured(nullptr);
}

void CWindow::DoubleClick(int32_t x, int32_t y) {
  CControl* control = EnabledControlAt(x, y);
  if (!control) return;
  // The system sends the second quick press as a double click; a control that does not want one,
  // or was not the last clicked, gets it as a normal press.
  if (control->WantsDblClick && control == g_LastClickedControl) {
    POINT local = control->WindowToLocal({x, y});
    control->DblClick(local.x, local.y);
  } else {
    ButtonDown(x, y);
  }
}

void CWindow::MouseMoveMessage(int32_t x, int32_t y) {
  // The captured control gets moves even outside its bounds, in its own coordinates.
  CControl* control = g_CapturedControl;
  if (!control) control = EnabledControlAt(x, y);
  if (!control) return;
  POINT local = control->WindowToLocal({x, y});
  control->MouseMove(local.x, local.y);
}

void CWindow::PaintMessage() {
  PAINTSTRUCT ps;
  HDC windowDC = BeginPaint(Handle, &ps);
  // Painting goes into the shared back buffer, clipped to the invalid rectangle, and only that
  // rectangle is copied to the window.
  CBmp32* buffer = GetScreenBackBuffer();
  HDC dc = buffer->GetDC();
  RECT rect = ps.rcPaint;
  HRGN clip = CreateRectRgnIndirect(&rect);
  SelectClipRgn(dc, clip);
  DeleteObject(clip);
  g_PaintStopwatch.Start();
  try {
    PaintTree(buffer, rect, 0, 0);
  } catch (...) {
    g_PaintStopwatch.Stop();
    // PaintTree may leave the viewport origin moved; it is reset before the buffer is used again,
    // also on error, and EndPaint closes the paint before rethrowing.
    SetViewportOrgEx(dc, 0, 0, nullptr);
    EndPaint(Handle, &ps);
    throw;
  }
  g_PaintStopwatch.Stop();
  SetViewportOrgEx(dc, 0, 0, nullptr);
  buffer->DrawToDC(windowDC, rect.left, rect.top, rect.right, rect.bottom, rect.left, rect.top,
                   rect.right, rect.bottom);
  EndPaint(Handle, &ps);
}

void CWindow::DragCaption(CControl* owner, CControl* sender, int32_t x, int32_t y) {
  auto* window = static_cast<CWindow*>(owner);
  if (window->FullScreen || !sender->Pressed) return;
  // The window moves by the pointer's offset from the press point in the label: pressed at (50,8)
  // and moved to (60,10), it moves by (10,2).
  window->SetBounds(x - sender->DownPoint.x + window->Left, y - sender->DownPoint.y + window->Top,
                    window->Width, window->Height);
}

int32_t CWindow::ShowModal() {
  if (Visible) throw std::runtime_error("CWindow::ShowModal(), Window already visible.");
  Modal = true;
  SetCaptured(nullptr);
  try {
    SetVisible(true);
  } catch (...) {
    Modal = false;
    throw;
  }
  // The owner is disabled only after the show succeeded; EndModal enables it again on every path.
  if (Owner) EnableWindow(Owner->Handle, FALSE);
  try {
    RunModalLoop();
    // ModalDone runs after the loop, and an error from it also goes through EndModal.
    ModalDone();
  } catch (...) {
    EndModal();
    throw;
  }
  EndModal();
  return ModalResult;
}

void CWindow::RunModalLoop() {
  ++g_ModalDepth;
  struct SDepthGuard {
    ~SDepthGuard() { --g_ModalDepth; }
  } guard;
  MSG msg = {};
  while (ModalResult == mrNone) {
    // GetMessageA gives 0 on WM_QUIT, whose wParam is the exit code, and -1 on error; either
    // cancels and sets the close flag.
    if (GetMessageA(&msg, nullptr, 0, 0) <= 0) {
      g_CloseRequested = true;
      ModalResult = mrCancel;
      g_Application.SetExitCode(static_cast<uint32_t>(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    if (g_PendingError) {
      std::exception_ptr error = g_PendingError;
      g_PendingError = nullptr;
      std::rethrow_exception(error);
    }
    // Nothing in this loop clears the flag, so an enclosing loop also ends once the inner
    // ShowModal returns to its dispatch.
    if (g_CloseRequested) ModalResult = mrCancel;
  }
}

void CWindow::EndModal() {
  if (Owner) {
    // The owner is brought forward and enabled before this window is hidden.
    SetForegroundWindow(Owner->Handle);
    EnableWindow(Owner->Handle, TRUE);
  }
  SetVisible(false);
  Modal = false;
}
