/*
 * Plays key and controller input into the Input axes and checks their two answers: GetKeyDown for
 * a press that begins in the current frame, GetKey for what is held now. Frame hands key events
 * straight to Input::OnKeyEvent, while keys scripted with KeyDownAt are drained through PollEvent.
 * Input keeps static state and the platform is installed globally, so the fixture resets both
 * around a test. A pad state scripted for Frame() + 1 takes two calls of Frame: the first ends the
 * current frame, the second polls the new state.
 */
#include "core/input.h"

#include <gtest/gtest.h>

#include "platform/scripted_platform.h"

namespace {

// Deserialize takes the key and the whole text line, so {"axis", "1"} becomes Deserialize("axis",
// "axis: 1"). Keys left out of the list keep what a new Keys holds.
std::shared_ptr<Keys> MakeAxis(const std::string& name, const std::vector<std::pair<std::string, std::string>>& lines) {
  auto keys = std::make_shared<Keys>();
  keys->Deserialize("m_Name", "m_Name: " + name);
  for (const auto& [key, value] : lines) keys->Deserialize(key, key + ": " + value);
  return keys;
}

platform::Event Key(bool down, int vk) {
  platform::Event e;
  e.type = down ? platform::Event::Type::KeyDown : platform::Event::Type::KeyUp;
  e.vk = vk;
  return e;
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    auto p = std::make_unique<platform::ScriptedPlatform>();
    // Taken before the move, which leaves p empty. Install receives ownership, so the raw pointer
    // may be used until TearDown uninstalls the platform.
    scripted = p.get();
    platform::Install(std::move(p));
    // The pad tests rely on these bindings: axis "1" follows leftX, Dash's axis "10" follows
    // rightTrigger, and "joystick button 0" answers to PAD_A.
    std::string error;
    scripted->CreateMainWindow(platform::WindowDesc{}, error);
    Input::AddAxis(MakeAxis("Horizontal", {{"negativeButton", "left"}, {"positiveButton", "right"},
                                           {"altNegativeButton", "a"}, {"altPositiveButton", "d"},
                                           {"axis", "1"}}));
    Input::AddAxis(MakeAxis("Jump", {{"negativeButton", ""}, {"positiveButton", "space"},
                                     {"altNegativeButton", ""}, {"altPositiveButton", "joystick button 0"}}));
    Input::AddAxis(MakeAxis("Dash", {{"negativeButton", ""}, {"positiveButton", "left shift"},
                                     {"altNegativeButton", ""}, {"altPositiveButton", "x"}, {"axis", "10"}}));
  }
  void TearDown() override {
    Input::Reset();
    platform::Uninstall();
  }
  // One frame of the loop's input steps with the given key events.
  void Frame(const std::vector<platform::Event>& events = {}) {
    // ClearFrame comes first, so presses found in this frame stay readable after Frame returns and
    // vanish at the next call. WaitFrameEnd comes last and moves the script on to its next frame.
    Input::ClearFrame();
    Input::DetectController();
    for (const auto& e : events) Input::OnKeyEvent(e);
    Input::PollController();
    scripted->WaitFrameEnd(scripted->SteadyNs(), 16666668);
  }
  platform::ScriptedPlatform* scripted = nullptr;
};

TEST_F(InputTest, KeyDownCountsOnlyTheFirstPressUntilReleased) {
  Frame({Key(true, 'D')});
  EXPECT_EQ(Input::GetKeyDown("Horizontal"), 1);
  Frame({Key(true, 'D')});  // auto-repeat
  EXPECT_EQ(Input::GetKeyDown("Horizontal"), 0);
  // The release lets the axis count a new press; the left arrow below would otherwise arrive while
  // D is still held.
  Frame({Key(false, 'D')});
  EXPECT_EQ(Input::GetKeyDown("Horizontal"), 0);
  Frame({Key(true, 37)});  // left arrow: list position 0, negative
  EXPECT_EQ(Input::GetKeyDown("Horizontal"), -1);
}

TEST_F(InputTest, GetKeyReadsHeldKeysOnlyWhileTheWindowIsActive) {
  scripted->KeyDownAt(0, 39);
  platform::Event e;
  // The events are dropped, so the 1 below comes from the platform's held keys, without a call of
  // OnKeyEvent.
  while (scripted->PollEvent(e)) {
  }
  EXPECT_EQ(Input::GetKey("Horizontal"), 1);
  scripted->SetActive(false);
  EXPECT_EQ(Input::GetKey("Horizontal"), 0);
  scripted->SetActive(true);
  EXPECT_EQ(Input::GetKey("Nonexistent"), 0);
}

