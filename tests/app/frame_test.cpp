// The frame's rules, run through the real start-up/frame/shut-down seam.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/factory.h"
#include "core/globals.h"
#include "core/log_window.h"
#include "core/mono_behaviour.h"
#include "core/timer.h"
#include "core/transform.h"
#include "support/game_fixture.h"

namespace {

// The list is a function-local static, so it is shared by every probe and outlives each test;
// entries stay in call order, which the order checks below rely on.
std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// Records its lifecycle calls as "<id>.<call>".
class Probe : public MonoBehaviour {
  MW_BEHAVIOUR(Probe)

 public:
  explicit Probe(const std::string& n = "Probe") : MonoBehaviour(n) {}
  void Start() override { Journal().push_back(id + ".Start"); }
  // The entry is written before either throw, so an update that fails still counts as one call.
  void Update() override {
    Journal().push_back(id + ".Update");
    if (throwOnUpdate == 1) throw ErrorLog("Probe", 7, "probe failed");
    if (throwOnUpdate == 2) (void)std::stoi("not a number");
    if (spawnOnUpdate) {
      // Cleared before the child is made, so one request yields one child; the child's own flag
      // starts false, so it spawns nothing further.
      spawnOnUpdate = false;
      GameObject* made = FactoryInstance->CreateEmptyObject();
      made->m_IsActive = 1;
      auto* child = new Probe("Child");
      child->owner = made;
      made->behaviours["Child"] = child;
    }
  }
  int throwOnUpdate = 0;
  bool spawnOnUpdate = false;
};

// The id is both the key in `behaviours` and the prefix of the journal entries, so ids must differ
// within an object, and across objects whose calls a test counts apart.
Probe* Attach(GameObject* object, const std::string& id) {
  auto* p = new Probe(id);
  p->owner = object;
  object->behaviours[id] = p;
  return p;
}

// Takes an int rather than a bool so that a test can pass 2, a value that is neither 0 nor 1.
GameObject* NewObject(int active) {
  GameObject* o = FactoryInstance->CreateEmptyObject();
  o->m_IsActive = active;
  return o;
}

// Matches whole entries, and gives 0 for a call that never happened.
size_t Count(const std::string& entry) {
  size_t n = 0;
  for (const auto& e : Journal()) n += e == entry;
  return n;
}

class FrameTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    // Entries left by an earlier test in the same process would otherwise spoil the counts.
    Journal().clear();
    ASSERT_EQ(Start(), 0);
  }
};

TEST_F(FrameTest, StartReachesInactiveObjectsButUpdateOnlyActiveOnes) {
  GameObject* sleeping = NewObject(0);
  GameObject* awake = NewObject(1);
  GameObject* odd = NewObject(2);
  Attach(sleeping, "Sleeping");
  Attach(awake, "Awake");
  Attach(odd, "Odd");
  RunFrames(2);
  EXPECT_EQ(Count("Sleeping.Start"), 1u);
  EXPECT_EQ(Count("Sleeping.Update"), 0u);
  EXPECT_EQ(Count("Awake.Start"), 1u);
  EXPECT_EQ(Count("Awake.Update"), 2u);
  EXPECT_EQ(Count("Odd.Start"), 1u);
  EXPECT_EQ(Count("Odd.Update"), 0u);  // active means exactly 1
  // Every behaviour is started before the frame's first update.
  EXPECT_EQ(Journal()[0].substr(Journal()[0].find('.')), ".Start");
}

// 'B' is 66, 'a' 97 and 'b' 98, so the capital comes first. Attaching in the order b, B, a makes
// sure that neither insertion order nor a case-blind sort would pass.
TEST_F(FrameTest, BehavioursRunInByteOrderOfTheirNames) {
  GameObject* o = NewObject(1);
  Attach(o, "b");
  Attach(o, "B");
  Attach(o, "a");
  RunFrames(1);
  std::vector<std::string> updates;
  for (const auto& e : Journal()) {
    if (e.find(".Update") != std::string::npos) updates.push_back(e);
  }
  EXPECT_EQ(updates, (std::vector<std::string>{"B.Update", "a.Update", "b.Update"}));
}

// A2 throws between A1 and A3, so the lost updates cover both the rest of the same object and a
// later object. Counts of 1 after the second frame confirm that the first frame added none.
TEST_F(FrameTest, AnErrorStopsThatFramesWalkAndTheNextFrameRuns) {
  GameObject* first = NewObject(1);
  Attach(first, "A1");
  Probe* thrower = Attach(first, "A2");
  Attach(first, "A3");
  GameObject* later = NewObject(1);
  Attach(later, "L");
  thrower->throwOnUpdate = 1;
  testing::internal::CaptureStdout();
  RunFrames(1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("File: Probe, line: 7, error: probe failed"), std::string::npos);
  EXPECT_NE(LogWindow::Instance().Text().find("probe failed"), std::string::npos);
  EXPECT_EQ(Count("A3.Update"), 0u);
  EXPECT_EQ(Count("L.Update"), 0u);
  thrower->throwOnUpdate = 0;
  RunFrames(1);
  EXPECT_EQ(Count("A3.Update"), 1u);
  EXPECT_EQ(Count("L.Update"), 1u);
}

// `std::stoi` throws `std::invalid_argument` here, a different type from the `ErrorLog` of the
// test above.
TEST_F(FrameTest, StandardLibraryErrorsAreCaughtToo) {
  GameObject* o = NewObject(1);
  Attach(o, "T")->throwOnUpdate = 2;
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunFrames(3), 3);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(Count("T.Update"), 3u);
}

TEST_F(FrameTest, AnObjectMadeDuringUpdateIsStartedAndUpdatedThatFrame) {
  GameObject* o = NewObject(1);
  Attach(o, "Maker")->spawnOnUpdate = true;
  RunFrames(1);
  EXPECT_EQ(Count("Child.Start"), 1u);
  EXPECT_EQ(Count("Child.Update"), 1u);
}

TEST_F(FrameTest, TimeScaleZeroSkipsLogicButStillDraws) {
  GameObject* o = NewObject(1);
  Attach(o, "P");
  GameTime.timeScale = 0.0f;
  // Compared as a difference, since start-up may already have swapped.
  const int swaps = Platform().SwapCount();
  RunFrames(3);
  EXPECT_TRUE(Journal().empty());
  EXPECT_EQ(Platform().SwapCount(), swaps + 3);
  // A tenth of the speed still gives one whole update per frame; only zero skips it.
  GameTime.timeScale = 0.1f;
  RunFrames(1);
  EXPECT_EQ(Count("P.Update"), 1u);
}

TEST_F(FrameTest, DtIsOneSixtiethFromTheFirstFrameOn) {
  EXPECT_EQ(GameTime.dt, kFrameSeconds);
  RunFrames(1);
  // 1/60 rounded to the nearest float, hence the exact comparison.
  EXPECT_EQ(GameTime.dt, 0.016666668f);
  RunFrames(5);
  EXPECT_EQ(GameTime.dt, 0.016666668f);
  EXPECT_GE(GameTime.frameTime, GameTime.targetFrameTime);
}

TEST_F(FrameTest, SweepRunsAtTheEndOfTheFrame) {
  GameObject* o = NewObject(1);
  Attach(o, "Gone");
  // Counted while the object is still in the list, so its removal shows as exactly one fewer.
  const size_t before = FactoryInstance->liveObjects.size();
  o->m_IsActive = 0;
  RunFrames(1);
  EXPECT_EQ(FactoryInstance->liveObjects.size(), before - 1);
}

}  // namespace
