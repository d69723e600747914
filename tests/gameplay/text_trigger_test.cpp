// Text trigger zones in the shipped first level: the box and hint on entry,
// timed against untimed, turning pages and voices with "GroundPound", the
// end of the dialogue (the camera action's hold ended, the level moved on),
// and the exit that hides everything and rewinds the voices.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "audio/sound_behaviours.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/transform.h"
#include "gameplay/camera/cam_action_trigger.h"
#include "gameplay/level/scene_manager.h"
#include "gameplay/ui/text_trigger.h"
#include "render/sprite_renderer.h"
#include "render/sprite_text.h"
#include "support/game_fixture.h"

namespace {

TEST(TextTriggerNames, TheVoicePlayerIsNamedByTheIntegerPartOfItsIndex) {
  const struct {
    float index;
    const char* name;
  } cases[] = {
      {2.7f, "SFXPlayer2"}, {0.5f, "SFXPlayer0"}, {-1.0f, "SFXPlayer"}, {0.0f, "SFXPlayer"},
      {std::numeric_limits<float>::quiet_NaN(), "SFXPlayer"}, {3e9f, "SFXPlayer"},  // no integer: no number
  };
  for (const auto& c : cases) EXPECT_EQ(TextTriggerUIBehaviour::VoicePlayerName(c.index), c.name) << c.index;
}

class TextZone : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(StartIn("Level0.txt"), 0);
    RunFrames(2);
    trigger = FindWithTag("TEXTTRIGGER");
    box = FindByGameObjectName("Textbox");
    button = FindWithTag("TEXTBUTTON");
    player = FindObjectsByName("Player").front();
    ASSERT_TRUE(trigger && box && button && player);
    zone = trigger->GetComponent<TextTriggerUIBehaviour>();
    voices = GetComponentOf<SFXManager>(FindByGameObjectName("SFXPlayer"));
    ASSERT_TRUE(zone && voices && trigger->spriteText);
    EXPECT_EQ(zone->Param("PlaySound"), 1.0f);  // the shipped zone is named "TextTrigger"
  }
  void Enter() {
    player->transform->position = trigger->transform->position;
    player->SyncBounds();
    RunFrames(3);
  }
  void Leave() {
    player->transform->position = trigger->transform->position + Vec2(-5, 0);
    player->SyncBounds();
    RunFrames(3);
  }
  void Pound() {
    Platform().PressAt(Platform().Frame(), Input::CodeOf("c"));
    RunFrames(3);
  }
  static float Alpha(const GameObject* o) { return o->spriteRenderer->colour[3]; }
  SpriteText& Text() { return *trigger->spriteText; }

  GameObject *trigger = nullptr, *box = nullptr, *button = nullptr, *player = nullptr;
  TextTriggerUIBehaviour* zone = nullptr;
  SFXManager* voices = nullptr;
};

// Untimed (the shipped zone) and timed: the box's place and tint, the hint,
// and whether "GroundPound" turns the page and plays the next voice.
TEST_F(TextZone, EntryShowsTheBoxTintedByTheKindOfDialogue) {
  EXPECT_FALSE(Text().active);
  EXPECT_EQ(Alpha(box), 0.0f);
  const struct {
    bool timed;
    float green, blue, buttonAlpha;
    bool poundTurns;
  } cases[] = {{false, 0.3f, 0.6f, 0.8f, true}, {true, 0.6f, 0.3f, 0.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timed ? "timed" : "untimed");
    Text().timed = c.timed;
    box->transform->position = Vec2(0.3f, 0.3f);
    Enter();
    EXPECT_TRUE(Text().active);
    EXPECT_EQ(box->transform->position, Vec2(0.0f, -0.43f));
    EXPECT_FLOAT_EQ(Alpha(box), 0.3f);
    EXPECT_FLOAT_EQ(box->spriteRenderer->colour[1], c.green);
    EXPECT_FLOAT_EQ(box->spriteRenderer->colour[2], c.blue);
    EXPECT_FLOAT_EQ(Alpha(button), c.buttonAlpha);
    EXPECT_EQ(voices->Param("StartPlaying"), c.timed ? 1.0f : 0.0f);
    EXPECT_EQ(voices->Param("PressToSkip"), c.timed ? 0.0f : 1.0f);
    const std::string first = Text().pageText;
    EXPECT_EQ(first.rfind("You wake by the embers", 0), 0u) << first;
    Pound();
    EXPECT_EQ(Text().pageText != first, c.poundTurns) << Text().pageText;
    Leave();
  }
}

