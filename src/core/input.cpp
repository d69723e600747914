/*
 * Turns key events and controller snapshots into a value per named axis. OnKeyEvent writes key
 * presses straight into the axes, while DetectController stores a snapshot that PollController
 * then compares with the previous one. GetKey answers what is held now and GetKeyDown what was
 * pressed this frame. ClearFrame must therefore run before a frame's events and polling, or it
 * wipes the presses before they are read.
 */
#include "core/input.h"

#include <cstdlib>

#include "core/error_log.h"
#include "core/read_context.h"
#include "core/tokeniser.h"

namespace {

// `state` is the newest snapshot and `last` the one PollController has already handled; their
// difference is what changed. The index is -1 until a controller first answers.
struct PadSnapshot {
  int controllerIndex = -1;
  platform::PadState state;
  platform::PadState last;
  std::set<std::string> reportedMissing;
};

PadSnapshot& Pad() {
  static PadSnapshot pad;
  return pad;
}

bool WindowActive() { return platform::Installed() && platform::Current().WindowActive(); }

// The first position of `name` in the axis's button list, or -1.
int PositionOf(const Keys& keys, const std::string& name) {
  for (size_t i = 0; i < keys.buttonNames.size(); ++i) {
    if (keys.buttonNames[i] == name) return static_cast<int>(i);
  }
  return -1;
}

// Even positions are negative and odd ones positive. With the buttons listed as negative,
// positive, alt negative, alt positive, positions 0 to 3 give -1, 1, -1, 1, so the order of the
// lines in the file decides the sign.
int SignOf(int position) { return position % 2 == 0 ? -1 : 1; }

}  // namespace

Keys::Keys() = default;

void Keys::Deserialize(const std::string& key, const std::string& line) {
  const std::string value = ParseValue(line);
  if (key == "m_Name") {
    m_Name = value;
  } else if (key == "negativeButton" || key == "positiveButton" || key == "altNegativeButton" ||
             key == "altPositiveButton") {
    if (key == "negativeButton") negativeButton = value;
    if (key == "positiveButton") positiveButton = value;
    if (key == "altNegativeButton") altNegativeButton = value;
    if (key == "altPositiveButton") altPositiveButton = value;
    // Empty names are added too, to hold their place: with an empty negative button first, the
    // positive one still lands at position 1 and reads as 1.
    buttonNames.push_back(value);
  } else if (key == "gravity") {
    ParseFloatField(value, gravity, "gravity");
  } else if (key == "sensitivity") {
    ParseFloatField(value, sensitivity, "sensitivity");
  } else if (key == "axis") {
    ParseIntField(value, axis, "axis");
  }
}

