// Moving platforms in the platforms' arena: routes read from the arena's path
// file, the start delay and a live speed change at time scale 1 and 0.1, the
// swinging and shuttling platforms, the lift, and who carries the player.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "arena_support.h"
#include "core/log_window.h"
#include "gameplay/level/platforms/lift_move.h"
#include "gameplay/level/platforms/moving_platform_behaviour_v2.h"
#include "gameplay/level/platforms/moving_platforms.h"
#include "gameplay/level/platforms/platform_path_follow.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/player/player_health.h"
#include "scene/path_graph.h"

namespace arena_test {
namespace {

class MovingPlatformGame : public ArenaGame {
 protected:
  // A path platform with no route of its own but `ids` (NODE_ID_1, _2, ...)
  // at `at`, moving at `speed`; it starts on the next frame.
  GameObject* Follower(Vec2 at, std::vector<float> ids, float speed) {
    GameObject* o = Place("PathPlatform", at);
    auto* f = Of<PlatformPathFollow>(o);
    f->SetParameter("Speed", speed);
    for (size_t i = 0; i < ids.size(); ++i) f->SetParameter("NODE_ID_" + std::to_string(i + 1), ids[i]);
    return o;
  }
  static Vec2 Node(float id) { return PathNodeIds().at(id); }
  static PlayerHealth* Health() { return Of<PlayerController>(PlayerObject())->Health(); }
};

TEST_F(MovingPlatformGame, ThePathRouteRunsInParameterOrderAndCycles) {
  Open("PlatformArena.txt");
  RunFrames(1);
  GameObject* platform = One("PathPlatform");
  auto* follow = Of<PlatformPathFollow>(platform);
  // "NODE_ID_1" 5, "NODE_ID_2" 7, "NODE_ID_10" 9: "NODE_ID_10" sorts before
  // "NODE_ID_2". It starts on node 5, so its first update is an arrival there.
  ASSERT_EQ(follow->nodes, (std::vector<Vec2>{Node(9), Node(7), Node(5)}));
  std::vector<Vec2> targets;
  for (int frame = 0; frame < 60 * 12 && targets.size() < 6; ++frame) {
    const Vec2 before = follow->nodes.front();
    RunFrames(1);
    if (follow->nodes.front() == before) continue;
    targets.push_back(follow->nodes.front());
    // A target is done within 0.1 of it or just past it.
    EXPECT_LT((platform->transform->position - before).Length(), 2.0f / 60.0f + 0.1f);
  }
  EXPECT_EQ(targets, (std::vector<Vec2>{Node(7), Node(5), Node(9), Node(7), Node(5), Node(9)}));
}

TEST_F(MovingPlatformGame, RouteEdgeCases) {
  Open("PlatformArena.txt");
  const size_t pathNodes = PathNodeIds().size();
  // One node: it heads there and stops within 0.1 of it.
  GameObject* single = Follower(Node(11) + Vec2(3, 0), {11}, 2);
  // A number the path file lacks is left out (and said), never added to the file's nodes.
  GameObject* gap = Follower(Vec2(-20, 8), {42, 5}, 2);
  // No number at all: it stands still.
  GameObject* none = Follower(Vec2(-24, 8), {}, 2);
  // A step of 0.25 that jumps over the first node: 3.125 short, it lands 0.125
  // past it, and is seen to have passed it instead of circling it for ever.
  GameObject* fast = Follower(Node(5) - Vec2(3.125f, 0), {5, 7}, 15);
  LogWindow::Instance().Clear();
  RunFrames(1);
  EXPECT_EQ(Of<PlatformPathFollow>(gap)->nodes, std::vector<Vec2>{Node(5)});
  EXPECT_EQ(PathNodeIds().size(), pathNodes);
  EXPECT_NE(LogWindow::Instance().Text().find("NODE_ID_1 names node 42"), std::string::npos)
      << LogWindow::Instance().Text();
  EXPECT_TRUE(Of<PlatformPathFollow>(none)->nodes.empty());
  // 3.125 units at 0.25 a frame: the thirteenth step passes node 5 and the
  // platform turns to node 7.
  int passedAt = 0;
  for (int frame = 2; frame <= 40 && !passedAt; ++frame) {
    RunFrames(1);
    if (Of<PlatformPathFollow>(fast)->nodes.front() == Node(7)) passedAt = frame;
  }
  EXPECT_EQ(passedAt, 13);
  RunFrames(150);
  const Vec2 rest = single->transform->position;
  EXPECT_LT((rest - Node(11)).Length(), 0.1f);
  RunFrames(30);
  EXPECT_EQ(single->transform->position, rest);
  EXPECT_EQ(none->transform->position, Vec2(-24, 8));
}

TEST_F(MovingPlatformGame, WithoutAPathFileTheRoutesStandStill) {
  std::filesystem::remove(data.Path("Resources/Scenes/AIPathFind/PlatformArenaAI.txt"));
  Open("PlatformArena.txt");
  RunFrames(120);
  EXPECT_TRUE(PathNodeIds().empty());
  EXPECT_EQ(One("PathPlatform")->transform->position, Vec2(0, 0));
  EXPECT_TRUE(Of<PlatformPathFollow>(One("PathPlatform"))->nodes.empty());
}

// "Start_Delay" 2 holds the platform for 2 s of scaled time (20 s of frames at
// 0.1); "Speed" is read every frame, so 6 -> 4 shows on the next step.
TEST_F(MovingPlatformGame, StartDelayCountsScaledTimeAndASpeedChangeShowsNextFrame) {
  for (float scale : {1.0f, 0.1f}) {
    SCOPED_TRACE(scale);
    Open("PlatformArena.txt", scale);
    GameObject* o = Follower(Node(5), {9, 7}, 6);
    auto* f = Of<PlatformPathFollow>(o);
    f->SetParameter("Start_Delay", 2);
    const float step = Step();
    int waiting = 0;
    for (float t = 0.0f; 2.0f > t; t += step) ++waiting;
    RunFrames(waiting);
    EXPECT_EQ(o->transform->position, Node(5));
    Vec2 last = o->transform->position;
    RunFrames(1);
    EXPECT_NEAR((o->transform->position - last).Length(), GameTime.dt * 6.0f * scale, 1e-5f);
    last = o->transform->position;
    f->SetParameter("Speed", 4);
    RunFrames(1);
    EXPECT_NEAR((o->transform->position - last).Length(), GameTime.dt * 4.0f * scale, 1e-5f);
    Stop();
  }
}

TEST_F(MovingPlatformGame, SwingingPlatformFlagsDefaultsTurnsAndDeath) {
  Open("PlatformArena.txt");
  GameObject* o = Place("MovingPlatform", Vec2(-24, 6));
  auto* swing = Of<MovingPlatforms>(o);
  // Only exactly 1 turns a flag on; with both axes it travels along y.
  const struct {
    float h, v, inverse;
    Vec2 direction;
  } flags[] = {{0, 1, 0, {0, 1}},  {1, 0, 0, {1, 0}},   {1, 0, 1, {-1, 0}}, {0, 1, 1, {0, -1}},
               {1, 1, 0, {0, 1}},  {0.5f, 0, 0, {0, 0}}, {0, 0, 0, {0, 0}}};
  for (const auto& c : flags) {
    swing->SetParameter("horizontal", c.h);
    swing->SetParameter("vertical", c.v);
    swing->SetParameter("inverseStart", c.inverse);
    swing->direction = Vec2();
    swing->Start();
    EXPECT_EQ(swing->direction, c.direction) << c.h << " " << c.v << " " << c.inverse;
  }

  // The defaults: along y, 3 units end to end, driven toward 3 units a second.
  swing->floatParameters = FactoryInstance->behaviourPrototypes.at("MovingPlatforms")->floatParameters;
  RunFrames(1);  // its Start
  ASSERT_EQ(swing->direction, Vec2(0, 1));
  EXPECT_FLOAT_EQ(swing->travelDistance, 3.0f);
  EXPECT_FLOAT_EQ(o->rigidBody->velocity.y, 3.0f * GameTime.dt);
  int turnedAt = -1, secondTurnAt = -1;
  float before = o->transform->position.y;
  float cooldown = swing->reverseTimer;
  for (int frame = 1; frame < 600 && secondTurnAt < 0; ++frame) {
    RunFrames(1);
    EXPECT_LE(std::fabs(o->rigidBody->velocity.y), 3.0f);
    EXPECT_EQ(o->transform->position.x, -24.0f);
    const bool turned = swing->reverseTimer > cooldown;
    cooldown = swing->reverseTimer;
    if (turned) {
      // A turn looks where the frame began: just out of the travel.
      EXPECT_TRUE(before > 6.0f + 1.5f || before < 6.0f - 1.5f) << before;
      EXPECT_EQ(swing->direction.y, turnedAt < 0 ? -1.0f : 1.0f);
      (turnedAt < 0 ? turnedAt : secondTurnAt) = frame;
    }
    before = o->transform->position.y;
  }
  ASSERT_GT(turnedAt, 0);
  EXPECT_GE(secondTurnAt - turnedAt, FramesPast(2.0f, GameTime.dt));  // no turn within 2 s

  // The player's death puts it back at its start, heading as it started.
  Health()->isDead = true;
  RunFrames(1);
  EXPECT_EQ(swing->direction, Vec2(0, 1));
  EXPECT_NEAR(o->transform->position.y, 6.0f, 0.1f);
}

TEST_F(MovingPlatformGame, ShuttleTurnsAtEitherEndAndStandsStillWithoutAWay) {
  Open("PlatformArena.txt");
  GameObject* shuttle = One("ShuttlePlatform");
  // Heading for a point it is already on leaves it no way to go: it stands still.
  GameObject* still = Place("ShuttlePlatform", Vec2(0, 8));
  for (const auto& [key, value] : std::vector<std::pair<std::string, float>>{
           {"Node1 X", 0}, {"Node1 Y", 8}, {"Node2 X", 6}, {"Node2 Y", 8}, {"Starting Direction", 1}}) {
    Of<MovingPlatformBehaviourV2>(still)->SetParameter(key, value);
  }
  GameObject* idle = Place("ShuttlePlatform", Vec2(-5, 8));
  Of<MovingPlatformBehaviourV2>(idle)->SetParameter("Starting Direction", 0);
  RunFrames(1);
  EXPECT_EQ(still->rigidBody->velocity, Vec2(0, 0));
  EXPECT_EQ(idle->rigidBody->velocity, Vec2(0, 0));
  EXPECT_FLOAT_EQ(shuttle->rigidBody->velocity.x, 2.0f);

  float maxX = 0.0f, minXAfter = 100.0f;
  for (int frame = 0; frame < 60 * 7; ++frame) {
    RunFrames(1);
    maxX = std::max(maxX, shuttle->transform->position.x);
    if (maxX >= 14.0f) minXAfter = std::min(minXAfter, shuttle->transform->position.x);
  }
  EXPECT_NEAR(maxX, 14.0f, 2.0f / 60.0f + 1e-3f);  // turned on reaching the end
  EXPECT_LT(minXAfter, 8.1f);                     // and came back to the other end
  EXPECT_EQ(still->transform->position, Vec2(0, 8));

  // Pushed well outside its segment it turns every frame and stays there.
  Teleport(shuttle, Vec2(20, -2));
  float lastDirection = Of<MovingPlatformBehaviourV2>(shuttle)->direction.x;
  for (int frame = 0; frame < 10; ++frame) {
    RunFrames(1);
    const float direction = Of<MovingPlatformBehaviourV2>(shuttle)->direction.x;
    EXPECT_LT(direction * lastDirection, 0.0f);
    lastDirection = direction;
  }
  EXPECT_NEAR(shuttle->transform->position.x, 20.0f, 0.1f);
  // The player's death sends it back to where it started.
  Health()->isDead = true;
  RunFrames(1);
  EXPECT_NEAR(shuttle->transform->position.x, 9.0f, 0.1f);
}

// The lift puts the player on its base once and lowers both parts a fixed
// 1/60 unit a frame, whatever the time scale, until the base is at -5.
TEST_F(MovingPlatformGame, TheLiftLowersASixtiethAFrameToMinusFive) {
  for (float scale : {1.0f, 0.1f}) {
    SCOPED_TRACE(scale);
    Open("PlatformArena.txt", scale);
    GameObject* base = Place("LiftBase", Vec2(40, 0));
    GameObject* back = Place("LiftBack", Vec2(40, 1));
    const ObjectHandle lift(Place("LiftMover", Vec2(0, 0)));
    int frames = 0;
    for (float y = 0.0f; y > -5.0f; y -= 1.0f * kFrameSeconds) ++frames;
    RunFrames(1);
    EXPECT_NEAR(PlayerObject()->transform->position.x, 40.0f, 1e-4f);
    EXPECT_FLOAT_EQ(base->transform->position.y, -kFrameSeconds);
    EXPECT_FLOAT_EQ(back->transform->position.y, 1.0f - kFrameSeconds);
    RunFrames(frames - 1);
    EXPECT_LE(base->transform->position.y, -5.0f);
    EXPECT_TRUE(lift);
    RunFrames(1);
    EXPECT_FALSE(lift);  // at the bottom it ends its own object
    EXPECT_NEAR(PlayerObject()->transform->position.y, -5.0f + 1.0f, 0.1f);
    Stop();
  }
  // A scene without the lift's parts: said once, nothing moves.
  Open("PlatformArena.txt");
  Place("LiftMover", Vec2(0, 0));
  LogWindow::Instance().Clear();
  RunFrames(5);
  const std::string log = LogWindow::Instance().Text();
  EXPECT_EQ(log.find("LiftMove"), log.rfind("LiftMove")) << log;
  EXPECT_NE(log.find("LiftBack"), std::string::npos) << log;
}

// Who carries the player: only a platform that carries, only while the
// player's centre is above the platform's, by the platform's own step
// (dt x time scale x its x speed).
TEST_F(MovingPlatformGame, CarryCases) {
  Open("PlatformArena.txt");
  RunFrames(1);
  GameObject* swingX = One("MovingPlatform");
  GameObject* swingY = nullptr;
  for (GameObject* o : FindObjectsByName("MovingPlatform")) {
    if (!Of<MovingPlatforms>(o)->isHorizontal) swingY = o;
  }
  ASSERT_NE(swingY, nullptr);
  GameObject* shuttle = One("ShuttlePlatform");
  GameObject* path = One("PathPlatform");
  GameObject* player = PlayerObject();
  const struct {
    GameObject* platform;
    float dy;  // player centre minus platform centre
    float timeScale;
    bool carried;
  } cases[] = {{swingX, 1, 1, true},    {swingX, 1, 0.1f, true}, {swingX, 0, 1, false}, {swingX, -1, 1, false},
               {shuttle, 1, 1, true},   {shuttle, 1, 0.1f, true}, {shuttle, -0.5f, 1, false},
               {swingY, 1, 1, false},   {path, 1, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.platform->m_Name << " dy " << c.dy << " scale " << c.timeScale);
    GameTime.timeScale = c.timeScale;
    c.platform->rigidBody->velocity = Vec2(2, 0);
    player->transform->position = c.platform->transform->position + Vec2(0, c.dy);
    const float x = player->transform->position.x;
    for (auto& [id, behaviour] : c.platform->behaviours) behaviour->OnCollisionStay(player);
    EXPECT_NEAR(player->transform->position.x - x, c.carried ? GameTime.dt * c.timeScale * 2.0f : 0.0f, 1e-5f);
  }
  GameTime.timeScale = 1.0f;
}

// Standing on the horizontal platform the player goes along with it, in slow
// motion too.
TEST_F(MovingPlatformGame, ThePlayerRidesTheHorizontalPlatform) {
  for (float scale : {1.0f, 0.1f}) {
    SCOPED_TRACE(scale);
    Open("PlatformArena.txt", scale);
    GameObject* platform = One("MovingPlatform");
    GameObject* player = PlayerObject();
    RunFrames(1);
    Teleport(player, platform->transform->position + Vec2(0, 0.75f));
    RunFrames(30);
    const float offset = player->transform->position.x - platform->transform->position.x;
    const float from = platform->transform->position.x;
    RunFrames(static_cast<int>(1.5f / Step()));
    EXPECT_GT(std::fabs(platform->transform->position.x - from), 1.0f);  // it went somewhere
    EXPECT_NEAR(player->transform->position.x - platform->transform->position.x, offset, 0.25f);
    EXPECT_GT(player->transform->position.y, platform->transform->position.y);
    Stop();
  }
}

}  // namespace
}  // namespace arena_test