TEST_F(InputTest, GenericModifierMessagesNeverMatchLeftShift) {
  Frame({Key(true, 16)});  // key messages carry the generic Shift code
  EXPECT_EQ(Input::GetKeyDown("Dash"), 0);
  // GetKey asks the held-key state with the left-shift code itself.
  EXPECT_EQ(Input::GetKey("Dash"), 0);
}

TEST_F(InputTest, UnknownAxisInGetKeyDownReadsZeroAndReportsOnce) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(Input::GetKeyDown("Fly"), 0);
  EXPECT_EQ(Input::GetKeyDown("Fly"), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string message = "Cannot find key: Fly, check Input.GetKeyDown(Fly)";
  ASSERT_NE(out.find(message), std::string::npos);
  EXPECT_EQ(out.find(message), out.rfind(message));
}

TEST_F(InputTest, KeyReleasedWhileUnfocusedDoesNotLeaveTheAxisDisarmed) {
  Frame({Key(true, 32)});
  EXPECT_EQ(Input::GetKeyDown("Jump"), 1);
  // The release happens elsewhere: no key-up reaches the manager.
  Input::OnFocusGained();
  // Without the OnFocusGained above, this key-down would pass for auto-repeat of the first one and
  // read 0.
  Frame({Key(true, 32)});
  EXPECT_EQ(Input::GetKeyDown("Jump"), 1);
}

TEST_F(InputTest, ControllerDetectedOnceAndPadBeatsKeyboard) {
  platform::PadState pad;
  pad.leftX = 20000;
  scripted->PadAt(0, 0, pad);
  Frame();
  ASSERT_EQ(scripted->Boxes().size(), 1u);
  EXPECT_EQ(scripted->Boxes()[0].caption, "Controller Detected");
  EXPECT_EQ(scripted->Boxes()[0].text, "Input_Manager: Controller 0 connected");
  EXPECT_EQ(Input::GetKeyDown("Horizontal"), 1);
  // Held left arrow loses to the pad's right.
  scripted->KeyDownAt(scripted->Frame(), 37);
  platform::Event e;
  while (scripted->PollEvent(e)) {
  }
  EXPECT_EQ(Input::GetKey("Horizontal"), 1);
  // Unplug and plug again: no second box.
  scripted->UnplugPadAt(scripted->Frame() + 1, 0);
  // The pad goes away in the second of these frames and returns in the second of the next pair, so
  // DetectController meets it anew.
  Frame();
  Frame();
  scripted->PadAt(scripted->Frame() + 1, 0, pad);
  Frame();
  Frame();
  EXPECT_EQ(scripted->Boxes().size(), 1u);
}

struct StickCase {
  int16_t value;
  int expectValue;
};

TEST_F(InputTest, StickDeadZoneAndTriggerThreshold) {
  // The limits sit between neighbouring values: a stick at 7849 counts as centred and at 7850 as
  // pushed, on both signs, while a trigger turns on between 30 and 31.
  const StickCase sticks[] = {{7849, 0}, {7850, 1}, {-7850, -1}, {-7849, 0}};
  for (const auto& c : sticks) {
    // Rows start from 0, so the -1 left by the -7850 row cannot reach the -7849 row.
    Input::Axes()["Horizontal"]->padValue = 0;
    platform::PadState pad;
    pad.leftX = c.value;
    scripted->PadAt(scripted->Frame() + 1, 0, pad);
    Frame();
    Frame();
    EXPECT_EQ(Input::Axes()["Horizontal"]->padValue, c.expectValue) << c.value;
  }
  const StickCase triggers[] = {{30, 0}, {31, 1}};
  for (const auto& c : triggers) {
    platform::PadState pad;
    pad.rightTrigger = static_cast<uint8_t>(c.value);
    scripted->PadAt(scripted->Frame() + 1, 0, pad);
    Frame();
    Frame();
    EXPECT_EQ(Input::Axes()["Dash"]->padValue, c.expectValue) << c.value;
  }
}

TEST_F(InputTest, StickCrossingStraightOverMissesKeyDownButNotKey) {
  platform::PadState pad;
  pad.leftX = 20000;
  scripted->PadAt(0, 0, pad);
  Frame();
  Frame();
  pad.leftX = -20000;
  scripted->PadAt(scripted->Frame() + 1, 0, pad);
  Frame();
  Frame();
  // The value goes from 1 to -1 with no frame at 0 between them. GetKeyDown reports a push that
  // starts from the centre, so it stays 0, while GetKey reads the present side.
  EXPECT_EQ(Input::GetKeyDown("Horizontal"), 0);
  EXPECT_EQ(Input::GetKey("Horizontal"), -1);
}

