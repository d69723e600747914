// The shipped menu and first level run as a player sees them: crates fall
// through the ward circle and rest on the floor, the knight animates, the
// braziers throw embers, the sign's dialogue is typed out, and the scene's
// music and the menu's chimes are heard. Headless, on the data copy.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

#include "audio/sound_system.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/mono_behaviour.h"
#include "core/transform.h"
#include "particles/particle_system.h"
#include "physics/rigid_body.h"
#include "render/animator.h"
#include "render/dialogue.h"
#include "render/sprite_renderer.h"
#include "render/sprite_text.h"
#include "support/game_fixture.h"

namespace {

// Counts the objects entering its owner's trigger.
class TriggerWatch : public MonoBehaviour {
  MW_BEHAVIOUR(TriggerWatch)

 public:
  TriggerWatch() : MonoBehaviour("TriggerWatch") {}
  void OnTriggerEnter(GameObject* other) override {
    if (other) entered.insert(other->objectNumber);
  }
  std::set<int64_t> entered;
};

class ShowcaseTest : public testing_support::GameFixture {
 protected:
  std::vector<GameObject*> Named(const std::string& name) {
    std::vector<GameObject*> found;
    for (GameObject* object : FactoryInstance->liveObjects) {
      if (object->m_Name == name) found.push_back(object);
    }
    return found;
  }
  GameObject* One(const std::string& name) {
    std::vector<GameObject*> found = Named(name);
    return found.empty() ? nullptr : found.front();
  }
  // The loudest sample of the next frame's mix.
  float Peak() {
    float peak = 0.0f;
    for (float s : Platform().PullAudio(800)) peak = std::max(peak, std::fabs(s));
    return peak;
  }
  bool Ends(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
  }
};

TEST_F(ShowcaseTest, TheMenuDropsItsCratesAnimatesAndPlays) {
  ASSERT_EQ(Start(), 0);
  ASSERT_EQ(CurrentSceneFile, "Main_Menu.txt");
  GameObject* ward = One("WardZone");
  GameObject* knight = One("Knight");
  GameObject* torch = One("Torch");
  GameObject* sign = One("Sign");
  ASSERT_TRUE(ward && knight && torch && sign);
  const std::vector<GameObject*> crates = Named("Crate");
  ASSERT_EQ(crates.size(), 3u);
  auto* watch = new TriggerWatch();
  watch->owner = ward;
  watch->started = true;
  ward->behaviours["TriggerWatch"] = watch;

  std::set<int> knightFrames;
  float loudest = 0.0f;
  for (int frame = 0; frame < 240; ++frame) {
    RunFrames(1);
    knightFrames.insert(knight->spriteRenderer->frameColumn);
    loudest = std::max(loudest, Peak());
  }

  // Every crate passed the ward (a trigger, not a wall) and came to rest:
  // two on the floor (its top at -3.5), the third on them.
  EXPECT_EQ(watch->entered.size(), 3u);
  int onFloor = 0;
  for (GameObject* crate : crates) {
    EXPECT_LT(std::fabs(crate->rigidBody->velocity.y), 0.05f);
    EXPECT_GT(crate->transform->position.y, -3.05f);
    EXPECT_LT(crate->transform->position.y, -1.9f);
    if (std::fabs(crate->transform->position.y + 3.0f) < 0.05f) ++onFloor;
  }
  EXPECT_EQ(onFloor, 2);

  // The knight's idle row ran through its four frames.
  EXPECT_EQ(knightFrames.size(), 4u);
  EXPECT_EQ(knight->spriteRenderer->animationRow, 0);

  // The brazier's embers are alive, around and above the bowl.
  ASSERT_NE(torch->particleSystem, nullptr);
  const auto& embers = *torch->particleSystem->particleSystem;
  ASSERT_GT(embers.NumAliveParticles(), 20u);
  EXPECT_GT(embers.particles.pos[0].y, torch->transform->position.y);

  // The sign's dialogue is on its first page, typed out in full. A text no
  // trigger loaded reads its file's first line before its first page turn
  // (the "Hello World" page, which the sign's timings end at once), so the
  // sign's file starts with an empty line.
  std::string firstLine;
  {
    std::ifstream in(data.Path("dialogue/Sign.txt"));
    ReadTextLine(in, firstLine);
    EXPECT_EQ(firstLine, "");
    ReadTextLine(in, firstLine);
  }
  ASSERT_FALSE(firstLine.empty());
  EXPECT_EQ(sign->spriteText->visibleText.substr(0, 20), firstLine.substr(0, 20));

  // The menu music plays, and the chimes were mixed over it.
  SoundSystem& sound = *SoundSystemInstance;
  EXPECT_TRUE(Ends(sound.currentMusicPath, "bgm_menu.ogg"));
  EXPECT_TRUE(sound.Mixer().IsPlaying(sound.musicChannel));
  EXPECT_GT(loudest, 0.05f);
  GameObject* chimes = One("Chimes");
  ASSERT_NE(chimes, nullptr);
  EXPECT_EQ(chimes->behaviours.at("SFXManager")->Param("Current_Index"), 3.0f);
}

TEST_F(ShowcaseTest, LevelZeroWalksItsKnightAndSwitchesTheMusic) {
  ASSERT_EQ(Start(), 0);
  RunFrames(30);
  FactoryInstance->LoadScene("Level0.txt", true);
  RunFrames(150);
  ASSERT_EQ(CurrentSceneFile, "Level0.txt");
  SoundSystem& sound = *SoundSystemInstance;
  EXPECT_TRUE(Ends(sound.currentMusicPath, "bgm_normal.ogg")) << sound.currentMusicPath;
  EXPECT_TRUE(sound.Mixer().IsPlaying(sound.musicChannel));
  EXPECT_GT(Peak(), 0.0f);

  // The knight runs the stored walk animation, row 1 of the sheet.
  GameObject* knight = One("Knight");
  ASSERT_NE(knight, nullptr);
  EXPECT_EQ(knight->spriteRenderer->animationRow, 1);
  const int before = knight->spriteRenderer->frameColumn;
  RunFrames(8);
  EXPECT_NE(knight->spriteRenderer->frameColumn, before);
  ASSERT_NE(knight->animator, nullptr);
  knight->animator->Play("KnightIdle", *knight);
  EXPECT_EQ(knight->spriteRenderer->animationRow, 0);

  for (GameObject* crate : Named("Crate")) {
    EXPECT_LT(std::fabs(crate->rigidBody->velocity.y), 0.05f) << crate->transform->position.y;
    EXPECT_NEAR(crate->transform->position.y, -3.0f, 0.05f);
  }
}

}  // namespace
