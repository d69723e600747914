// An OnDestroy that throws, in the real program on the shipped "Level6.txt"
// with its respawning platforms (breakable and timed ones): without a "ChunksSpawn"
// prefab each platform's OnDestroy queues its respawn and then throws. The
// store must report it once per object and go on with its state whole, in an
// immediate scene load and in the per-frame sweep (the sanitizers watch the
// walks that follow).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/factory.h"
#include "core/globals.h"
#include "core/log_window.h"
#include "core/mono_behaviour.h"
#include "core/transform.h"
#include "gameplay/level/platforms/breakable_platform_behaviour.h"
#include "support/game_fixture.h"

namespace {

using testing_support::FramesUntilAbove;

class ThrowingOnDestroy : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(std::remove(data.Path("Resources/Prefabs/ChunksSpawn.PREFAB").c_str()), 0);
    ASSERT_EQ(StartIn("Level6.txt"), 0);
    count = Platforms();
    ASSERT_GE(count, 3);
    LogWindow::Instance().Clear();
  }
  static std::vector<GameObject*> PlatformObjects() {
    std::vector<GameObject*> out;
    for (GameObject* object : FactoryInstance->liveObjects) {
      if (object->m_IsActive && object->GetComponent<BreakablePlatformBehaviour>()) out.push_back(object);
    }
    return out;
  }
  static int Platforms() { return static_cast<int>(PlatformObjects().size()); }
  int count = 0;  // the level's platforms
  static int Reports() {
    const std::string& log = LogWindow::Instance().Text();
    const std::string what = "Platform\" failed (BreakablePlatformBehaviour: ";
    int n = 0;
    for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) ++n;
    return n;
  }
  // Every live object is whole: the walk reads each one's components.
  static void ExpectStoreWhole() {
    for (GameObject* object : FactoryInstance->liveObjects) {
      ASSERT_NE(object, nullptr);
      EXPECT_NE(object->transform, nullptr) << object->m_Name;
      EXPECT_EQ(FactoryInstance->FindByUid(object->Uid()), object) << object->m_Name;
    }
  }
};

// "Fire1" skips to the next level: the load runs inside the level sequence's
// update, destroys the platforms at time scale 1 and must leave the
// store listing only live objects.
TEST_F(ThrowingOnDestroy, ImmediateLoadGoesOnAndReportsEachObjectOnce) {
  Platform().PressAt(Platform().Frame(), 'J');
  const int fade = FramesUntilAbove(2.0f);
  ASSERT_EQ(RunFrames(fade + 5), fade + 5);
  EXPECT_EQ(CurrentSceneFile, "Level7.txt");
  EXPECT_EQ(Platforms(), 0);
  EXPECT_EQ(Reports(), count) << LogWindow::Instance().Text();
  ExpectStoreWhole();
  EXPECT_EQ(FindObjectsByName("Player").size(), 1u);
  EXPECT_TRUE(FactoryInstance->delayedSpawns.empty());  // the level left takes its respawns along
  EXPECT_EQ(RunFrames(30), 30);
  EXPECT_EQ(Reports(), count);
}

// A platform ended in play: the sweep destroys it once, its one respawn comes
// back after "TimeToSpawn" (3 s), and a deferred switch asked for in the frame
// of a later throw still happens at that frame's end.
TEST_F(ThrowingOnDestroy, SweepDestroysOnceThenRunsTheSpawnsAndTheSwitch) {
  PlatformObjects()[0]->m_IsActive = 0;
  ASSERT_EQ(RunFrames(1), 1);
  EXPECT_EQ(Platforms(), count - 1);
  EXPECT_EQ(Reports(), 1);
  EXPECT_EQ(FactoryInstance->delayedSpawns.size(), 1u);
  ASSERT_EQ(RunFrames(10), 10);
  EXPECT_EQ(Reports(), 1);
  EXPECT_EQ(FactoryInstance->delayedSpawns.size(), 1u);  // no retry queues another
  ASSERT_EQ(RunFrames(FramesUntilAbove(3.0f)), FramesUntilAbove(3.0f));
  EXPECT_EQ(Platforms(), count);
  EXPECT_TRUE(FactoryInstance->delayedSpawns.empty());
  ExpectStoreWhole();

  PlatformObjects()[0]->m_IsActive = 0;
  ASSERT_TRUE(FactoryInstance->LoadScene("Level7.txt", true));
  ASSERT_EQ(RunFrames(1), 1);
  EXPECT_FALSE(FactoryInstance->pendingSceneSwitch);
  EXPECT_EQ(Platforms(), 0);
  EXPECT_GE(Reports(), 2);
  ExpectStoreWhole();
  EXPECT_EQ(RunFrames(5), 5);
}

}  // namespace
