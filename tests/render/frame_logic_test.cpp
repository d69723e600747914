// The render frame's choices without GL: visibility, layer order, the
// animation rules of both passes, the player position of the post effect,
// the overlays' geometry and the camera shake.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>

#include "core/camera_state.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/timer.h"
#include "core/transform.h"
#include "render/animator.h"
#include "render/opengl_system.h"
#include "render/sprite_renderer.h"
#include "support/game_fixture.h"
#include "support/render_fixture.h"

namespace {

using GAME_ENGINE::LineSpec;
using GAME_ENGINE::OpenglSystem;

GameObject* AddSprite(const std::string& name, int layer, Vec2 position, Vec2 scale = Vec2(1, 1)) {
  GameObject* o = testing_support::AddSpriteObject(name, layer, position, scale);
  o->spriteRenderer->frameCount = 4;
  o->spriteRenderer->frameTime = 0.1f;
  return o;
}

class FrameLogic : public ::testing::Test {
 protected:
  void SetUp() override {
    FactoryInstance = new Factory();
    FactoryInstance->RegisterComponentPrototype("Transform:", new Transform());
    WindowConfig.clientWidth = 1600;
    WindowConfig.clientHeight = 900;
    CameraState = CameraStateRecord{};
    CameraShake = CameraShakeRecord{};
    GameTime = Timer(kFrameSeconds);
    system.Init();
  }
  void TearDown() override {
    delete FactoryInstance;
    FactoryInstance = nullptr;
    WindowConfig = WindowConfigRecord{};
    CameraState = CameraStateRecord{};
    CameraShake = CameraShakeRecord{};
    GameTime = Timer(kFrameSeconds);
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (GameObject* o : system.BuildDrawList(FactoryInstance->liveObjects)) names.push_back(o->m_Name);
    return names;
  }
  OpenglSystem system{false};
};

TEST_F(FrameLogic, CullingUsesHalfScaleAndTheQuarterTurn) {
  // View width 30 in a 1600 x 900 window: x in -15..15, y in -8.4375..8.4375.
  struct Case {
    Vec2 position, scale;
    float angle;
    bool inView;
  } cases[] = {
      {{16.0f, 0.0f}, {2, 2}, 0, true},    // touches x = 15
      {{16.01f, 0.0f}, {2, 2}, 0, false},
      {{-16.0f, 0.0f}, {-2, 2}, 0, true},  // a mirrored scale counts by its size
      {{0.0f, 9.4375f}, {2, 2}, 0, true},
      {{0.0f, 9.45f}, {2, 2}, 0, false},
      {{16.0f, 0.0f}, {40, 2}, 0, true},
      {{35.5f, 0.0f}, {2, 40}, 90, false},  // half extents (20, 1) after the turn
      {{15.5f, 9.0f}, {2, 40}, 90, true},
      {{15.5f, 9.0f}, {2, 40}, 180, true},  // a half turn keeps the extents
  };
  for (const Case& c : cases) {
    GameObject* o = AddSprite("o", 0, c.position, c.scale);
    o->transform->angle = c.angle;
    EXPECT_EQ(GAME_ENGINE::IsInCameraView(o, 1600, 900), c.inView)
        << c.position.x << "," << c.position.y << " angle " << c.angle;
    FactoryInstance->DestroyObject(o);
  }
  EXPECT_FALSE(GAME_ENGINE::IsInCameraView(nullptr, 1600, 900));
}

TEST_F(FrameLogic, DrawListOrdersByLayerAndHonoursVisibility) {
  AddSprite("zero", 0, Vec2(0, 0));
  AddSprite("three", 3, Vec2(0, 0));
  AddSprite("one", 1, Vec2(0, 0));
  AddSprite("zero-b", 0, Vec2(1, 0));
  AddSprite("far", 0, Vec2(100, 0));
  GameObject* ui = AddSprite("ui", 1, Vec2(100, 0));
  ui->transform->isUIObj = true;
  AddSprite("negative", -1, Vec2(0, 0));
  FactoryInstance->CreateEmptyObject()->m_Name = "no-sprite";
  EXPECT_EQ(Names(), (std::vector<std::string>{"zero", "zero-b", "one", "ui", "three"}));
  EXPECT_EQ(LayerVisibility, (std::map<int, int>{{0, 1}, {1, 1}, {3, 1}}));

  LayerVisibility[1] = 0;
  EXPECT_EQ(Names(), (std::vector<std::string>{"zero", "zero-b", "three"}));
  LayerVisibility[1] = 1;
  LayerVisibility[0] = 0;  // layer 0 hidden hides every layer
  EXPECT_TRUE(Names().empty());
  LayerVisibility[0] = 1;

  // Layers above every object's lose their entries.
  for (GameObject* o : FindObjectsByName("three")) FactoryInstance->DestroyObject(o);
  Names();
  EXPECT_EQ(LayerVisibility, (std::map<int, int>{{0, 1}, {1, 1}}));
}

TEST_F(FrameLogic, LayerIdsOfAnySizeCostOneEntryEach) {
  // Each case: the layers of objects made in this order, and the order drawn.
  struct Case {
    std::vector<int> layers;
    std::vector<int> drawn;  // indices into `layers`
  } cases[] = {
      {{2000000000, 0}, {1, 0}},
      {{INT_MAX, 7, INT_MAX, 0}, {3, 1, 0, 2}},
      {{-5, INT_MIN, 1000000, -1}, {2}},
      {{90000, 3, 1 << 30, 3, 90000}, {1, 3, 0, 4, 2}},
      {{INT_MIN}, {}},
  };
  for (const Case& c : cases) {
    FactoryInstance->DestroyAllObjects();
    LayerVisibility = {{0, 1}};
    std::vector<std::string> expected;
    std::map<int, int> entries{{0, 1}};
    for (size_t i = 0; i < c.layers.size(); ++i) {
      AddSprite(std::to_string(i), c.layers[i], Vec2(0, 0));
      if (c.layers[i] > 0) entries[c.layers[i]] = 1;
    }
    for (int i : c.drawn) expected.push_back(std::to_string(i));
    EXPECT_EQ(Names(), expected) << "first layer " << c.layers[0];
    EXPECT_EQ(LayerVisibility, entries) << "first layer " << c.layers[0];
  }

  // A hidden huge layer keeps its setting while an object uses it.
  FactoryInstance->DestroyAllObjects();
  AddSprite("low", 1, Vec2(0, 0));
  AddSprite("huge", INT_MAX, Vec2(0, 0));
  Names();
  LayerVisibility[INT_MAX] = 0;
  EXPECT_EQ(Names(), (std::vector<std::string>{"low"}));
  EXPECT_EQ(LayerVisibility[INT_MAX], 0);
}

TEST_F(FrameLogic, PassesStepAnimationsByTagAndTimeScale) {
  GameObject* plain = AddSprite("plain", 0, Vec2(0, 0));
  GameObject* pause = AddSprite("pause", 0, Vec2(0, 0));
  pause->m_TagString = "PAUSEANI";
  GameObject* player = AddSprite("player", 0, Vec2(0, 0));
  player->m_TagString = "PLAYER";
  GameObject* ui = AddSprite("ui", 0, Vec2(0, 0));
  ui->transform->isUIObj = true;
  GameObject* uiPause = AddSprite("ui-pause", 0, Vec2(0, 0));
  uiPause->transform->isUIObj = true;
  uiPause->m_TagString = "PAUSEANI";
  GameObject* off = AddSprite("off", 0, Vec2(0, 0));
  off->m_IsActive = 0;
  GameObject* culled = AddSprite("culled", 0, Vec2(50, 0));
  for (GameObject* o : {plain, pause, player, ui, uiPause, off, culled}) o->spriteRenderer->frameTime = 0.01f;

  GameTime.dt = 1.0f / 60.0f;
  GameTime.timeScale = 1.0f;
  system.Update();
  EXPECT_EQ(plain->spriteRenderer->frameColumn, 1);
  EXPECT_EQ(player->spriteRenderer->frameColumn, 1);
  EXPECT_EQ(ui->spriteRenderer->frameColumn, 2);  // screen-space: stepped in both passes
  EXPECT_EQ(off->spriteRenderer->frameColumn, 0);
  EXPECT_EQ(culled->spriteRenderer->frameColumn, 0);

  GameTime.timeScale = 0.0f;  // paused
  system.Update();
  EXPECT_EQ(plain->spriteRenderer->frameColumn, 1);
  EXPECT_EQ(player->spriteRenderer->frameColumn, 1);
  EXPECT_EQ(pause->spriteRenderer->frameColumn, 2);
  EXPECT_EQ(ui->spriteRenderer->frameColumn, 2);
  // "PAUSEANI" counts in the world pass only.
  EXPECT_EQ(uiPause->spriteRenderer->frameColumn, 3);
}

TEST_F(FrameLogic, HooksFollowTheListAndTheTimeScale) {
  GameObject* sparks = AddSprite("sparks", 0, Vec2(200, 0));  // never culled with particles
  sparks->particleSystem = reinterpret_cast<ParticleSystem*>(sparks->spriteRenderer);
  sparks->m_IsActive = 0;
  GameObject* box = AddSprite("Textbox", 1, Vec2(0, 0));
  box->transform->isUIObj = true;
  GameObject* trigger = FactoryInstance->CreateEmptyObject();
  trigger->m_TagString = "TEXTTRIGGER";
  trigger->m_IsActive = 1;
  trigger->spriteText = reinterpret_cast<SpriteText*>(box->spriteRenderer);
  GameObject* silent = FactoryInstance->CreateEmptyObject();
  silent->m_TagString = "TIMEDTEXTTRIGGER";
  silent->m_IsActive = 1;  // no text: skipped

  int particles = 0, dialogue = 0;
  system.hooks.particles = [&](GameObject& o) { particles += &o == sparks; };
  system.hooks.dialogueText = [&](GameObject& o) { dialogue += &o == trigger; };
  system.Update();
  EXPECT_EQ(particles, 1);  // an inactive listed object still has its particles
  EXPECT_EQ(dialogue, 1);
  GameTime.timeScale = 0.0f;
  system.Update();
  EXPECT_EQ(particles, 1);  // no particles while paused
  EXPECT_EQ(dialogue, 2);   // the dialogue stays
  sparks->particleSystem = nullptr;
  trigger->spriteText = nullptr;
}

TEST_F(FrameLogic, PlayerPositionForThePostEffect) {
  GameObject* player = AddSprite("player", 0, Vec2(15, 0));
  player->m_TagString = "PLAYER";
  system.Update();
  EXPECT_FLOAT_EQ(system.frameBuffer->playerPos.x, 1.0f);
  EXPECT_FLOAT_EQ(system.frameBuffer->playerPos.y, 0.5f);
  player->m_IsActive = 0;  // no active player: the last position stays
  player->transform->position = Vec2(0, 0);
  system.Update();
  EXPECT_FLOAT_EQ(system.frameBuffer->playerPos.x, 1.0f);
}

TEST_F(FrameLogic, DebugLinesAndGrid) {
  LineSpec up;
  ASSERT_TRUE(GAME_ENGINE::LineFromPoints(Vec2(0, 0), Vec2(0, 2), up));
  EXPECT_FLOAT_EQ(up.length, 2.0f);
  EXPECT_FLOAT_EQ(up.theta, -std::acos(0.0f));
  LineSpec back;
  ASSERT_TRUE(GAME_ENGINE::LineFromPoints(Vec2(0, 0), Vec2(-1, 0), back));
  EXPECT_FLOAT_EQ(back.theta, -3.1415927f);
  LineSpec down;
  ASSERT_TRUE(GAME_ENGINE::LineFromPoints(Vec2(1, 1), Vec2(1, -1), down));
  EXPECT_FLOAT_EQ(down.theta, std::acos(0.0f));
  EXPECT_FALSE(GAME_ENGINE::LineFromPoints(Vec2(3, 3), Vec2(3, 3), down));

  auto xsOf = [](const std::vector<LineSpec>& lines, bool vertical) {
    std::vector<float> v;
    for (const LineSpec& l : lines) {
      if ((l.theta != 0.0f) == vertical) v.push_back(vertical ? l.x : l.y);
    }
    return v;
  };
  CameraStateRecord cam;
  cam.x = 0.5f;
  std::vector<float> xs = xsOf(GAME_ENGINE::GridLines(cam), true);
  ASSERT_EQ(xs.size(), 30u);
  EXPECT_EQ(xs.front(), -14.0f);
  EXPECT_EQ(xs.back(), 15.0f);
  std::vector<float> ys = xsOf(GAME_ENGINE::GridLines(cam), false);
  EXPECT_EQ(ys.front(), -15.0f);
  EXPECT_EQ(ys.back(), 15.0f);
  cam.x = 0.0f;
  cam.gridUnit = 2;
  xs = xsOf(GAME_ENGINE::GridLines(cam), true);
  EXPECT_EQ(xs.front(), -14.0f);
  EXPECT_EQ(xs.back(), 14.0f);
  EXPECT_EQ(xs.size(), 15u);
  cam.gridUnit = 0;
  EXPECT_TRUE(GAME_ENGINE::GridLines(cam).empty());

  // In the game the queue is emptied every frame without drawing; an odd
  // last point of the editor's queue is dropped with the rest.
  system.AddDebugLine(Vec2(0, 0), Vec2(1, 1));
  system.AddDebugLine(Vec2(0, 0), Vec2(2, 2));
  system.Update();
  EXPECT_TRUE(system.DebugLineQueue().empty());
  EditorModeFlag = 1;
  system.AddDebugLine(Vec2(0, 0), Vec2(1, 1));
  system.editorSelection = 99;  // out of range: nothing drawn, nothing read
  system.Update();
  EditorModeFlag = 0;
  EXPECT_TRUE(system.DebugLineQueue().empty());
}

TEST_F(FrameLogic, CameraShakeCirclesTheDriftingOrigin) {
  SeedRandom(3);
  CameraState.followVelX = 3.0f;
  CameraShake.Start(0.5f, 0.2f);
  int frames = 0;
  while (CameraShake.magnitude > 0.0f && frames < 100) {
    const float ox = CameraShake.originX, oy = CameraShake.originY;
    UpdateCameraShake(CameraState, CameraShake, kFrameSeconds);
    if (CameraShake.magnitude > 0.0f) {
      EXPECT_NEAR(std::hypot(CameraState.x - ox, CameraState.y - oy), 0.5f, 1e-5f);
    }
    ++frames;
  }
  EXPECT_EQ(frames, 14);  // 12 or 13 frames of shake (0.2 s in floats), then the return
  EXPECT_NEAR(CameraState.x, 0.6f, 0.06f);
  EXPECT_FLOAT_EQ(CameraState.y, 0.0f);
  const float x = CameraState.x;
  UpdateCameraShake(CameraState, CameraShake, kFrameSeconds);  // no shake: nothing moves
  EXPECT_EQ(CameraState.x, x);
}

// The real program without a renderer still steps animations, so gameplay
// waiting on frame numbers behaves the same headless.
class HeadlessAnimation : public testing_support::GameFixture {};

TEST_F(HeadlessAnimation, FramesAdvanceAndLocksRunDownWithTheLoop) {
  ASSERT_EQ(Start(), 0);
  GameObject* knight = AddSprite("Knight", 0, Vec2(0, 0));
  knight->spriteRenderer->frameTime = 0.1f;
  RunFrames(6);
  EXPECT_EQ(knight->spriteRenderer->frameColumn, 1);
  RunFrames(6);
  EXPECT_EQ(knight->spriteRenderer->frameColumn, 2);

  // The loop releases the animator's lock strictly after frames x frame time.
  auto* stored = new SpriteRenderer(*knight->spriteRenderer);
  stored->animName = "Walk";
  stored->frameCount = 2;
  stored->lockTime = 0.2f;
  FactoryInstance->animations["Walk"] = stored;
  auto* animator = new Animator();
  animator->AddAnimation("Walk");
  knight->components["Animator"] = animator;
  animator->CacheInto(*knight);
  animator->Play("Walk", *knight);
  RunFrames(11);
  EXPECT_TRUE(animator->Locked());
  RunFrames(2);
  EXPECT_FALSE(animator->Locked());
}

TEST_F(HeadlessAnimation, RendererWithoutAContextEndsStartUp) {
  testing::internal::CaptureStdout();
  EXPECT_NE(Start(true), 0);  // the scripted platform has no GL context
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("OpenGL context"), std::string::npos) << out;
}

}  // namespace