TEST_F(InputTest, PadButtonPressesAndReleases) {
  platform::PadState pad;
  scripted->PadAt(0, 0, pad);
  Frame();
  pad.buttons = platform::PAD_A;
  scripted->PadAt(scripted->Frame() + 1, 0, pad);
  Frame();
  Frame();
  EXPECT_EQ(Input::GetKeyDown("Jump"), 1);
  EXPECT_EQ(Input::GetKey("Jump"), 1);
  Frame();
  EXPECT_EQ(Input::GetKeyDown("Jump"), 0);
  pad.buttons = 0;
  scripted->PadAt(scripted->Frame() + 1, 0, pad);
  Frame();
  Frame();
  EXPECT_EQ(Input::GetKey("Jump"), 0);
}

// Presses and releases queued on the scripted platform and taken by its pump,
// as the main loop takes them; each row lists the events of frames 0..3 and
// what GetKeyDown("Jump") (space) answers in each of those frames.
TEST_F(InputTest, APressReleasedInItsOwnFrameStillReadsAsAPress) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, bool>> events;  // frame, down
    std::vector<int> expect;                   // frames 0..3
  };
  // In the "release and press again" row the press in frame 0 gives 1, the up in frame 2 arms the
  // axis again, the down behind it counts as new, and frame 3 starts cleared: 1, 0, 1, 0.
  const Case cases[] = {
      {"tap within one frame", {{0, true}, {0, false}}, {1, 0, 0, 0}},
      {"tap, then a tap the next frame", {{0, true}, {0, false}, {1, true}, {1, false}}, {1, 1, 0, 0}},
      {"two taps in one frame count as one press", {{0, true}, {0, false}, {0, true}, {0, false}}, {1, 0, 0, 0}},
      {"held over frames, released later", {{0, true}, {2, false}}, {1, 0, 0, 0}},
      {"release and press again in one frame", {{0, true}, {2, false}, {2, true}}, {1, 0, 1, 0}},
      {"auto-repeat while held is no press", {{0, true}, {1, true}, {2, true}}, {1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set by hand because the row before may end with space held, and the closing Frame() passes
    // Input no key events.
    Input::Axes()["Jump"]->armed = 1;
    const int first = scripted->Frame();
    for (const auto& [frame, down] : c.events) {
      if (down) scripted->KeyDownAt(first + frame, 32);
      else scripted->KeyUpAt(first + frame, 32);
    }
    for (int frame = 0; frame < 4; ++frame) {
      Input::ClearFrame();
      platform::Event e;
      while (scripted->PollEvent(e)) Input::OnKeyEvent(e);
      EXPECT_EQ(Input::GetKeyDown("Jump"), c.expect[frame]) << "frame " << frame;
      scripted->WaitFrameEnd(scripted->SteadyNs(), 16666668);
    }
    scripted->KeyUpAt(scripted->Frame(), 32);  // a row that ends held lets go before the next
    Frame();
  }
}

TEST_F(InputTest, AKeyBoundToTwoAxesFiresOnBoth) {
  Input::AddAxis(MakeAxis("Fire1", {{"negativeButton", ""}, {"positiveButton", "x"}}));
  // 'X' matches Dash's altPositiveButton and Fire1's positiveButton, so the search must go on
  // after its first match.
  Frame({Key(true, 'X')});
  EXPECT_EQ(Input::GetKeyDown("Dash"), 1);
  EXPECT_EQ(Input::GetKeyDown("Fire1"), 1);
}

}  // namespace

namespace {

// The two answers differ here: the key-down for 18 given to OnKeyEvent counts no press, while the
// same key scripted as held is seen by GetKey.
TEST_F(InputTest, AltIsASystemKeyAndNeverAPress) {
  Input::AddAxis(MakeAxis("Menu", {{"negativeButton", ""}, {"positiveButton", "left alt"}}));
  Frame({Key(true, 18)});
  EXPECT_EQ(Input::GetKeyDown("Menu"), 0);
  scripted->KeyDownAt(scripted->Frame(), 18);
  platform::Event e;
  while (scripted->PollEvent(e)) {
  }
  EXPECT_EQ(Input::GetKey("Menu"), 1);  // held: answered
}

}  // namespace
