/*
 * Converts input scripts between text and frames, and queues them as events on the scripted
 * platform. Writing folds runs of equal frames into one line and reading unfolds them. FeedScript
 * passes each pair of neighbouring frames to Feed, which queues nothing when they are equal, key
 * changes per axis for the keyboard, or one complete state for the pad. Keys, buttons and sticks
 * are looked up in Input's axes, so these must be loaded before feeding. Failures travel up as
 * false with the reason in `error`.
 */
#include "input_script.h"

#include <fstream>
#include <sstream>

#include "core/input.h"
#include "platform/scripted_platform.h"

namespace playthrough {

namespace {

std::string StateText(const AxisState& state) {
  if (state.empty()) return "-";
  std::string text;
  for (const auto& [axis, value] : state) {
    if (!text.empty()) text += ' ';
    // The sign is always written, so {Horizontal: 1, Jump: 1} becomes "Horizontal+ Jump+". The map
    // is sorted, so equal states give equal text.
    text += axis + (value > 0 ? "+" : "-");
  }
  return text;
}

// The keyboard key of one side of an axis: the main button first, then the
// alternative, whichever is a keyboard name.
int KeyOf(const Keys& keys, int sign) {
  for (const std::string* name : sign > 0 ? std::initializer_list<const std::string*>{&keys.positiveButton, &keys.altPositiveButton}
                                          : std::initializer_list<const std::string*>{&keys.negativeButton, &keys.altNegativeButton}) {
    // One axis can name both a key and a pad button in these fields, so pad names are passed over
    // here and PadButtonOf takes only those. A result of 0 means this side has no key.
    if (!name->empty() && !Input::IsPadName(*name) && Input::CodeOf(*name) != 0) return static_cast<int>(Input::CodeOf(*name));
  }
  return 0;
}

uint16_t PadButtonOf(const Keys& keys, int sign) {
  for (const std::string* name : sign > 0 ? std::initializer_list<const std::string*>{&keys.positiveButton, &keys.altPositiveButton}
                                          : std::initializer_list<const std::string*>{&keys.negativeButton, &keys.altNegativeButton}) {
    if (!name->empty() && Input::IsPadName(*name)) return static_cast<uint16_t>(Input::CodeOf(*name));
  }
  return 0;
}

const Keys* AxisNamed(const std::string& name, std::string& error) {
  auto it = Input::Axes().find(name);
  // An entry that holds a null pointer is treated like a missing axis, so callers can use the
  // returned pointer once it is not null.
  if (it == Input::Axes().end() || !it->second) {
    error = "the input settings have no axis " + name;
    return nullptr;
  }
  return it->second.get();
}

bool PadStateOf(const AxisState& state, platform::PadState& pad, std::string& error) {
  // Each state is built from rest, so whatever is no longer held is let go without a separate
  // release.
  pad = platform::PadState{};
  for (const auto& [name, value] : state) {
    const Keys* keys = AxisNamed(name, error);
    if (!keys) return false;
    constexpr int16_t kStick = 32767;
    // `continue` moves on to the next held axis, while `break` only leaves the switch and falls to
    // the button lookup below. The triggers serve the positive side alone; the negative side of
    // such an axis needs a button.
    switch (keys->axis) {
      case 1: pad.leftX = static_cast<int16_t>(value * kStick); continue;
      case 2: pad.leftY = static_cast<int16_t>(value * kStick); continue;
      case 4: pad.rightX = static_cast<int16_t>(value * kStick); continue;
      case 5: pad.rightY = static_cast<int16_t>(value * kStick); continue;
      case 9: if (value > 0) { pad.leftTrigger = 255; continue; } break;
      case 10: if (value > 0) { pad.rightTrigger = 255; continue; } break;
      default: break;
    }
    const uint16_t button = PadButtonOf(*keys, value);
    if (button == 0) {
      error = "axis " + name + (value > 0 ? "+" : "-") + " has no pad button or stick";
      return false;
    }
    // Buttons are combined with OR, so several axes held in one frame end up in the same state.
    pad.buttons |= button;
  }
  return true;
}

}  // namespace

std::string WriteScript(const InputScript& script, const std::string& comment) {
  std::ostringstream out;
  std::istringstream lines(comment);
  for (std::string line; std::getline(lines, line);) out << "# " << line << "\n";
  out << "scene: " << script.scene << "\n";
  for (size_t i = 0; i < script.frames.size();) {
    // Counts how many frames from i on are equal. Frames A A A B give "3 A" and then "1 B", with i
    // moving from 0 to 3 to 4.
    size_t run = 1;
    while (i + run < script.frames.size() && script.frames[i + run] == script.frames[i]) ++run;
    out << run << ' ' << StateText(script.frames[i]) << "\n";
    i += run;
  }
  return out.str();
}

bool ReadScript(const std::string& text, InputScript& script, std::string& error) {
  script = InputScript{};
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    // LoadScript opens the file in binary mode, so a carriage return from a CRLF file can still be
    // here and would end up in the last axis name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("scene: ", 0) == 0) {
      script.scene = line.substr(7);
      continue;
    }
    std::istringstream fields(line);
    long run = 0;
    std::string word;
    // The upper bound limits how many frames one line can add, as each is stored as its own copy
    // of the state.
    if (!(fields >> run) || run <= 0 || run > 1000000) {
      error = "line " + std::to_string(number) + ": expected a frame count, got \"" + line + "\"";
      return false;
    }
    AxisState state;
    while (fields >> word) {
      if (word == "-") continue;
      int sign = 1;
      // "Horizontal-" gives -1, and both "Jump" and "Jump+" give 1. A lone "+" leaves an empty
      // name, which is rejected below; a lone "-" was already taken as "nothing held".
      if (word.back() == '+' || word.back() == '-') {
        sign = word.back() == '+' ? 1 : -1;
        word.pop_back();
      }
      if (word.empty()) {
        error = "line " + std::to_string(number) + ": an axis without a name";
        return false;
      }
      // An axis named twice on a line keeps its last sign.
      state[word] = sign;
    }
    script.frames.insert(script.frames.end(), static_cast<size_t>(run), state);
  }
  // The scene line may stand anywhere among the frame lines, but it has to be there and name
  // something.
  if (script.scene.empty()) {
    error = "no \"scene: \" line";
    return false;
  }
  return true;
}

