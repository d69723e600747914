// Platform layer: everything the program asks of the operating system.
//
// Owns: the window and its GL context, the event queue, keyboard and pad
// state, the steady clock, message boxes, the clipboard and the audio device.
// Calls: SDL2 (the only folder that includes it) or nothing (the scripted twin).
// Called by: core (input, time), render (GL context, swap), audio (device),
// app (start-up, the frame's pump, shut-down) and editor.
//
// Keyboard codes are the virtual-key numbers the input manager and the editor
// speak: letters and digits are their upper-case ASCII codes, arrows 37..40,
// generic Shift 16 and Ctrl 17, Alt 18, the key left of 1 is 192.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Virtual-key codes used across the program.
enum VirtualKey : int {
  VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17,
  VK_MENU = 18, VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34,
  VK_END = 35, VK_HOME = 36, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39,
  VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46, VK_F1 = 112, VK_F12 = 123,
  VK_LSHIFT = 160, VK_RSHIFT = 161, VK_LCONTROL = 162, VK_RCONTROL = 163,
  VK_OEM_3 = 192,  // the key left of 1 (back-quote on US layouts)
};

struct Event {
  enum class Type {
    Quit,        // the user or the system asked to close (window close, SIGTERM, SIGINT)
    KeyDown,     // vk set; repeat true for auto-repeat presses
    KeyUp,       // vk set
    Text,        // text holds UTF-8 typed characters
    MouseMove,   // x, y in window pixels, y down
    MouseDown,   // button 0 left, 1 right, 2 middle
    MouseUp,
    MouseWheel,  // wheel in notches, positive away from the user
    Resized,     // width, height: the new drawable size
    FocusGained,
    FocusLost,
    FileDropped, // text holds the path
  };
  Type type = Type::Quit;
  int vk = 0;
  bool repeat = false;
  int x = 0, y = 0;
  int button = 0;
  int wheel = 0;
  int width = 0, height = 0;
  std::string text;
};

// The pad as the input manager reads it: sticks up-positive, triggers 0..255,
// buttons as the XInput bit masks the key table names.
struct PadState {
  uint32_t packet = 0;  // changes whenever any other field changes
  uint16_t buttons = 0;
  uint8_t leftTrigger = 0, rightTrigger = 0;
  int16_t leftX = 0, leftY = 0, rightX = 0, rightY = 0;
};

enum PadButton : uint16_t {
  PAD_DPAD_UP = 0x0001, PAD_DPAD_DOWN = 0x0002, PAD_DPAD_LEFT = 0x0004,
  PAD_DPAD_RIGHT = 0x0008, PAD_START = 0x0010, PAD_BACK = 0x0020,
  PAD_LEFT_THUMB = 0x0040, PAD_RIGHT_THUMB = 0x0080, PAD_LEFT_SHOULDER = 0x0100,
  PAD_RIGHT_SHOULDER = 0x0200, PAD_A = 0x1000, PAD_B = 0x2000, PAD_X = 0x4000,
  PAD_Y = 0x8000,
};

struct WindowDesc {
  std::string title = "Marrowin";
  int x = 0, y = 0;          // outer top-left in screen pixels
  int width = 1280, height = 720;  // client size in pixels
  bool maximised = false;
  bool fullscreen = false;   // borderless, over the whole primary monitor
  bool openGL = true;        // a compatibility-profile context, made current
};

// The audio device pulls interleaved float stereo frames from this callback,
// on its own thread.
using AudioCallback = std::function<void(float* frames, int frameCount)>;

struct AudioSpec {
  int sampleRate = 48000;
  int channels = 2;
  bool real = false;  // false: no device, nothing is heard
};

class Platform {
 public:
  virtual ~Platform() = default;

  virtual const char* Name() const = 0;

  // Window. CreateWindow returns false with a reason on failure.
  virtual bool CreateMainWindow(const WindowDesc& desc, std::string& error) = 0;
  virtual void DestroyMainWindow() = 0;
  virtual bool HasWindow() const = 0;
  virtual void ScreenSize(int& width, int& height) = 0;
  virtual void DrawableSize(int& width, int& height) = 0;
  virtual void WindowPosition(int& x, int& y) = 0;
  virtual void ShowCursor(bool show) = 0;
  virtual void SwapBuffers() = 0;
  virtual bool HasGLContext() const = 0;

  // Events: one call returns the next queued event of this frame.
  virtual bool PollEvent(Event& event) = 0;
  // True while the main window has keyboard focus.
  virtual bool WindowActive() = 0;
  // True while the key with this virtual-key code is held now.
  virtual bool AsyncKeyDown(int vk) = 0;
  // Pad 0..3: false when no pad is connected at that index.
  virtual bool PadStateAt(int index, PadState& state) = 0;

  // A modal message with one OK button (never blocks under the scripted twin).
  virtual void MessageBox(const std::string& caption, const std::string& text) = 0;

  // Steady clock in nanoseconds.
  virtual int64_t SteadyNs() = 0;
  // Ends the frame that started at frameStartNs no earlier than targetNs after
  // it: the real clock spins, the virtual clock steps there exactly.
  virtual void WaitFrameEnd(int64_t frameStartNs, int64_t targetNs) = 0;
  // Milliseconds of a process-wide clock, for the profiler.
  virtual double ProfileClockMs() = 0;

  virtual std::string ProgramPath() = 0;
  virtual std::string GetClipboard() = 0;
  virtual void SetClipboard(const std::string& text) = 0;

  // Audio output. OpenAudio may fall back to a silent device; `got.real` says which.
  virtual bool OpenAudio(const AudioSpec& wanted, AudioCallback callback, AudioSpec& got) = 0;
  virtual void CloseAudio() = 0;
  virtual void LockAudio() = 0;
  virtual void UnlockAudio() = 0;

  // A WAV file decoded to interleaved float at the given rate and channel
  // count. A file cut short loads what it holds, with `warning` saying so.
  virtual bool LoadWav(const std::string& path, int sampleRate, int channels,
                       std::vector<float>& samples, std::string& error,
                       std::string& warning) = 0;

  // Lets the editor choose a file, starting in `startFolder`: the chosen
  // path, empty when nothing is chosen.
  virtual std::string ChooseFile(const std::string& startFolder) = 0;
  // The main window's title (the editor names the scene in it).
  virtual void SetWindowTitle(const std::string& title) {}
};

// The file chooser: zenity's file selection started in `startFolder`, from
// an argument vector (no shell), with `program` found on PATH.
enum class ChooserResult { Chosen, Cancelled, Missing };
ChooserResult RunFileChooser(const std::string& startFolder, std::string& chosen,
                             const std::string& program = "zenity");

// The platform in use. Start-up installs one; tests install the scripted twin.
Platform& Current();
bool Installed();
void Install(std::unique_ptr<Platform> platform);
std::unique_ptr<Platform> Uninstall();

std::unique_ptr<Platform> MakeSdlPlatform();

}  // namespace platform
