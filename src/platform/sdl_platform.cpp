// The SDL2 implementation of the platform layer.
//
// Message boxes are shown by a child process: this program started again
// with kBoxChildArgument, which shows the one box and ends before main. SDL's
// own box blocks inside its X11 (or Wayland) loop, where no signal handler
// can end it, so a SIGTERM would wait for the box to be answered; with the
// box in a child the game waits for either the answer or a quit request, and
// on a quit ends the child and takes the close path.
#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

#include "platform/leak_check.h"
#include "platform/platform.h"
#include "platform/quit_signal.h"
#include "platform/wav_loader.h"

// Puts the game's window, input, pads, sound, clock and dialogs on SDL2 and a few POSIX calls,
// behind the Platform interface that MakeSdlPlatform hands out. The frame loop pulls events
// through PollEvent, which also opens and closes pads as they come and go; held keys and pad
// states are then read from what SDL gathered during that pump. Quit requests come from two
// sources, signals and SDL's own queue, and both end as one kind of event. Message boxes and the
// file chooser run as child processes that are spawned, watched and reaped here. Sound is pulled
// on SDL's audio thread, so its callback must be in place before a device opens.
extern char** environ;

namespace platform {
namespace {

// StartBoxChild passes this as the second argument and RunAsMessageBoxChild looks for it there, so
// both sides must keep the same argument order and count.
constexpr const char* kBoxChildArgument = "--marrowin-message-box";

// In the box child: argv is the program, kBoxChildArgument, the caption, the
// text and the game window's X11 id (0 for none). Shows the box over the
// game's window and ends the process; elsewhere returns false.
bool RunAsMessageBoxChild() {
  // This runs during static initialisation, where no argv is at hand, so the arguments are read
  // back from the kernel, each one ended by a NUL byte.
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  // Splits at the NULs and keeps empty arguments: a box with an empty text still yields five
  // entries, because two NULs in a row push an empty string. The last NUL leaves start at
  // all.size(), which ends the loop without an extra entry.
  for (size_t start = 0; start < all.size();) {
    const size_t end = all.find('\0', start);
    args.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // An ordinary start of the game leaves here, before SDL or anything else has been touched.
  if (args.size() != 5 || args[1] != kBoxChildArgument) return false;
  // The quit signals keep their default action here: they end the box.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_Window* parent = nullptr;
  // Text that is no number gives 0, the same as no parent window.
  const unsigned long window = std::strtoul(args[4].c_str(), nullptr, 10);
  // Without a parent id SDL's video is not started here. If it cannot start, parent stays null and
  // the box is shown on its own.
  if (window != 0 && SDL_Init(SDL_INIT_VIDEO) == 0) {
    // The box stays above the game's window, full screen or not.
    parent = SDL_CreateWindowFrom(reinterpret_cast<void*>(static_cast<uintptr_t>(window)));
  }
  const int shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, args[2].c_str(), args[3].c_str(), parent);
  // A box that fails with the game's window as its parent gets a second try without one, so the
  // message is not lost with the parent.
  if (shown != 0 && parent) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, args[2].c_str(), args[3].c_str(), nullptr);
  }
  _exit(shown == 0 ? 0 : 1);  // nothing of the program's start or end runs here
}

// The initialiser is the whole point: it runs before main, so in a box child the process ends
// inside it and main is never reached. Removing this seemingly idle constant would make each box
// child start a second game.
[[maybe_unused]] const bool kIsBoxChild = RunAsMessageBoxChild();

// Turns SDL's keycode into the virtual key code used by events. SDL gives letters in lower case,
// so SDLK_d becomes 'A' + 3, which is 'D'. Left and right modifiers fold into one code, as do the
// two Enter keys. An unmapped key gives 0, which PollEvent takes as "drop this event".
int VirtualKeyOf(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  // The range arithmetic holds because F1 to F12 are consecutive in both numberings.
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
  switch (key) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_MINUS: return 189;
    case SDLK_EQUALS: return 187;
    case SDLK_COMMA: return 188;
    case SDLK_PERIOD: return 190;
    case SDLK_SLASH: return 191;
    case SDLK_SEMICOLON: return 186;
    case SDLK_LEFTBRACKET: return 219;
    case SDLK_RIGHTBRACKET: return 221;
    case SDLK_BACKSLASH: return 220;
    case SDLK_QUOTE: return 222;
    default: return 0;
  }
}