namespace arena_test {
namespace {

// A platform behaviour on an object without a RigidBody2D says so once and
// stands still, frame after frame, without an error every frame.
TEST_F(MovingPlatformGame, WithoutABodyAPlatformSaysSoOnceAndStaysPut) {
  Open("PlatformArena.txt");
  const char* kinds[] = {"MovingPlatforms", "MovingPlatformBehaviourV2", "WeightedBehaviour",
                         "WeightedPlatformBehaviour"};
  std::vector<GameObject*> bare;
  for (size_t i = 0; i < std::size(kinds); ++i) {
    GameObject* o = Place("LiftBack", Vec2(-20.0f + 3.0f * i, 8));
    auto& live = FactoryInstance->liveObjects;
    FactoryInstance->AddBehaviourToObject(live.size() - 1, kinds[i]);
    // The player stands on each: the contact callbacks run too.
    bare.push_back(o);
  }
  LogWindow::Instance().Clear();
  RunFrames(30);
  for (GameObject* o : bare) {
    for (auto& [id, behaviour] : o->behaviours) {
      behaviour->OnCollisionEnter(PlayerObject());
      behaviour->OnCollisionStay(PlayerObject());
      behaviour->OnCollisionExit(PlayerObject());
    }
  }
  RunFrames(30);
  const std::string log = LogWindow::Instance().Text();
  for (size_t i = 0; i < std::size(kinds); ++i) {
    SCOPED_TRACE(kinds[i]);
    EXPECT_EQ(bare[i]->transform->position, Vec2(-20.0f + 3.0f * i, 8));
    const std::string said = std::string(kinds[i]) + " on LiftBack: no RigidBody2D";
    EXPECT_NE(log.find(said), std::string::npos) << log;
    EXPECT_EQ(log.find(said), log.rfind(said)) << log;
  }
  EXPECT_EQ(log.find("File:"), std::string::npos) << log;  // no error caught by the frame
}

}  // namespace
}  // namespace arena_test
