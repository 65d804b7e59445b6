/*
 * Builds the main form as one top-level window with two labels, a push button and a timer as its
 * children. The constructor registers the window class once, creates the hidden window with this
 * object as its creation parameter, then the timer, the labels and the button, and finally fits
 * the scroll bars; any failure along the way goes through release. Every control font is recorded
 * in fonts_ and deleted in release, or after its replacement on a resolution change; the
 * background brush is cached per colour. layout_ is always recomputed from stored_, so repeated
 * resolution changes never compound.
 */
#include "window/win32/win32_form.h"

#include <utility>

#include "core/scroll_extent.h"
#include "host/win32/wide_text.h"
#include "window/win32/win32_clipboard.h"
#include "window/win32/win32_dpi.h"
#include "window/win32/win32_support.h"

namespace window::win32 {

namespace {

// registerClass looks this name up first, so a second form in the same instance reuses the class.
constexpr const wchar_t* kClassName = L"KestrumPatchForm";
// Distinct from kButtonId (103), so each child's notifications can be told apart.
constexpr int kLabel1Id = 101;
constexpr int kLabel2Id = 102;

// The Win32 resource and cursor ids are small integers passed as pointers.
LPCWSTR resourceId(WORD id) { return reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(id)); }

void registerClass(HINSTANCE instance, WNDPROC procedure) {
  WNDCLASSEXW wc{};
  // Already registered: the window procedure and icons of the first registration stay.
  if (GetClassInfoExW(instance, kClassName, &wc)) return;
  // Cleared again, so only the fields set below reach RegisterClassExW.
  wc = WNDCLASSEXW{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hIcon = LoadIconW(instance, L"MAINICON");
  // A separate image at the system's small-icon size, for the title bar.
  wc.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                             GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), 0));
  wc.hCursor = LoadCursorW(nullptr, resourceId(32512));  // IDC_ARROW
  wc.hbrBackground = nullptr;  // the form paints its own colour
  wc.lpszClassName = kClassName;
  // Failure ends construction through raiseLastError, and the constructor's catch releases what
  // exists so far.
  if (RegisterClassExW(&wc) == 0) raiseLastError();
}

}  // namespace

// stored_ is declared before layout_, so it is already set when layout_ is computed; the
// resolution is read at the stored top-left corner, so a window stored on another monitor is
// fitted to that monitor.
Win32Form::Win32Form(HINSTANCE instance, const core::FormLayout& stored, int showCommand)
    : instance_(instance),
      stored_(stored),
      layout_(layoutFor(stored, monitorPixelsPerInch({stored.bounds.left, stored.bounds.top}))),
      color_(stored.color),
      showCommand_(showCommand) {
  // A constructor that throws runs no destructor, so the catch below must release the window,
  // fonts and brush itself.
  try {
    registerClass(instance_, &Win32Form::windowProc);
    // Created hidden: the creation handler places it and gives it its caption
    // before anyone sees it. The outer size is the stored one up to the
    // design resolution, and grows with the controls above it.
    window_ = CreateWindowExW(0, kClassName, host::wide(layout_.caption).c_str(),
                              WS_OVERLAPPEDWINDOW, layout_.bounds.left, layout_.bounds.top,
                              layout_.bounds.width, layout_.bounds.height, nullptr, nullptr,
                              instance_, this);
    if (window_ == nullptr) raiseLastError();
    // The timer runs on the form's own window, so it can only be made once window_ exists.
    timer_ = std::make_unique<Win32Timer>(window_);

    label1_ = std::make_unique<Win32Label>(*this, layout_.label1, kLabel1Id);
    label2_ = std::make_unique<Win32Label>(*this, layout_.label2, kLabel2Id);

    // Kept unscrolled; fitScrollBars and fitToResolution read it.
    buttonBounds_ = layout_.button1.bounds;
    const HFONT buttonFont = createControlFont(layout_.button1.font);
    button_ = CreateWindowExW(0, L"BUTTON", host::wide(layout_.button1.caption).c_str(),
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, buttonBounds_.left,
                              buttonBounds_.top, buttonBounds_.width, buttonBounds_.height, window_,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kButtonId)), instance_,
                              nullptr);
    if (button_ == nullptr) raiseLastError();
    // FALSE: the window is still hidden, so nothing needs redrawing yet.
    SendMessageW(button_, WM_SETFONT, reinterpret_cast<WPARAM>(buttonFont), FALSE);
    // The extent now covers all three controls.
    fitScrollBars();
  } catch (...) {
    release();
    throw;
  }
}

Win32Form::~Win32Form() { release(); }

void Win32Form::release() {
  if (window_ != nullptr) {
    // Set first, because DestroyWindow sends messages to the window procedure before it returns.
    destroying_ = true;
    tooltip_.destroy();
    if (timer_) timer_->stop();
    DestroyWindow(window_);  // takes the controls with it
    window_ = nullptr;
  }
  // Fonts go only after the window and its controls, so no control is left holding a deleted font.
  for (const HFONT font : fonts_) DeleteObject(font);
  fonts_.clear();
  if (brush_ != nullptr) DeleteObject(brush_);
  brush_ = nullptr;
}

HFONT Win32Form::createControlFont(const core::FontSpec& spec) {
  const HFONT font = createFont(spec);
  if (font == nullptr) raiseLastError();
  fonts_.push_back(font);
  return font;
}

void Win32Form::show() {
  // UpdateWindow sends WM_PAINT at once, ahead of any queued WM_TIMER.
  ShowWindow(window_, showCommand_);
  UpdateWindow(window_);
}

