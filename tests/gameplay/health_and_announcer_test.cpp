// The health HUD's hits and tint, and the announcer riding its lift.
#include <gtest/gtest.h>

#include "core/timer.h"
#include "gameplay/level/announcer.h"
#include "gameplay/player/health_tint.h"
#include "gameplay_support.h"
#include "render/animator.h"
#include "render/sprite_renderer.h"

namespace gameplay_test {
namespace {

// Checks health hits first on local variables and a bare SpriteRenderer, with no game running,
// then an Announcer in a started game. TakeHealthHit changes the health and the dead flag through
// its arguments and refreshes the HUD's tint, which UpdateHealthTint can also do alone. The
// announcer is run once in a level with a lift that the test moves by hand, and once placed from
// its prefab without one.
TEST(HealthTint, ThreeHitsTintRedThenKillAndAFourthStaysAtZero) {
  SpriteRenderer hud;
  hud.colour[0] = 0.8f;
  int32_t health = 3;
  unsigned char dead = 0;
  struct After {
    int32_t health;
    float green;
    unsigned char dead;
  } steps[] = {{2, 1.0f, 0}, {1, 0.0f, 0}, {0, 0.0f, 1}, {0, 0.0f, 1}};
  for (const After& want : steps) {
    // Set again before each hit, because the first hit writes 1.0 here and would hide whether the
    // later ones leave the alpha alone.
    hud.colour[3] = 0.4f;  // the low-health blink's alpha
    TakeHealthHit(health, dead, false, &hud);
    SCOPED_TRACE(want.health);
    EXPECT_EQ(health, want.health);
    EXPECT_EQ(dead, want.dead);
    EXPECT_EQ(hud.frameColumn, want.health);
    EXPECT_EQ(hud.colour[1], want.green);
    EXPECT_EQ(hud.colour[2], want.green);
    EXPECT_EQ(hud.colour[0], 0.8f);  // red is never touched
    EXPECT_EQ(hud.colour[3], want.health > 1 ? 1.0f : 0.4f);
  }

  // Restored: white and opaque again.
  health = 3;
  UpdateHealthTint(health, &hud);
  EXPECT_EQ(hud.colour[1], 1.0f);
  EXPECT_EQ(hud.colour[2], 1.0f);
  EXPECT_EQ(hud.colour[3], 1.0f);
}

TEST(HealthTint, NoDamageOnlyRefreshesTheTintAndANullHudIsSkipped) {
  SpriteRenderer hud;
  hud.frameColumn = 3;
  // Starting from the red tint shows that the colour is worked out again even when no damage is
  // taken.
  hud.colour[1] = 0.0f;
  int32_t health = 3;
  unsigned char dead = 0;
  TakeHealthHit(health, dead, true, &hud);
  EXPECT_EQ(health, 3);
  EXPECT_EQ(hud.frameColumn, 3);
  EXPECT_EQ(hud.colour[1], 1.0f);
  health = 1;
  TakeHealthHit(health, dead, false, nullptr);
  EXPECT_EQ(health, 0);
  EXPECT_EQ(dead, 1);
}

class AnnouncerRun : public GameplayRun {};

TEST_F(AnnouncerRun, RidesTheLiftAndPlaysItsOpeningOnceThenTheLoop) {
  ASSERT_EQ(Start(), 0);
  for (float scale : {1.0f, 0.1f}) {
    SCOPED_TRACE(scale);
    // Loaded anew for each scale so that the announcer begins with its opening again.
    ASSERT_TRUE(FactoryInstance->LoadScene("Level1v2.txt", false));
    GameTime.timeScale = scale;
    std::vector<GameObject*> lifts = FindObjectsWithTag("LiftBase");
    std::vector<GameObject*> announcers = Named("Announcer");
    ASSERT_EQ(lifts.size(), 1u);
    ASSERT_EQ(announcers.size(), 1u);
    GameObject* lift = lifts[0];
    GameObject* announcer = announcers[0];
    const float yOffset = announcer->GetComponent<Announcer>()->Param("YOffset");
    EXPECT_FLOAT_EQ(yOffset, 1.5f);
    for (int frame = 1; frame <= 90; ++frame) {
      // Moved before the frame runs, so the exact comparisons below need the announcer to take up
      // the lift's new position within that same frame.
      lift->transform->position.y -= 1.0f / 60.0f;  // lowering
      RunFrames(1);
      ASSERT_EQ(announcer->transform->position.x, lift->transform->position.x);
      ASSERT_EQ(announcer->transform->position.y, lift->transform->position.y + yOffset);
      // The opening runs its 4 frames x 0.25 s lock (unscaled), then the loop.
      if (frame <= 60) {
        ASSERT_EQ(announcer->spriteRenderer->animName, "Announcer1anim") << frame;
      }
    }
    // At scale 0.1 these 90 frames are only 0.15 s of scaled time, so reaching the loop shows that
    // the lock ignores the scale.
    EXPECT_EQ(announcer->spriteRenderer->animName, "Announcer2anim");
    EXPECT_TRUE(announcer->GetComponent<Announcer>()->secondAnimationStarted);
  }
  GameTime.timeScale = 1.0f;
}

TEST_F(AnnouncerRun, WithoutALiftItStaysWhereTheSceneHasItAndCopiesStartAfresh) {
  ASSERT_EQ(Start(), 0);
  GameObject* announcer = Place("Announcer", Vec2(4, 2));
  RunFrames(5);
  EXPECT_EQ(announcer->transform->position, Vec2(4, 2));
  auto* behaviour = announcer->GetComponent<Announcer>();
  // Already set after five frames, well inside the sixty-frame opening, so the flag does not tell
  // which animation is on screen.
  EXPECT_TRUE(behaviour->secondAnimationStarted);
  std::unique_ptr<Announcer> copy(behaviour->Clone());
  // A clone keeps the parameters but not the running state: the flag and the lift handle start out
  // empty.
  EXPECT_FALSE(copy->secondAnimationStarted);
  EXPECT_FALSE(copy->lift);
  EXPECT_FLOAT_EQ(copy->Param("YOffset"), 1.5f);
}

}  // namespace
}  // namespace gameplay_test