// The scan codes that answer "is this virtual key held now".
std::vector<SDL_Scancode> ScancodesOf(int vk) {
  // Scan codes for letters run in alphabetical order, so the distance from 'A' carries over.
  if (vk >= 'A' && vk <= 'Z') return {static_cast<SDL_Scancode>(SDL_SCANCODE_A + (vk - 'A'))};
  // '0' is left to the switch below, because SDL's scan codes put 0 after 9 and not before 1.
  if (vk >= '1' && vk <= '9') return {static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (vk - '1'))};
  if (vk >= VK_F1 && vk <= VK_F12) return {static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (vk - VK_F1))};
  switch (vk) {
    case '0': return {SDL_SCANCODE_0};
    case VK_BACK: return {SDL_SCANCODE_BACKSPACE};
    case VK_TAB: return {SDL_SCANCODE_TAB};
    case VK_RETURN: return {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER};
    // The general modifier codes list both sides, so either key counts as held; the left and right
    // codes further down name one side each.
    case VK_SHIFT: return {SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT};
    case VK_CONTROL: return {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL};
    case VK_MENU: return {SDL_SCANCODE_LALT, SDL_SCANCODE_RALT};
    case VK_LSHIFT: return {SDL_SCANCODE_LSHIFT};
    case VK_RSHIFT: return {SDL_SCANCODE_RSHIFT};
    case VK_LCONTROL: return {SDL_SCANCODE_LCTRL};
    case VK_RCONTROL: return {SDL_SCANCODE_RCTRL};
    case VK_ESCAPE: return {SDL_SCANCODE_ESCAPE};
    case VK_SPACE: return {SDL_SCANCODE_SPACE};
    case VK_PRIOR: return {SDL_SCANCODE_PAGEUP};
    case VK_NEXT: return {SDL_SCANCODE_PAGEDOWN};
    case VK_END: return {SDL_SCANCODE_END};
    case VK_HOME: return {SDL_SCANCODE_HOME};
    case VK_LEFT: return {SDL_SCANCODE_LEFT};
    case VK_UP: return {SDL_SCANCODE_UP};
    case VK_RIGHT: return {SDL_SCANCODE_RIGHT};
    case VK_DOWN: return {SDL_SCANCODE_DOWN};
    case VK_INSERT: return {SDL_SCANCODE_INSERT};
    case VK_DELETE: return {SDL_SCANCODE_DELETE};
    case VK_OEM_3: return {SDL_SCANCODE_GRAVE};
    // An empty list makes AsyncKeyDown report the key as not held.
    default: return {};
  }
}