// The shipped dialogue: four pages, turned with "GroundPound"; once it has
// run out the box and hint hide, a waiting camera action ends its hold and
// the first level asks to go on.
TEST_F(TextZone, TheDialogueRunsOutThenTheCameraActionEndsAndLevel0MovesOn) {
  GameObject* cam = FactoryInstance->Instantiate("CamTrigger");
  cam->transform->position = Vec2(-30, 30);  // out of the player's way
  cam->SyncBounds();
  RunFrames(1);
  Enter();
  SceneManager* sequence = player->GetComponent<SceneManager>();
  for (int page = 0; page < 3; ++page) {
    EXPECT_FLOAT_EQ(voices->Param("Current_Index"), static_cast<float>(page + 1));  // one clip per page shown
    Pound();
    EXPECT_FLOAT_EQ(Alpha(box), 0.3f);
    EXPECT_FALSE(sequence->transitionRequest);
  }
  EXPECT_EQ(Text().pageText.rfind("Go on, wayfarer.", 0), 0u) << Text().pageText;
  EXPECT_EQ(cam->GetComponent<CamActionTrigger>()->Param("Stay Delay"), 5.0f);
  Pound();
  EXPECT_TRUE(TextTriggerUIBehaviour::DialogueRanOut(Text()));
  EXPECT_EQ(Alpha(box), 0.0f);
  EXPECT_EQ(Alpha(button), 0.0f);
  EXPECT_EQ(voices->Param("PressToSkip"), 0.0f);
  EXPECT_EQ(cam->GetComponent<CamActionTrigger>()->Param("Stay Delay"), 0.0f);
  EXPECT_TRUE(sequence->transitionRequest);
  for (int i = 0; i < 200 && CurrentSceneFile == "Level0.txt"; ++i) RunFrames(1);
  EXPECT_EQ(CurrentSceneFile, "Level1v2.txt");
}

// Leaving mid-dialogue hides it and rewinds the voices to "SFX_Index";
// coming back starts both from the beginning.
TEST_F(TextZone, ExitHidesEverythingAndRewindsTheVoices) {
  voices->SetParameter("SFX_Index", 1.0f);
  Enter();
  Pound();
  Pound();
  EXPECT_GT(voices->Param("Current_Index"), 2.0f);
  Leave();
  EXPECT_EQ(voices->Param("Current_Index"), 1.0f);
  EXPECT_EQ(voices->Param("StartPlaying"), 0.0f);
  EXPECT_EQ(voices->Param("PressToSkip"), 0.0f);
  EXPECT_FALSE(Text().active);
  EXPECT_EQ(Alpha(box), 0.0f);
  EXPECT_EQ(Alpha(button), 0.0f);
  Enter();
  EXPECT_EQ(Text().pageText.rfind("You wake by the embers", 0), 0u) << Text().pageText;
  EXPECT_FLOAT_EQ(Alpha(box), 0.3f);
}

// Anything else that enters refreshes the camera action but starts nothing.
TEST_F(TextZone, AnotherObjectEnteringOnlyLooksForTheCameraAction) {
  GameObject* crate = FindObjectsByName("Crate").front();
  GameObject* cam = FactoryInstance->Instantiate("CamTrigger");
  zone->OnTriggerEnter(crate);
  EXPECT_EQ(zone->camTrigger.Get(), cam);
  EXPECT_FALSE(Text().active);
  EXPECT_EQ(Alpha(box), 0.0f);
  EXPECT_EQ(voices->Param("PressToSkip"), 0.0f);
}

// Without a "Textbox" the voices still start, no dialogue does, and the
// missing box is said once.
TEST_F(TextZone, WithoutATextBoxTheVoicesStartAndTheMissingBoxIsSaidOnce) {
  box->m_IsActive = 0;
  RunFrames(1);
  testing::internal::CaptureStdout();
  Enter();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(voices->Param("PressToSkip"), 1.0f);
  EXPECT_FALSE(Text().active);
  size_t said = 0;
  for (size_t at = out.find("\"Textbox\""); at != std::string::npos; at = out.find("\"Textbox\"", at + 1)) ++said;
  EXPECT_EQ(said, 1u) << out;
}

}  // namespace
