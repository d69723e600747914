/*
 * Sets up a two-object scene, a floor and a player that moves along x.
 * RegisterFirstSceneBehaviours must run before BuildFirstScene on the same factory, because the
 * second looks up and clones the prototype that the first registers.
 */
#include "app/first_scene.h"

#include "core/factory.h"
#include "core/input.h"
#include "core/mono_behaviour.h"
#include "core/timer.h"
#include "core/transform.h"

namespace app {
namespace {

// Walks its object along x with the "Horizontal" axis, "Speed" units per second.
class Walker : public MonoBehaviour {
  MW_BEHAVIOUR(Walker)

 public:
  Walker() : MonoBehaviour("Walker") { SetParameter("Speed", 6.0f); }
  void Update() override {
    if (!owner || !owner->transform) return;
    // Scaling by dt keeps the speed independent of frame rate: axis 1, speed 6 and dt 0.5 move it
    // 3 units.
    owner->transform->position.x += Input::GetKey("Horizontal") * Param("Speed") * GameTime.dt;
  }
};

}  // namespace

void RegisterFirstSceneBehaviours(Factory& factory) { factory.RegisterBehaviour("Walker", new Walker()); }

void BuildFirstScene(Factory& factory) {
  GameObject* floor = factory.CreateEmptyObject();
  floor->m_Name = "Floor";
  floor->gameObjectName = "Floor";
  floor->m_TagString = "TERRAIN";
  floor->m_IsActive = 1;
  floor->transform->position = Vec2(0.0f, -4.0f);
  floor->transform->scale = Vec2(30.0f, 1.0f);

  GameObject* player = factory.CreateEmptyObject();
  player->m_Name = "Player";
  player->gameObjectName = "Player";
  player->m_TagString = "PLAYER";
  player->m_IsActive = 1;
  player->transform->position = Vec2(0.0f, -3.0f);
  auto* walker = factory.behaviourPrototypes.at("Walker")->Clone();
  // Update does nothing without an owner, so the clone has to be given one here.
  walker->owner = player;
  player->behaviours["Walker"] = walker;
}

}  // namespace app
