// Input scripts: what a player holds, frame by frame, as named axes.
//
// A script is written in axis names, never in keys or pad buttons: it is
// turned into key events or pad states through the axes the game read from
// Resources/Settings, so rebinding a key breaks no script. The file is run
// lengths of held states, one line each:
//
//   # comment
//   scene: Level5.txt
//   120 -                       (120 frames holding nothing)
//   14 Horizontal+              (14 frames holding the axis' positive side)
//   1 Horizontal+ Jump          (a press is the first frame of a held span)
//
// An axis without a sign is its positive side. Frames count from the first
// frame after the level was loaded.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace platform {
class ScriptedPlatform;
struct PadState;
}  // namespace platform

namespace playthrough {

// Axis name -> -1 or +1 (axes held at 0 are left out).
using AxisState = std::map<std::string, int>;

struct InputScript {
  std::string scene;
  std::vector<AxisState> frames;
};

// The text form above; Write(Read(text)) gives the text back.
std::string WriteScript(const InputScript& script, const std::string& comment);
// false with a message naming the line when the text is malformed.
bool ReadScript(const std::string& text, InputScript& script, std::string& error);
bool LoadScript(const std::string& path, InputScript& script, std::string& error);

enum class Device { Keys, Pad };

// Feeds the platform with what changes between `before` and `now` at platform
// frame `frame`: key downs and ups (keys), or the whole pad state of pad 0
// (pad). The keys and buttons come from the game's loaded axes. false (and a
// message) when an axis is unknown or has no key, button or stick of its kind.
bool Feed(platform::ScriptedPlatform& platform, Device device, int frame, const AxisState& before,
          const AxisState& now, std::string& error);

// A plugged-in pad at rest from `frame` on (pad runs plug it in at start-up).
void PlugPad(platform::ScriptedPlatform& platform, int frame);

// Queues a whole script from platform frame `first` on.
bool FeedScript(platform::ScriptedPlatform& platform, Device device, int first, const InputScript& script,
                std::string& error);

}  // namespace playthrough