namespace Input {

// Two kinds of code share this table: virtual-key codes for the keyboard names and button bits for
// the "joystick " names. Code that walks it has to tell them apart with IsPadName.
const std::map<std::string, uint32_t>& KeyNameTable() {
  static const std::map<std::string, uint32_t> table = {
      {"up", 38}, {"down", 40}, {"left", 37}, {"right", 39}, {"w", 87}, {"s", 83}, {"a", 65},
      {"d", 68}, {"q", 81}, {"z", 90}, {"x", 88}, {"c", 67}, {"i", 73}, {"j", 74}, {"k", 75},
      {"l", 76}, {"o", 79}, {"p", 80}, {"space", 32}, {"left alt", 18}, {"left ctrl", 162},
      {"left shift", 160}, {"escape", 27}, {"delete", 46},
      {"joystick button 0", 0x1000}, {"joystick button 1", 0x2000}, {"joystick button 2", 0x4000},
      {"joystick button 3", 0x8000}, {"joystick button 4", 0x0100}, {"joystick button 5", 0x0200},
      {"joystick button 7", 0x0010}, {"joystick button 8", 0x0040}, {"joystick button 9", 0x0080},
      {"joystick dpad up", 0x0001}, {"joystick dpad down", 0x0002}, {"joystick dpad left", 0x0004},
      {"joystick dpad right", 0x0008},
  };
  return table;
}

// 0 means an unknown name; no entry of the table uses it.
uint32_t CodeOf(const std::string& keyName) {
  auto it = KeyNameTable().find(keyName);
  return it == KeyNameTable().end() ? 0 : it->second;
}

// Keeps button bits from being taken for keys: "joystick button 7" is 0x0010, which is 16, the
// virtual-key code of Shift.
bool IsPadName(const std::string& keyName) { return keyName.compare(0, 9, "joystick ") == 0; }

std::map<std::string, std::shared_ptr<Keys>>& Axes() {
  static std::map<std::string, std::shared_ptr<Keys>> axes;
  return axes;
}

void AddAxis(const std::shared_ptr<Keys>& keys) {
  // emplace keeps the first axis of a name and ignores later ones. The null test matters because
  // the loops over the axes dereference every entry.
  if (keys) Axes().emplace(keys->m_Name, keys);
}

int GetKey(const std::string& axisName) {
  if (!WindowActive()) return 0;
  auto it = Axes().find(axisName);
  if (it == Axes().end()) return 0;
  const Keys& k = *it->second;
  // The controller wins over the keyboard, and below the positive keys win over the negative: with
  // both directions held the result is 1, not 0.
  if (k.padValue != 0) return k.padValue;
  auto held = [](const std::string& name) {
    if (name.empty() || IsPadName(name)) return false;
    const uint32_t code = CodeOf(name);
    return code != 0 && platform::Current().AsyncKeyDown(static_cast<int>(code));
  };
  if (held(k.altPositiveButton) || held(k.positiveButton)) return 1;
  if (held(k.altNegativeButton) || held(k.negativeButton)) return -1;
  return 0;
}

int GetKeyDown(const std::string& axisName) {
  auto it = Axes().find(axisName);
  if (it == Axes().end()) {
    // Reported once per name; the axis then reads 0 instead of ending every
    // frame's update walk.
    if (Pad().reportedMissing.insert(axisName).second) {
      ReportError(ErrorLog("Input_Manager", 124,
                           "Cannot find key: " + axisName + ", check Input.GetKeyDown(" + axisName + ")")
                      .what());
    }
    return 0;
  }
  const Keys& k = *it->second;
  // padChanged is also set on a release, so the value is tested too: letting go leaves padValue at
  // 0 and falls through to the keyboard's press.
  if (k.padChanged == 1 && k.padValue != 0) return k.padValue;
  return k.keyValue;
}

// padValue and armed are left alone because they describe what is still held: clearing padValue
// would drop a held stick, and setting armed would let key repeat count as new presses.
void ClearFrame() {
  for (auto& [name, keys] : Axes()) {
    keys->keyValue = 0;
    keys->padChanged = 0;
  }
}

int DetectController() {
  PadSnapshot& pad = Pad();
  if (!platform::Installed()) return pad.controllerIndex;
  for (int index = 0; index < 4; ++index) {
    platform::PadState state;
    if (platform::Current().PadStateAt(index, state)) {
      pad.state = state;
      // The index is not put back to -1 when the controller goes away, so the message box appears
      // once until Reset.
      if (pad.controllerIndex == -1) {
        platform::Current().MessageBox("Controller Detected",
                                       "Input_Manager: Controller " + std::to_string(index) + " connected");
      }
      pad.controllerIndex = index;
      return index;
    }
  }
  // No pad answers: the zero state (packet 0) releases every pad value once.
  pad.state = platform::PadState{};
  // The old index is returned and kept, which lets PollController pass its -1 test and act on the
  // zero state.
  return pad.controllerIndex;
}

void OnKeyEvent(const platform::Event& event) {
  const bool down = event.type == platform::Event::Type::KeyDown;
  if (!down && event.type != platform::Event::Type::KeyUp) return;
  // Alt comes as a system key, which the key messages never carry: it
  // answers only GetKey (held), like the left-hand Shift and Ctrl names.
  if (event.vk == platform::VK_MENU) return;
  for (const auto& [name, code] : KeyNameTable()) {
    if (code != static_cast<uint32_t>(event.vk) || IsPadName(name)) continue;
    for (auto& [axisName, keys] : Axes()) {
      const int i = PositionOf(*keys, name);
      if (i < 0) continue;
      if (down) {
        // A held key sends repeated key-down events, and only the first may count. Holding the key
        // at position 1 sets keyValue to 1 and armed to 0; the repeats then do nothing until a
        // key-up. The flag belongs to the axis, so a second key of the same axis adds no press
        // meanwhile.
        if (keys->armed) {
          keys->keyValue = SignOf(i);
          keys->armed = 0;
        }
      } else {
        // The press of this frame stands even when its release came in the
        // same pump (a quick tap); ClearFrame ends it at the next frame.
        keys->armed = 1;
      }
    }
  }
}

void PollController() {
  PadSnapshot& pad = Pad();
  // An equal packet number means that the snapshot has not changed since the last poll.
  if (pad.controllerIndex == -1 || pad.state.packet == pad.last.packet) return;
  const platform::PadState& now = pad.state;
  const platform::PadState& prev = pad.last;
  for (auto& [axisName, keys] : Axes()) {
    int v = 0, p = 0, dead = 0;
    switch (keys->axis) {
      case 1: v = now.leftX; p = prev.leftX; dead = 7849; break;
      case 2: v = now.leftY; p = prev.leftY; dead = 7849; break;
      case 4: v = now.rightX; p = prev.rightX; dead = 8689; break;
      case 5: v = now.rightY; p = prev.rightY; dead = 8689; break;
      case 9: v = now.leftTrigger; p = prev.leftTrigger; break;
      case 10: v = now.rightTrigger; p = prev.rightTrigger; break;
      // This continues the loop over the axes, so an axis without a stick or trigger keeps the
      // padValue its buttons gave it.
      default: continue;
    }
    if (keys->axis == 9 || keys->axis == 10) {
      keys->padValue = v > 30 ? 1 : 0;
      if ((p <= 30 && v > 30) || (p > 30 && v <= 30)) keys->padChanged = 1;
    } else {
      // A stick within the dead range counts as centred: for leftX, 7849 gives 0, 7850 gives 1 and
      // -7850 gives -1.
      keys->padValue = std::abs(v) <= dead ? 0 : (v > 0 ? 1 : -1);
      // Only crossing the edge of the dead range is a change: from 0 to 10000 sets padChanged,
      // from 10000 to 12000 does not.
      if ((std::abs(p) <= dead && std::abs(v) > dead) || (std::abs(p) > dead && std::abs(v) <= dead)) {
        keys->padChanged = 1;
      }
    }
  }
  // XOR leaves the bits that differ: 0x1000 before and 0x3000 now give 0x2000, so a button that
  // stays down is not handled again. This pass follows the sticks, so a button change overrides
  // the stick's value on a shared axis.
  const uint32_t changed = static_cast<uint32_t>(prev.buttons ^ now.buttons);
  for (const auto& [name, code] : KeyNameTable()) {
    if (code == 0 || !IsPadName(name) || (code & changed) != code) continue;
    for (auto& [axisName, keys] : Axes()) {
      const int i = PositionOf(*keys, name);
      if (i < 0) continue;
      keys->padChanged = 1;
      if ((now.buttons & code) == code) {
        keys->padValue = SignOf(i);
        keys->armed = 0;
      } else {
        keys->padValue = 0;
        keys->armed = 1;
      }
    }
  }
  // Must come last, as `prev` refers to pad.last. Without it the packets would keep differing and
  // the same changes would be reported at every poll.
  pad.last = pad.state;
}

// A key released while another window has the focus sends no key-up here, which would leave its
// axis disarmed. Axes with nothing held any more are armed again.
void OnFocusGained() {
  if (!platform::Installed()) return;
  for (auto& [axisName, keys] : Axes()) {
    if (keys->armed) continue;
    bool anyHeld = false;
    for (const std::string& name : keys->buttonNames) {
      if (name.empty() || IsPadName(name)) continue;
      const uint32_t code = CodeOf(name);
      if (code && platform::Current().AsyncKeyDown(static_cast<int>(code))) anyHeld = true;
    }
    // An axis the controller still holds stays disarmed; its own release arms it.
    if (!anyHeld && keys->padValue == 0) keys->armed = 1;
  }
}

int ControllerIndex() { return Pad().controllerIndex; }

void Reset() {
  Axes().clear();
  Pad() = PadSnapshot{};
}

}  // namespace Input
