/*
 * Sets up the player's HUD objects at start, remembers the checkpoint last touched, and works out
 * afresh each frame whether the player stands on terrain.
 */
#include "gameplay/player_controller.h"

#include "core/factory.h"
#include "core/globals.h"
#include "core/transform.h"
#include "gameplay/keep_across_scenes.h"
#include "gameplay/player_health.h"
#include "physics/collider.h"
#include "physics/raycast.h"
#include "render/sprite_renderer.h"

PlayerHealth* PlayerController::Health() const { return GetComponentOf<PlayerHealth>(healthHud.Get()); }

void PlayerController::Start() {
  healthHud = ObjectHandle(InstantiateKept("PlayerHealth"));
  GameObject* indicator = InstantiateKept("TextAdvIndicator");
  textAdvIndicator = ObjectHandle(indicator);
  if (indicator && indicator->spriteRenderer) {
    indicator->spriteRenderer->colour[3] = CurrentSceneFile == "Level0.txt" ? 1.0f : 0.0f;
  }
}

void PlayerController::Update() { CheckGround(); }

void PlayerController::OnTriggerEnter(GameObject* other) {
  if (other && other->m_TagString == "CheckPoint") lastCheckpoint = ObjectHandle(other);
}

void PlayerController::CheckGround() {
  if (!owner || !owner->transform) return;
  const Transform& t = *owner->transform;
  // Measured from the centre, so the rays reach 0.2 below the feet: a height of 2 gives 1.2.
  probeLength = t.scale.y * 0.5f + 0.2f;
  const float half = owner->collider ? owner->collider->halfExtents.x : t.scale.x * 0.5f;
  const float x = t.position.x;
  // The probe on the facing side sits 0.05 inside the edge. At x 10 with half width 0.5, facing
  // right probes 10.45, 10 and 9.5; facing left probes 10.5, 10 and 9.55. One hit is enough.
  const float xs[3] = {facing > 0 ? x + half - 0.05f : x + half, x, facing > 0 ? x - half : x - half + 0.05f};
  isGrounded = false;
  for (float probeX : xs) {
    float distance = probeLength;
    if (RaycastFirstWithTag(Vec2(probeX, t.position.y), Vec2(0.0f, -1.0f), distance, "TERRAIN")) {
      isGrounded = true;
      break;
    }
  }
}