bool Win32Form::preTranslateMessage(const MSG& message) {
  if (message.message != WM_KEYDOWN || !onKey_) return false;
  // Key messages for windows outside the form, such as an error box, are left alone.
  if (message.hwnd != window_ && !IsChild(window_, message.hwnd)) return false;
  // A push button answers Space by itself; Enter on the focused button is the
  // dialog convention that a plain window has to provide. Escape stays unbound.
  if (message.wParam == VK_RETURN && message.hwnd == button_) {
    onKey_(window::Key::EnterOnButton);
    return true;
  }
  // The copy keys of the system's message boxes.
  if ((message.wParam == 'C' || message.wParam == VK_INSERT) && GetKeyState(VK_CONTROL) < 0) {
    onKey_(window::Key::Copy);
    return true;
  }
  // Anything else goes on to the normal translate and dispatch.
  return false;
}

// The primary monitor's size in pixels.
int Win32Form::screenWidth() const { return GetSystemMetrics(SM_CXSCREEN); }
int Win32Form::screenHeight() const { return GetSystemMetrics(SM_CYSCREEN); }

int Win32Form::width() const {
  RECT rect{};
  // The window rectangle includes the frame, so this is the outer width.
  GetWindowRect(window_, &rect);
  return rect.right - rect.left;
}

int Win32Form::height() const {
  RECT rect{};
  GetWindowRect(window_, &rect);
  return rect.bottom - rect.top;
}

void Win32Form::setLeft(int left) {
  RECT rect{};
  GetWindowRect(window_, &rect);
  // The current top is kept; SWP_NOSIZE makes the 0, 0 size ignored.
  SetWindowPos(window_, nullptr, left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Form::setTop(int top) {
  RECT rect{};
  GetWindowRect(window_, &rect);
  SetWindowPos(window_, nullptr, rect.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Form::setCaption(const std::string& caption) { SetWindowTextW(window_, host::wide(caption).c_str()); }

void Win32Form::setColor(core::TColor color) {
  color_ = color;
  // RDW_ALLCHILDREN repaints the labels too, so they take the new colour.
  RedrawWindow(window_, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// Posted, so the close is handled only after the current handler returns.
void Win32Form::postClose() { PostMessageW(window_, WM_CLOSE, 0, 0); }

// The main form: closing it ends the message loop; the window stays until
// the program destroys it after the loop.
void Win32Form::close() { PostQuitMessage(0); }

void Win32Form::showErrorBox(const std::string& message) {
  // A hidden form is not made the owner, so the box appears on its own.
  const HWND owner = IsWindowVisible(window_) ? window_ : nullptr;
  MessageBoxW(owner, host::wide(message).c_str(), applicationTitle().c_str(), MB_ICONSTOP | MB_OK);
}

void Win32Form::showReport(const std::string& report) { tooltip_.setText(window_, report); }

void Win32Form::copyToClipboard(const std::string& text) { putOnClipboard(window_, text); }

HBRUSH Win32Form::backgroundBrush() {
  const COLORREF wanted = resolveColor(color_);
  // A new brush is made only when the resolved colour differs; if creation fails, the old brush
  // (possibly null) is kept.
  if (brush_ == nullptr || brushColor_ != wanted) {
    const HBRUSH fresh = CreateSolidBrush(wanted);
    if (fresh != nullptr) {
      if (brush_ != nullptr) DeleteObject(brush_);
      brush_ = fresh;
      brushColor_ = wanted;
    }
  }
  return brush_;
}

// A label that changed size changes the content extent.
void Win32Form::controlResized() { fitScrollBars(); }

void Win32Form::fitToResolution(int pixelsPerInch, const RECT& suggested) {
  // Always from stored_: moving from 96 to 144 and back to 96 pixels per inch ends with the first
  // layout again.
  layout_ = layoutFor(stored_, pixelsPerInch);
  // The old fonts are held until every control has its new one and are only then deleted.
  std::vector<HFONT> previous;
  previous.swap(fonts_);
  label1_->applySpec(layout_.label1);
  label2_->applySpec(layout_.label2);
  buttonBounds_ = layout_.button1.bounds;
  const HFONT buttonFont = createControlFont(layout_.button1.font);
  SendMessageW(button_, WM_SETFONT, reinterpret_cast<WPARAM>(buttonFont), TRUE);
  // The button goes to its unscrolled place minus the offset: left 200 with an offset of 50 puts
  // it at 150.
  const POINT offset = scrollOffset();
  SetWindowPos(button_, nullptr, buttonBounds_.left - offset.x, buttonBounds_.top - offset.y, buttonBounds_.width,
               buttonBounds_.height, SWP_NOZORDER | SWP_NOACTIVATE);
  // The system's suggested position, but the layout's own size rather than the suggested one.
  SetWindowPos(window_, nullptr, suggested.left, suggested.top, layout_.bounds.width, layout_.bounds.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  for (const HFONT font : previous) DeleteObject(font);
  fitScrollBars();
  // Erased and repainted so the background matches the new size.
  InvalidateRect(window_, nullptr, TRUE);
}

void Win32Form::fitScrollBars() {
  // While the controls are being made the extent waits for all three.
  const core::Extent content = label1_ && label2_ && button_ != nullptr
                                   ? core::scrollExtent({label1_->bounds(), label2_->bounds(), buttonBounds_})
                                   : core::Extent{0, 0};
  // An empty extent until all three controls exist hides both bars.
  autoScroll_.fit(window_, content);
}

}  // namespace window::win32