// Owns the window, the GL context, the opened pads and the audio device. Its methods run on the
// caller's thread except AudioThunk, which SDL calls on its audio thread and which reads callback_
// and channels_.
class SdlPlatform : public Platform {
 public:
  SdlPlatform() {
    // SIGINT and SIGTERM become quit events through our own handlers, which
    // also end an open message box.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The hint above must be set before SDL_Init, or SDL would put its own handlers on the same
    // two signals.
    quit_signal::Install();
    // A failure is only remembered here; CreateMainWindow reports it, and QuitAsked then leaves
    // SDL's event queue alone. Pads already plugged in need no scan, since SDL announces them with
    // device-added events.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
      initError_ = SDL_GetError();
    }
  }
  ~SdlPlatform() override {
    // The audio device goes first, since its thread calls back into this object. Pads and window
    // must be released before SDL_Quit takes down the subsystems they belong to.
    CloseAudio();
    for (auto& pad : pads_) {
      if (pad) SDL_GameControllerClose(pad);
    }
    DestroyMainWindow();
    SDL_Quit();
    quit_signal::Remove();
  }

  const char* Name() const override { return "sdl"; }

  bool CreateMainWindow(const WindowDesc& desc, std::string& error) override {
    if (!initError_.empty()) {
      error = "SDL could not start its video: " + initError_;
      return false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // SDL reads the GL attributes when the window is created, so they have to be set before
    // SDL_CreateWindow, and the window needs the OpenGL flag for a context to be made on it.
    if (desc.openGL) {
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
      SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
      SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
      flags |= SDL_WINDOW_OPENGL;
    }
    int x = desc.x, y = desc.y, w = desc.width, h = desc.height;
    // Full screen is a borderless window laid over the first display, with no change of display
    // mode. If the display's bounds cannot be read, the position and size from desc stay in use.
    if (desc.fullscreen) {
      SDL_Rect bounds;
      if (SDL_GetDisplayBounds(0, &bounds) == 0) {
        x = bounds.x; y = bounds.y; w = bounds.w; h = bounds.h;
      }
      flags |= SDL_WINDOW_BORDERLESS;
    }
    if (desc.maximised) flags |= SDL_WINDOW_MAXIMIZED;
    window_ = SDL_CreateWindow(desc.title.c_str(), x, y, w, h, flags);
    if (!window_) {
      error = std::string("the window could not be created: ") + SDL_GetError();
      return false;
    }
    if (desc.openGL) {
      gl_ = SDL_GL_CreateContext(window_);
      // The window is taken down again, so after a failure HasWindow is false and the caller has
      // nothing to clean up.
      if (!gl_) {
        error = std::string("no OpenGL compatibility context: ") + SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
      }
      SDL_GL_MakeCurrent(window_, gl_);
      SDL_GL_SetSwapInterval(0);  // the frame loop holds the rate itself
      KeepGraphicsDriversLoaded();
    }
    SDL_RaiseWindow(window_);
    return true;
  }

  // The context is deleted before the window it was made for. Both pointers are cleared, so a
  // second call, such as the destructor's after an explicit one, does nothing.
  void DestroyMainWindow() override {
    if (gl_) SDL_GL_DeleteContext(gl_);
    gl_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  bool HasWindow() const override { return window_ != nullptr; }
  bool HasGLContext() const override { return gl_ != nullptr; }

  // Reports the first display's desktop mode; if SDL cannot give it, the caller still gets a
  // usable size and no error.
  void ScreenSize(int& width, int& height) override {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
      width = mode.w;
      height = mode.h;
    } else {
      width = 1920;
      height = 1080;
    }
  }
  // Gives 0 x 0 without a window or while it is minimised, so callers must be ready for an empty
  // size. With a GL context the size is in pixels, which on a high-DPI display can be larger than
  // the window's size in screen units.
  void DrawableSize(int& width, int& height) override {
    width = height = 0;
    if (!window_) return;
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) return;
    if (gl_) SDL_GL_GetDrawableSize(window_, &width, &height);
    else SDL_GetWindowSize(window_, &width, &height);
  }
  void WindowPosition(int& x, int& y) override {
    x = y = 0;
    if (window_) SDL_GetWindowPosition(window_, &x, &y);
  }
  void ShowCursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }
  void SwapBuffers() override {
    if (window_ && gl_) SDL_GL_SwapWindow(window_);
  }

  // Returns one event per call and false once the queue is empty, so the caller loops until false.
  // Events with no counterpart are skipped inside the loop and do not end the pump early.
  bool PollEvent(Event& out) override {
    // Take is asked before SDL's queue, so a signal is delivered ahead of input that is already
    // waiting.
    if (quit_signal::Take()) {
      out = Event{};
      out.type = Event::Type::Quit;
      return true;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      // Reset for each SDL event, so fields filled in for a skipped one do not leak into the next.
      out = Event{};
      switch (e.type) {
        case SDL_QUIT:
          out.type = Event::Type::Quit;
          return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          out.type = e.type == SDL_KEYDOWN ? Event::Type::KeyDown : Event::Type::KeyUp;
          out.vk = VirtualKeyOf(e.key.keysym.sym);
          out.repeat = e.key.repeat != 0;
          // The continue belongs to the while loop, not the switch: an unmapped key is passed over
          // and the next event is fetched.
          if (out.vk == 0) continue;
          return true;
        case SDL_TEXTINPUT:
          out.type = Event::Type::Text;
          out.text = e.text.text;
          return true;
        case SDL_MOUSEMOTION:
          out.type = Event::Type::MouseMove;
          out.x = e.motion.x;
          out.y = e.motion.y;
          return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          out.type = e.type == SDL_MOUSEBUTTONDOWN ? Event::Type::MouseDown : Event::Type::MouseUp;
          // Left is 0, right is 1, and the middle and extra buttons all come out as 2.
          out.button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
          out.x = e.button.x;
          out.y = e.button.y;
          return true;
        case SDL_MOUSEWHEEL:
          out.type = Event::Type::MouseWheel;
          out.wheel = e.wheel.y;
          return true;
        case SDL_DROPFILE:
          out.type = Event::Type::FileDropped;
          // The path is copied before the next line frees it; SDL hands ownership of this string
          // to the receiver of the event.
          out.text = e.drop.file ? e.drop.file : "";
          SDL_free(e.drop.file);
          return true;
        case SDL_WINDOWEVENT:
          switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
              out.type = Event::Type::Resized;
              // The size is asked for afresh and not taken from the event, so it follows the same
              // pixel and minimised rules as DrawableSize.
              DrawableSize(out.width, out.height);
              return true;
            case SDL_WINDOWEVENT_MINIMIZED:
              out.type = Event::Type::Resized;  // 0 x 0 while minimised
              return true;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
              out.type = Event::Type::FocusGained;
              return true;
            case SDL_WINDOWEVENT_FOCUS_LOST:
              out.type = Event::Type::FocusLost;
              return true;
            default:
              continue;
          }
        // Pad changes are handled here and never reach the caller, who sees them through
        // PadStateAt. The event for an added pad carries a device index, while the one for a
        // removed pad carries an instance id, so OpenPad and ClosePad take different kinds of
        // number.
        case SDL_CONTROLLERDEVICEADDED:
          OpenPad(e.cdevice.which);
          continue;
        case SDL_CONTROLLERDEVICEREMOVED:
          ClosePad(e.cdevice.which);
          continue;
        default:
          continue;
      }
    }
    return false;
  }

  bool WindowActive() override {
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
  }

  // Reads SDL's key table, which is brought up to date when events are pumped, so the answer is as
  // of the last pump. One held key out of the list is enough.
  bool AsyncKeyDown(int vk) override {
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (SDL_Scancode code : ScancodesOf(vk)) {
      if (code < count && keys[code]) return true;
    }
    return false;
  }

  // Returns false for an index out of range, an empty slot or a detached pad, and then leaves
  // state untouched.
  bool PadStateAt(int index, PadState& state) override {
    if (index < 0 || index >= static_cast<int>(pads_.size()) || !pads_[index]) return false;
    SDL_GameController* pad = pads_[index];
    if (!SDL_GameControllerGetAttached(pad)) return false;
    PadState now;
    static const std::pair<SDL_GameControllerButton, uint16_t> kButtons[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, PAD_DPAD_UP}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PAD_DPAD_DOWN},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PAD_DPAD_LEFT}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PAD_DPAD_RIGHT},
        {SDL_CONTROLLER_BUTTON_START, PAD_START}, {SDL_CONTROLLER_BUTTON_BACK, PAD_BACK},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, PAD_LEFT_THUMB}, {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PAD_RIGHT_THUMB},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PAD_LEFT_SHOULDER},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PAD_RIGHT_SHOULDER}, {SDL_CONTROLLER_BUTTON_A, PAD_A},
        {SDL_CONTROLLER_BUTTON_B, PAD_B}, {SDL_CONTROLLER_BUTTON_X, PAD_X}, {SDL_CONTROLLER_BUTTON_Y, PAD_Y},
    };
    for (auto& [button, mask] : kButtons) {
      if (SDL_GameControllerGetButton(pad, button)) now.buttons |= mask;
    }
    // SDL's sticks are down-positive and its triggers 0..32767; the input
    // manager reads up-positive sticks and 0..255 triggers.
    auto flip = [](Sint16 v) { return static_cast<int16_t>(v == -32768 ? 32767 : -v); };
    now.leftX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    now.leftY = flip(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    now.rightX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX);
    now.rightY = flip(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY));
    // The product is computed as int, so it cannot overflow: 32767 gives 255, and 16384 gives 127
    // after the division drops the fraction.
    now.leftTrigger = static_cast<uint8_t>(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) * 255 / 32767);
    now.rightTrigger = static_cast<uint8_t>(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) * 255 / 32767);
    PadState& last = lastPad_[index];
    now.packet = last.packet;
    // The packet number rises only when something from buttons to the end of the struct has
    // changed: with a last packet of 7, an identical reading returns 7 again and a moved stick
    // returns 8. The number itself has to stay out of the comparison.
    if (std::memcmp(&now.buttons, &last.buttons, sizeof(PadState) - offsetof(PadState, buttons)) != 0) {
      now.packet = last.packet + 1;
    }
    last = now;
    state = now;
    return true;
  }

  // Blocks until the box is answered or a quit request arrives (a signal, or
  // the game's window closed meanwhile); a quit then closes the box and the
  // next pump gives the Quit event. While a quit is pending no box waits.
  void MessageBox(const std::string& caption, const std::string& text) override {
    // Printed first, so the message is on the console even if a pending quit keeps the box from
    // being shown.
    std::cout << caption << ": " << text << std::endl;
    if (QuitAsked()) return;
    const pid_t box = StartBoxChild(caption, text);
    if (box <= 0) {
      // No child could be started: SDL's own box, which only its answer ends.
      SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), window_);
      return;
    }
    for (;;) {
      int status = 0;
      // WNOHANG gives 0 while the box is still open, so the loop goes on to look for a quit. It
      // also reaps the child once it has ended, so no zombie is left.
      const pid_t done = waitpid(box, &status, WNOHANG);
      if (done == box || (done < 0 && errno != EINTR)) return;  // answered, or the child is gone
      if (QuitAsked()) {
        EndBoxChild(box);
        return;
      }
      // A signal can end this wait early through the wake descriptor. The 50 ms limit is for what
      // does not write to it, the child's end and a closed window. With no descriptor the count is
      // 0 and poll is a plain 50 ms pause.
      pollfd wake{quit_signal::WakeFd(), POLLIN, 0};
      poll(&wake, wake.fd >= 0 ? 1 : 0, 50);
    }
  }

  // The steady clock does not jump when the system time is set, so differences between two
  // readings are usable as durations. Its zero point has no meaning of its own.
  int64_t SteadyNs() override {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  // Spins on the clock instead of sleeping, since a sleep may wake late and stretch the frame; the
  // price is a busy core until the target. A frame that already took longer than targetNs returns
  // at once.
  void WaitFrameEnd(int64_t frameStartNs, int64_t targetNs) override {
    while (SteadyNs() - frameStartNs < targetNs) {
    }
  }
  double ProfileClockMs() override { return SteadyNs() / 1.0e6; }

  std::string ProgramPath() override {
    std::array<char, 4096> buf{};
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    // readlink writes no terminating NUL, so the string is built from the returned length. A
    // failure gives an empty path.
    return n > 0 ? std::string(buf.data(), static_cast<size_t>(n)) : std::string();
  }
  std::string GetClipboard() override {
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    // SDL allocates the text for the caller, so it is freed here after the copy.
    SDL_free(text);
    return out;
  }
  void SetClipboard(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }

  bool OpenAudio(const AudioSpec& wanted, AudioCallback callback, AudioSpec& got) override {
    // The old device is closed before callback_ is replaced, because its audio thread could
    // otherwise be calling the function while it is overwritten.
    CloseAudio();
    callback_ = std::move(callback);
    if (!wanted.real) {
      // No device asked for: the mix goes nowhere.
      got = wanted;
      return true;
    }
    // On success OpenDevice has filled in the rate and channels of got; only the real flag is left
    // to set.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !OpenDevice(wanted, got)) {
      // No usable device: run silently on SDL's dummy driver.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      // The dummy driver still pulls the callback at the usual pace, so the mixer keeps running
      // with nothing to hear. The variable must be set before audio is initialised again, as that
      // is when SDL picks its driver.
      SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
      std::cout << "Sound: no audio device could be opened, the game runs silently" << std::endl;
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !OpenDevice(wanted, got)) {
        // Even the dummy driver failed: no device is open and the callback is not called, but got
        // still holds the wanted format.
        got = wanted;
        got.real = false;
        return false;
      }
      got.real = false;
      return true;
    }
    got.real = true;
    return true;
  }
  void CloseAudio() override {
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  // While this lock is held, SDL does not run AudioThunk, so data shared with the callback can be
  // changed. Without a device there is no audio thread to keep out, and both calls do nothing.
  void LockAudio() override {
    if (device_) SDL_LockAudioDevice(device_);
  }
  void UnlockAudio() override {
    if (device_) SDL_UnlockAudioDevice(device_);
  }
  bool LoadWav(const std::string& path, int sampleRate, int channels, std::vector<float>& samples,
               std::string& error, std::string& warning) override {
    return DecodeWavFile(path, sampleRate, channels, samples, error, warning);
  }

  // Blocks until the chooser has ended. Both a cancelled and a missing chooser return an empty
  // string; only the missing one also tells the player.
  std::string ChooseFile(const std::string& startFolder) override {
    std::string chosen;
    if (RunFileChooser(startFolder, chosen) == ChooserResult::Missing) {
      MessageBox("File dialog", "zenity is not installed, so no file can be chosen");
    }
    return chosen;
  }

  void SetWindowTitle(const std::string& title) override {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
  }

 private:
  // A quit request has come: a signal, or SDL's quit event (the window was
  // closed), which stays queued for the next pump. Pumping also keeps the
  // game's window answering the window manager while a box is open.
  bool QuitAsked() {
    // Pending only looks, where PollEvent's Take consumes, so a request noticed here is still
    // there to become an event.
    if (quit_signal::Pending()) return true;
    // SDL did not start, so there is no event queue to ask and only signals count.
    if (!initError_.empty()) return false;
    SDL_PumpEvents();
    return SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
  }

  // Ends the box's process group (SDL's box may run in a child of its own):
  // SIGTERM, and SIGKILL for what is still there after a second.
  static void EndBoxChild(pid_t box) {
    // The negative pid addresses the whole group. It works because StartBoxChild made the child
    // the leader of a group whose id is its own pid.
    kill(-box, SIGTERM);
    int status = 0;
    // 100 rounds of 10 ms give the box about one second to go by itself.
    for (int i = 0; i < 100; ++i) {
      const pid_t done = waitpid(box, &status, WNOHANG);
      if (done == box || (done < 0 && errno != EINTR)) return;
      usleep(10000);
    }
    kill(-box, SIGKILL);
    // After SIGKILL the end is certain, so this wait may block; it is repeated when a signal
    // interrupts it.
    while (waitpid(box, &status, 0) < 0 && errno == EINTR) {
    }
  }

  // This program again, in its box mode, in a process group of its own with
  // the default actions for the quit signals; 0 when it cannot be started.
  pid_t StartBoxChild(const std::string& caption, const std::string& text) {
    // Stays 0 unless the window lives on X11, since only an X11 window id means anything to
    // another process here.
    unsigned long parent = 0;
    SDL_SysWMinfo info;
    // SDL checks this version field to know the layout of the struct, and the query fails if it is
    // not filled in.
    SDL_VERSION(&info.version);
    if (window_ && SDL_GetWindowWMInfo(window_, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
      parent = static_cast<unsigned long>(info.info.x11.window);
    }
    const std::string parentArg = std::to_string(parent);
    // The pointers lead into strings that live until this function returns, which is long enough
    // because the spawn copies them into the new process.
    std::vector<char*> argv = {const_cast<char*>("marrowin"), const_cast<char*>(kBoxChildArgument),
                               const_cast<char*>(caption.c_str()), const_cast<char*>(text.c_str()),
                               const_cast<char*>(parentArg.c_str()), nullptr};
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    sigemptyset(&none);
    // Ignored signals and the blocked mask survive an exec, so both are set explicitly. Otherwise
    // the child could inherit a state in which the SIGTERM from EndBoxChild has no effect.
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setpgroup(&attributes, 0);
    // The attributes set above count only when their flag is given here.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    // The kernel's link to the running program is used as the path, so the start depends neither
    // on the working directory nor on PATH.
    const int rc = posix_spawn(&pid, "/proc/self/exe", nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    return rc == 0 ? pid : 0;
  }

  // SDL gives the length in bytes: 8192 bytes of stereo floats are 8192 / 8 = 1024 frames. The
  // buffer is cleared first, so a callback that is empty or only adds to the buffer starts from
  // silence.
  static void AudioThunk(void* user, Uint8* stream, int len) {
    auto* self = static_cast<SdlPlatform*>(user);
    auto* frames = reinterpret_cast<float*>(stream);
    const int count = len / static_cast<int>(sizeof(float) * self->channels_);
    std::memset(stream, 0, static_cast<size_t>(len));
    if (self->callback_) self->callback_(frames, count);
  }
  bool OpenDevice(const AudioSpec& wanted, AudioSpec& got) {
    SDL_AudioSpec want{};
    want.freq = wanted.sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(wanted.channels);
    want.samples = 1024;
    want.callback = &SdlPlatform::AudioThunk;
    want.userdata = this;
    SDL_AudioSpec have{};
    // With 0 as the last argument SDL permits no deviation and converts to the hardware's format
    // itself, so the callback can rely on floats at the wanted rate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) return false;
    got.sampleRate = have.freq;
    got.channels = have.channels;
    channels_ = have.channels;
    // A device opens paused. It is started last, after channels_ is set, because AudioThunk
    // divides by that value as soon as it runs.
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }
  void OpenPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    // A pad takes the first free slot and keeps that index while it stays connected; a slot freed
    // by ClosePad goes to the next pad that arrives. With all four taken, the new pad is closed
    // again below.
    for (auto& slot : pads_) {
      if (!slot) {
        slot = pad;
        return;
      }
    }
    SDL_GameControllerClose(pad);
  }
  // The slots are searched by instance id because a device index can shift when pads come and go.
  void ClosePad(SDL_JoystickID id) {
    for (auto& slot : pads_) {
      if (slot && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(slot)) == id) {
        SDL_GameControllerClose(slot);
        slot = nullptr;
      }
    }
  }

  std::string initError_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
  std::array<SDL_GameController*, 4> pads_{};
  // Last reading per slot, from which PadStateAt decides whether the packet number rises. It is
  // kept when a pad is unplugged, so the next pad in that slot counts on from there.
  std::array<PadState, 4> lastPad_{};
  SDL_AudioDeviceID device_ = 0;
  int channels_ = 2;
  AudioCallback callback_;
};

}  // namespace

