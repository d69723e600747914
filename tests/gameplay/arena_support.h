// Shared by the level-object tests: the real game started in one of the
// shipped test arenas ("PlatformArena.txt", "HazardArena.txt",
// "SwitchArena.txt", "EffectArena.txt", each with its path file where it has
// routes), with the arena's objects, the shipped player and prefabs, at a
// chosen time scale.
#pragma once

#include <string>
#include <vector>

#include "core/factory.h"
#include "core/handle.h"
#include "core/mono_behaviour.h"
#include "core/timer.h"
#include "core/transform.h"
#include "physics/rigid_body.h"
#include "support/game_fixture.h"

namespace arena_test {

// Frames of `step` seconds until their 32-bit sum first passes `seconds`.
inline int FramesPast(float seconds, float step) {
  float t = 0.0f;
  int n = 0;
  while (!(t > seconds)) {
    t += step;
    ++n;
  }
  return n;
}

class ArenaGame : public testing_support::GameFixture {
 protected:
  // Starts the game in the arena (its objects start on the first frame).
  void Open(const std::string& arena, float timeScale = 1.0f) {
    ASSERT_EQ(StartIn(arena), 0);
    GameTime.timeScale = timeScale;
  }
  void TearDown() override {
    GameTime.timeScale = 1.0f;
    GameFixture::TearDown();
  }
  // The frame's scaled step.
  static float Step() { return GameTime.dt * GameTime.timeScale; }

  // The first live object of that prefab name, or null.
  static GameObject* One(const std::string& name) {
    const auto found = FindObjectsByName(name);
    return found.empty() ? nullptr : found.front();
  }
  // A new instance of a shipped prefab at `at`; it starts on the next frame.
  static GameObject* Place(const std::string& prefab, Vec2 at) {
    GameObject* object = FactoryInstance->Instantiate(prefab);
    object->transform->position = at;
    object->SyncBounds();
    return object;
  }
  // Puts an object somewhere at rest.
  static void Teleport(GameObject* object, Vec2 at) {
    object->transform->position = at;
    if (object->rigidBody) object->rigidBody->velocity = Vec2(0, 0);
    object->SyncBounds();
  }
  static GameObject* PlayerObject() { return One("Player"); }
  template <typename B>
  static B* Of(GameObject* object) {
    return object ? object->GetComponent<B>() : nullptr;
  }
};

}  // namespace arena_test
