// Input manager: the keyboard and one game pad as named axes.
//
// An axis (`Keys`) comes from the input-settings files; behaviours ask by name
// and get -1, 0 or +1. GetKey answers "held now", GetKeyDown "went down in
// this frame". Key events come from the main loop's pump, held keys and pads
// from the platform layer. Sticks and triggers are digital here.
//
// Keyboard names (virtual-key codes) drive only the keyboard paths and
// "joystick" names (pad button masks) only the pad paths, so a pad mask never
// reads as a keyboard key or the reverse.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

struct Keys {
  Keys();
  // One settings line; the key decides the field (unknown keys are ignored).
  void Deserialize(const std::string& key, const std::string& line);

  std::string m_Name;
  int32_t keyValue = 0;      // -1, 0, +1: a key of this axis went down this frame
  uint8_t armed = 1;         // 1 while no key or pad button of the axis is held
  int32_t padValue = 0;      // what the pad holds now on this axis
  uint8_t padChanged = 0;    // the pad value crossed zero/non-zero this frame
  std::string negativeButton, positiveButton, altNegativeButton, altPositiveButton;
  std::vector<std::string> buttonNames;  // every button line, in reading order
  float sensitivity = 0.0f;  // kept for the editor
  float gravity = 0.0f;      // kept for the editor
  int32_t axis = 0;          // pad axis: 1 LX, 2 LY, 4 RX, 5 RY, 9 LT, 10 RT
};

namespace Input {

// Key name -> virtual-key code or pad button mask; 0 for an unknown name.
const std::map<std::string, uint32_t>& KeyNameTable();
uint32_t CodeOf(const std::string& keyName);
bool IsPadName(const std::string& keyName);

std::map<std::string, std::shared_ptr<Keys>>& Axes();
// Enters the axis under its name; an axis of that name already there stays.
void AddAxis(const std::shared_ptr<Keys>& keys);

int GetKey(const std::string& axisName);
int GetKeyDown(const std::string& axisName);

// Main-loop calls, in frame order.
void ClearFrame();
int DetectController();
void OnKeyEvent(const platform::Event& event);
void PollController();
// Focus came back: axes whose keys were released meanwhile are armed again.
void OnFocusGained();

int ControllerIndex();
// Back to the state before start-up (axes, pad index, snapshots, reports).
void Reset();

}  // namespace Input