// The caller owns the result. A failed SDL start does not show here; it comes out of
// CreateMainWindow.
std::unique_ptr<Platform> MakeSdlPlatform() { return std::make_unique<SdlPlatform>(); }

// Runs the chooser with its standard output on a pipe and reads the path it prints. chosen is
// filled only for the result Chosen and is empty for the others.
ChooserResult RunFileChooser(const std::string& startFolder, std::string& chosen, const std::string& program) {
  chosen.clear();
  int fds[2];
  if (pipe(fds) != 0) return ChooserResult::Missing;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 1 becomes the pipe's write end in the child; both original descriptors are then
  // closed there, as the copy is all it needs.
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  // The folder goes as one argument, whatever characters it holds; the
  // trailing "/" makes zenity open inside it.
  std::string folderArg = "--filename=" + startFolder + "/";
  std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>("--file-selection"),
                             folderArg.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its own write end before reading, or the read loop would never see the
  // end of the stream after the chooser exits.
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return ChooserResult::Missing;
  }
  std::string out;
  char buf[512];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  // The pipe is drained before this wait: a child blocked on a full pipe would never exit if the
  // order were reversed.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A chooser ended by a signal has no exit code and counts as cancelled.
  if (!WIFEXITED(status)) return ChooserResult::Cancelled;
  if (WEXITSTATUS(status) == 127) return ChooserResult::Missing;  // the spawn found no program
  if (WEXITSTATUS(status) != 0) return ChooserResult::Cancelled;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  // A successful exit with nothing but line ends in the output is no choice either.
  if (out.empty()) return ChooserResult::Cancelled;
  chosen = out;
  return ChooserResult::Chosen;
}

}  // namespace platform