bool LoadScript(const std::string& path, InputScript& script, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  if (!ReadScript(text.str(), script, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

bool Feed(platform::ScriptedPlatform& platform, Device device, int frame, const AxisState& before,
          const AxisState& now, std::string& error) {
  if (before == now) return true;
  if (device == Device::Pad) {
    platform::PadState pad;
    if (!PadStateOf(now, pad, error)) return false;
    platform.PadAt(frame, 0, pad);
    return true;
  }
  auto valueIn = [](const AxisState& state, const std::string& axis) {
    auto it = state.find(axis);
    return it == state.end() ? 0 : it->second;
  };
  AxisState axes = before;
  // insert leaves existing names alone, so `axes` is used just for the union of names. The values
  // are read again from each state, with 0 for an axis that isn't in it.
  axes.insert(now.begin(), now.end());
  for (const auto& entry : axes) {
    const std::string& name = entry.first;
    const int was = valueIn(before, name), is = valueIn(now, name);
    if (was == is) continue;
    const Keys* keys = AxisNamed(name, error);
    if (!keys) return false;
    // The old side is released before the new one is pressed. Going from Horizontal -1 to 1 queues
    // an up for the negative key and a down for the positive key on the same frame.
    if (was != 0) platform.KeyUpAt(frame, KeyOf(*keys, was));
    if (is != 0) {
      const int key = KeyOf(*keys, is);
      if (key == 0) {
        error = "axis " + name + (is > 0 ? "+" : "-") + " has no keyboard key";
        return false;
      }
      platform.KeyDownAt(frame, key);
    }
  }
  return true;
}

void PlugPad(platform::ScriptedPlatform& platform, int frame) { platform.PadAt(frame, 0, platform::PadState{}); }

bool FeedScript(platform::ScriptedPlatform& platform, Device device, int first, const InputScript& script,
                std::string& error) {
  AxisState before;
  for (size_t i = 0; i < script.frames.size(); ++i) {
    // Script frame i lands on platform frame first + i. An error stops the feeding, but events
    // queued for earlier frames stay queued.
    if (!Feed(platform, device, first + static_cast<int>(i), before, script.frames[i], error)) return false;
    before = script.frames[i];
  }
  // Everything let go after the last frame.
  return Feed(platform, device, first + static_cast<int>(script.frames.size()), before, AxisState{}, error);
}

}  // namespace playthrough
