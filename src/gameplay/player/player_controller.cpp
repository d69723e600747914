/*
 * Runs one frame of the player as a fixed chain of steps that hand results on through members:
 * UpdateHit may set the HUD's `isDead`, Move stores the input, CheckGround sets `isGrounded` for
 * Jump, and UpdateDeath and UpdateAnimation read what those left. Movement is written to the
 * body's velocity as force / mass x dt; the player's position itself is written here only by
 * Respawn. The jump count and the slam and dash flags are shared with SkillControllerV2, and the
 * points and death flags with PlayerHealth on a separate HUD object. Physics callbacks mostly
 * record what happened, and the next Update acts on it.
 */
#include "gameplay/player/player_controller.h"

#include <cmath>
#include <random>

#include "audio/audio_source.h"
#include "core/error_log.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/camera/camera_regions.h"
#include "gameplay/dda/dda_stats.h"
#include "gameplay/dda/difficulty_adjusters.h"
#include "gameplay/hit_boxes.h"
#include "gameplay/level/effects/explosion_fx.h"
#include "gameplay/level/keep_across_scenes.h"
#include "gameplay/player/player_health.h"
#include "gameplay/player/skill_controller_v2.h"
#include "particles/particle_system.h"
#include "physics/collider.h"
#include "physics/raycast.h"
#include "physics/rigid_body.h"
#include "platform/platform.h"
#include "render/opengl_system.h"
#include "render/sprite_renderer.h"

float ExploderLingerTimer = 0.0f;

namespace {

// A clip index for the owner's AudioSource; the footstep, landing and death clips are float
// parameters set in the constructor instead.
constexpr int kJumpClip = 6;
const char* const kKnightSheet = "knightspritesheet.dds";

// One sprite-sheet row as the controller drives it.
struct Row {
  int32_t row;
  int32_t frames;
  float frameTime;  // seconds a frame
  bool playOnce;
  bool restart;     // the row starts over from its first frame
};
// Run and idle keep the current column: UpdateAnimation sets them again every frame, and a reset
// each time would hold the sprite on column 0.
constexpr Row kRunRow{2, 8, 0.1f, false, false};
constexpr Row kIdleRow{4, 9, 0.1f, false, false};
// Set once, at take-off in Jump, so the reset to column 0 happens once per jump.
constexpr Row kJumpRow{6, 2, 0.2f, true, true};
// A single frame, so the reset repeated on each falling frame costs nothing; it clears a column
// left by a longer row, such as 7 from the run.
constexpr Row kAirRow{7, 1, 0.1f, false, true};
// Row 0 with 3 frames fits the 3 x 1 death sheet that UpdateAnimation loads just before it sets
// this row.
constexpr Row kDeathRow{0, 3, 0.2f, true, true};

void SetRow(SpriteRenderer* sprite, const Row& r) {
  if (!sprite) return;
  sprite->animationRow = r.row;
  sprite->frameCount = r.frames;
  sprite->frameTime = r.frameTime;
  sprite->playOnce = r.playOnce;
  if (r.restart) sprite->frameColumn = 0;
}

void Play(GameObject* object, int clip) {
  if (object && object->audioSource) object->audioSource->Play(clip);
}

// Switches the first emitter only; further emitters of the same effect keep their state. A missing
// effect or an empty list is passed over.
void SetEmitterActive(ParticleSystem* effect, bool active) {
  if (!effect || !effect->particleSystem || effect->particleSystem->emitters.empty()) return;
  effect->particleSystem->emitters.front()->m_emit_active = active;
}

// The divisor for the forces in this file. A mass of zero or less is replaced by `kLeastMass`, so
// the division stays finite.
float Mass(const RigidBody2D& body) { return body.m_Mass > 0.0f ? body.m_Mass : RigidBody2D::kLeastMass; }

// Damps one velocity component by coefficient / mass x dt of itself. A long
// frame makes that share 1 or more, which would flip the speed instead of
// stopping it; there the speed stops at 0. Below 1 the sum is the one it has
// always been, bit for bit.
void Damp(float& velocity, float coefficient, const RigidBody2D& body, float dt) {
  // With coefficient 50, mass 1 and dt 0.016 the share is 0.8 and a speed of 5 drops to 1. At dt
  // 0.03 the share is 1.5, which would give -2.5, so the speed becomes 0.
  if (coefficient / Mass(body) * dt >= 1.0f) {
    velocity = 0.0f;
    return;
  }
  // Keep this order of operations: multiplying by the share tested above could round differently.
  velocity -= velocity * coefficient / Mass(body) * dt;
}

}  // namespace

// Tunable values and small states live in named float parameters. The names must match those read
// later in this file, and clip indices are cast to int when played.
PlayerController::PlayerController() : MonoBehaviour("PlayerController") {
  SetParameter("HasMovedFS", 0.0f);
  SetParameter("TimeToPlayFS", 0.5f);
  SetParameter("TimeElapsedFS", 0.0f);
  SetParameter("Footstep1Index", 8.0f);
  SetParameter("Footstep2Index", 9.0f);
  SetParameter("Death1Index", 10.0f);
  SetParameter("Death2Index", 11.0f);
  SetParameter("HasPlayedDeath", 0.0f);
  SetParameter("LandingIndex", 12.0f);
}

// Resolved anew on each call, so callers test the result every time; UpdateDeath asks again after
// Respawn for that reason.
PlayerHealth* PlayerController::Health() const { return GetComponentOf<PlayerHealth>(healthHud.Get()); }

SkillControllerV2* PlayerController::Skills() const { return GetComponentOf<SkillControllerV2>(owner); }

GameObject* PlayerController::Make(const std::string& prefab) {
  if (FactoryInstance && FactoryInstance->GetPrefab(prefab)) return FactoryInstance->Instantiate(prefab);
  // The bars on both sides keep one name from matching inside another: "|Ball|" is not found in
  // "|BallTrail|". The record matters because UpdateBallTrail calls this each frame while the
  // trail is missing.
  const std::string mark = "|" + prefab + "|";
  if (reportedMissing_.find(mark) == std::string::npos) {
    reportedMissing_ += mark;
    ReportError("PlayerController: no prefab \"" + prefab + "\"; the player goes on without it");
  }
  return nullptr;
}

// Changes file name and grid in any case; the texture id changes only when the file is in the
// factory's table, so an unknown file leaves the previous texture bound.
void PlayerController::SetSprite(const std::string& file, float columns, float rows) {
  SpriteRenderer* sprite = owner ? owner->spriteRenderer : nullptr;
  if (!sprite) return;
  sprite->spriteFile = file;
  if (FactoryInstance) {
    auto found = FactoryInstance->textureIds.find(file);
    if (found != FactoryInstance->textureIds.end()) {
      sprite->textureId = static_cast<uint32_t>(found->second);
    } else if (reportedMissing_.find("|" + file + "|") == std::string::npos) {
      reportedMissing_ += "|" + file + "|";
      ReportError("PlayerController: no sprite \"" + file + "\" in Sprites");
    }
  }
  sprite->columns = columns;
  sprite->rows = rows;
}

void PlayerController::Start() {
  // The components this behaviour drives; a missing one is reported here and
  // what needs it is skipped each frame (a throw would end the frame's Start
  // pass for every later object too).
  static const char* const kNeeded[] = {"Transform", "RigidBody2D", "SpriteRenderer", "Collider2D",
                                        "ParticleSystem"};
  // Same order as `kNeeded`: the loop pairs the two arrays by index, and its bound of 5 must
  // follow both.
  const void* found[] = {owner ? owner->transform : nullptr, owner ? owner->rigidBody : nullptr,
                         owner ? owner->spriteRenderer : nullptr, owner ? owner->collider : nullptr,
                         owner ? owner->particleSystem : nullptr};
  for (int i = 0; i < 5; ++i) {
    if (!found[i]) ReportError(std::string("PlayerController: Invalid Component called: class ") + kNeeded[i]);
  }

  // A HUD that the handle still reaches is reused, so running Start again does not add a second
  // one.
  if (!healthHud.Get()) {
    if (GameObject* hud = Make("PlayerHealth")) {
      KeepAcrossScenes(*hud);
      healthHud = ObjectHandle(hud);
    }
  }
  // The 10 x 10 grid of the knight sheet, the same one UpdateDeath restores after the death
  // sprite.
  if (owner && owner->spriteRenderer) {
    owner->spriteRenderer->columns = 10.0f;
    owner->spriteRenderer->rows = 10.0f;
  }
  // Read once, before any turn: Move writes facing x this value, so a scale of 2 becomes 2 or -2
  // and never builds on an already flipped one.
  if (owner && owner->transform) baseScaleX = owner->transform->scale.x;
  if (GameObject* trail = Make("BallTrail")) {
    if (trail->transform && owner && owner->transform) trail->transform->position = owner->transform->position;
    ballTrail = ObjectHandle(trail);
  }
  if (GameObject* indicator = Make("TextAdvIndicator")) {
    KeepAcrossScenes(*indicator);
    textAdvIndicator = ObjectHandle(indicator);
    // Decided once, from the scene that is current when Start runs; the later steps here do not
    // touch this alpha.
    if (indicator->spriteRenderer) indicator->spriteRenderer->colour[3] = CurrentSceneFile == "Level0.txt" ? 1.0f : 0.0f;
  }
}

// Order matters. CheckGround follows Move, so running and footsteps use the ground state of the
// frame before, while jump and animation use the new one. UpdateDeath follows the movement steps,
// so its zero velocity overrides theirs.
void PlayerController::Update() {
  UpdateDeathEffect();
  // Toggles `noDamage` on the health. A hit still opens the invulnerability window while it is on.
  if (Input::GetKeyDown("BackButton") != 0) {
    if (PlayerHealth* health = Health()) health->noDamage = !health->noDamage;
  }
  // A respawn by key moves the player but does not refill the points; only the one in UpdateDeath
  // does.
  if (Input::GetKeyDown("Respawn") != 0) Respawn();
  UpdateHit();
  Move();
  CheckGround();
  Jump();
  ApplyDrag();
  // Taken before UpdateDeath, whose respawn can reload a scene; the lookup below then tells
  // whether this object is still there.
  const uint64_t self = owner ? owner->Uid() : 0;
  UpdateDeath();
  // A respawn that reloaded the arena without keeping this player ends here.
  if (!owner || !FactoryInstance || !FactoryInstance->FindByUid(self)) return;
  UpdateAnimation();
  PlayerHealth* health = Health();
  // Skipped while dead, because UpdateBlink would write the alpha back to 1 and undo the fade.
  if (!health || !health->isDead) UpdateBlink();
  UpdateBallTrail();
}

void PlayerController::OnTriggerEnter(GameObject* other) {
  if (!other) return;
  if (other->m_TagString == "CheckPoint") lastCheckpoint = ObjectHandle(other);
  // A slam ignores the box entirely, flag and push. A dash only delays the point: UpdateHit leaves
  // the flag set until the dash is over.
  if (other->m_TagString == "HITBOXTOPLAYER") {
    SkillControllerV2* skills = Skills();
    if (!skills || !skills->isSlamming) {
      hitPending = true;
      const AttackBox* box = other->GetComponent<AttackBox>();
      RigidBody2D* body = owner ? owner->rigidBody : nullptr;
      if (box && body && owner->transform && other->transform) {
        // The push points away from the box: player at x 3 and box at x 1 gives +push. At equal x
        // it goes left. It is applied at once, even during the invulnerability window.
        const float push = box->knockback / Mass(*body) * GameTime.dt;
        body->velocity.x += owner->transform->position.x > other->transform->position.x ? push : -push;
      }
    }
  }
  if (other->m_TagString == "Lava") {
    PlayerHealth* health = Health();
    // Contact by a player already dead is not counted; without a HUD to ask, it is.
    if (!health || !health->isDead) ++DdaCounters.LavaDeaths;
  }
}

// --- death effect, hits ---------------------------------------------------

void PlayerController::UpdateDeathEffect() {
  if (exploder.Empty()) return;
  GameObject* effect = exploder.Get();
  // A scene change, an arena reload or a sweep took the effect's scene away;
  // the handle also catches a side trip out and back into the same scene.
  if (CurrentSceneFile != exploderScene || sceneReloaded || !effect) {
    exploderScene = CurrentSceneFile;
    sceneReloaded = false;
    exploder.Reset();
    return;
  }
  const ExplosionFX* fx = effect->GetComponent<ExplosionFX>();
  // The effect counts as running while "Ended" is absent or 0. After that the timer gathers 1 s
  // before the object is switched off and forgotten.
  if (!fx || fx->floatParameters.count("Ended") == 0 || fx->floatParameters.at("Ended") == 0.0f) return;
  if (ExploderLingerTimer >= 1.0f) {
    ExploderLingerTimer = 0.0f;
    effect->m_IsActive = 0;
    exploder.Reset();
  } else {
    ExploderLingerTimer += GameTime.dt;
  }
}

void PlayerController::UpdateHit() {
  // Hits arriving during the window only set the flag, and the end of the window clears it.
  // Without that, a box touched midway would hurt the moment the window closes.
  if (isInvulnerable) {
    invulnerableTimer += GameTime.dt;
    if (invulnerableTimer >= invulnerableTime) {
      hitPending = false;
      isInvulnerable = false;
      invulnerableTimer = 0.0f;
    }
    return;
  }
  SkillControllerV2* skills = Skills();
  // The flag is consumed and the window opened before the point is taken, so several boxes touched
  // between two updates cost one point.
  if (hitPending && !(skills && skills->dashActive)) {
    hitPending = false;
    isInvulnerable = true;
    if (PlayerHealth* health = Health()) health->TakeHit();
  }
}

// --- movement --------------------------------------------------------------

void PlayerController::Move() {
  PlayerHealth* health = Health();
  SkillControllerV2* skills = Skills();
  // `isGrounded` is still the value of the frame before. Only the grounded part of a slam blocks
  // the input here.
  const bool slammingOnGround = skills && skills->isSlamming && isGrounded;
  // The conditional covers the whole chain of ORs: death, a lock or a grounded slam each gives 0.
  horizontalInput = (health && health->isDead) || inputLocked || slammingOnGround ? 0 : Input::GetKey("Horizontal");
  if (horizontalInput != 0) {
    // The sprite turns with the facing of the frame before: it shows the new
    // direction from the second frame of input on.
    if (owner && owner->transform) owner->transform->scale.x = static_cast<float>(facing) * baseScaleX;
    // Keeps the last nonzero input, so a player standing still has a direction for the dash and
    // the camera.
    facing = horizontalInput;
    if (owner && owner->rigidBody) {
      RigidBody2D& body = *owner->rigidBody;
      // With force 200, mass 1 and dt 0.016 this adds 3.2 units per second each frame. There is no
      // cap here; ApplyDrag pulls back what exceeds the run limit.
      body.velocity.x += static_cast<float>(horizontalInput) * moveForce / Mass(body) * GameTime.dt;
    }
    PlayFootsteps();
  } else {
    // Clearing the flag makes the next push on the axis count as the first step of a run.
    SetParameter("HasMovedFS", 0.0f);
    SetParameter("TimeElapsedFS", 0.0f);
  }
}

void PlayerController::PlayFootsteps() {
  // A reference into the parameter map, so the assignments below store the new time directly.
  float& elapsed = floatParameters["TimeElapsedFS"];
  elapsed += GameTime.dt;
  if (Param("HasMovedFS") == 0.0f) {
    SetParameter("HasMovedFS", 1.0f);
    elapsed = 1.0f;  // the first step of a run sounds at once
  }
  // Airborne time goes on counting without a sound, so a runner past the limit steps on the first
  // grounded frame.
  if (elapsed > Param("TimeToPlayFS") && isGrounded) {
    // Alternates the two clips. `footstepClip` starts at 0, which is not 9, so with the default
    // indices the order is 9, 8, 9, 8.
    footstepClip = static_cast<float>(footstepClip) == Param("Footstep2Index")
                       ? static_cast<int>(Param("Footstep1Index"))
                       : static_cast<int>(Param("Footstep2Index"));
    Play(owner, footstepClip);
    elapsed = 0.0f;
  }
}

void PlayerController::CheckGround() {
  if (!owner || !owner->transform) return;
  const Transform& t = *owner->transform;
  // Measured from the centre: half the height plus 0.2 of reach below the feet, so a y scale of 1
  // gives 0.7.
  probeLength = t.scale.y * 0.5f + 0.2f;
  // The rise ends once the upward speed is 0.1 or less. This runs before Jump, so a take-off later
  // in the same frame keeps its flag.
  if (owner->rigidBody && owner->rigidBody->velocity.y <= 0.1f) isJumping = false;
  const float half = owner->collider ? owner->collider->halfExtents.x : t.scale.x * 0.5f;
  const float x = t.position.x;
  // The probe on the facing side sits 0.05 inside the collider's edge.
  const float xs[3] = {facing > 0 ? x + half - 0.05f : x + half, x, facing > 0 ? x - half : x - half + 0.05f};
  bool hit = false;
  // With x 0, a half width of 0.5 and facing right the probes stand at 0.45, 0 and -0.5. One hit
  // is enough, so a player half over a ledge is still grounded.
  for (float probeX : xs) {
    float distance = probeLength;
    if (RaycastFirstWithTag(Vec2(probeX, t.position.y), Vec2(0.0f, -1.0f), distance, "TERRAIN")) {
      hit = true;
      break;
    }
  }
  isGrounded = hit;
  if (hit) {
    if (SkillControllerV2* skills = Skills()) {
      // A count above 0 means a jump came before this contact, so walking off a ledge lands
      // silently. Such a fall also leaves the count at 0, for which UpdateJumpSkill refuses an air
      // jump.
      if (skills->jumpCount > 0) Play(owner, static_cast<int>(Param("LandingIndex")));
      skills->jumpCount = 0;
    }
  }
  // Draws all three probes, including those the loop skipped after a hit.
  if (OpenglSystemInstance) {
    for (float probeX : xs) {
      OpenglSystemInstance->AddDebugLine(Vec2(probeX, t.position.y), Vec2(probeX, t.position.y - probeLength));
    }
  }
}

void PlayerController::Jump() {
  jumpInput = inputLocked ? 0 : Input::GetKeyDown("Jump");
  SkillControllerV2* skills = Skills();
  RigidBody2D* body = owner ? owner->rigidBody : nullptr;
  // `isGrounded` alone is not enough: the probes reach 0.2 below the feet and can still find
  // terrain just after take-off, which would allow a second push.
  if (jumpInput == 1 && isGrounded && !isJumping && !(skills && skills->isSlamming)) {
    Play(owner, kJumpClip);
    isJumping = true;
    if (skills) ++skills->jumpCount;
    SetParameter("HasMovedFS", 0.0f);
    SetParameter("TimeElapsedFS", 0.0f);
    // With force 1000, mass 1 and dt 0.016 the take-off adds 16 units per second.
    if (body) body->velocity.y += jumpForce / Mass(*body) * GameTime.dt;
    SetRow(owner->spriteRenderer, kJumpRow);
  }
  isFalling = !isGrounded && body && body->velocity.y < 0.0f;
}

void PlayerController::ApplyDrag() {
  RigidBody2D* body = owner ? owner->rigidBody : nullptr;
  if (!body) return;
  const float dt = GameTime.dt;
  // A dash is exempt, or its speed would be damped at once. Speed above the limit fades instead of
  // being cut: 10 at mass 1 and dt 0.016 loses a share of 0.32 and becomes 6.8.
  if (!isDashing && GameTime.timeScale != 0.0f && std::fabs(body->velocity.x) > maxRunSpeed) {
    Damp(body->velocity.x, dragCoefficient, *body, dt);
  }
  if (std::fabs(body->velocity.y) > maxFallSpeed) {
    Damp(body->velocity.y, dragCoefficient, *body, dt);
  }
}

// --- death and respawn -------------------------------------------------------

void PlayerController::UpdateDeath() {
  PlayerHealth* health = Health();
  if (!health || !health->isDead) return;
  SpriteRenderer* sprite = owner ? owner->spriteRenderer : nullptr;
  if (RigidBody2D* body = owner ? owner->rigidBody : nullptr) {
    // Repeated on every dead frame, after the movement steps, so no push from earlier in the frame
    // remains. Respawn makes the body dynamic again.
    body->velocity = Vec2(0.0f, 0.0f);
    body->m_BodyType = RigidBody2D::kKinematic;
  }
  // The fade stops at nothing, however long a death without checkpoint lasts.
  if (sprite) sprite->colour[3] = std::fmax(sprite->colour[3] - 0.016f, 0.0f);
  inputLocked = true;
  deathTimer += GameTime.dt;
  PlayDeathSounds();
  if (deathTimer < deathTime) return;

  const bool hasCheckpoint = FindWithTag("CheckPoint") != nullptr;
  if (hasCheckpoint) {
    // The sprite is restored before Respawn, because a scene reload in there could leave the
    // pointer read above without its object.
    if (sprite) sprite->colour[3] = 1.0f;
    SetParameter("HasPlayedDeath", 0.0f);
    SetSprite(kKnightSheet, 10.0f, 10.0f);
    Respawn();
    // The arena reload may have taken the HUD's scene with it; the HUD is kept.
    if (PlayerHealth* restored = Health()) {
      // The refill comes before UpdateTint, which picks the colour from the current points.
      restored->health = restored->maxHealth;
      if (SpriteRenderer* hud = restored->HudSprite()) hud->frameColumn = restored->maxHealth;
      restored->UpdateTint();
      restored->isDead = false;
    }
  }
  // Restarted in both cases, so without a checkpoint the search repeats every `deathTime` and one
  // that turns up later still brings the player back.
  deathTimer = 0.0f;
  // Without a checkpoint the player stays dead; that death is counted once.
  if (hasCheckpoint || !deathCountedWithoutCheckpoint) {
    ++DdaCounters.LevelDeaths;
    ++DdaCounters.TotalDeaths;
    // The adjusters run at every fifth death in total: 5, 10, 15 and so on.
    if (DdaCounters.TotalDeaths % 5 == 0) {
      for (const auto& adjuster : DdaObjectList) {
        if (adjuster) adjuster->Apply();
      }
    }
  }
  deathCountedWithoutCheckpoint = !hasCheckpoint;
  if (!hasCheckpoint && !reportedNoCheckpoint_) {
    reportedNoCheckpoint_ = true;
    ReportError("PlayerController: no active \"CheckPoint\" in " + CurrentSceneFile +
                "; the player cannot respawn");
  }
}

void PlayerController::PlayDeathSounds() {
  // UpdateDeath calls this on each dead frame; the flag lets both clips start once, and the
  // respawn there clears it.
  if (Param("HasPlayedDeath") != 0.0f) return;
  Play(owner, static_cast<int>(Param("Death1Index")));
  Play(owner, static_cast<int>(Param("Death2Index")));
  SetParameter("HasPlayedDeath", 1.0f);
}

void PlayerController::UpdateAnimation() {
  PlayerHealth* health = Health();
  const bool dead = health && health->isDead;
  SkillControllerV2* skills = Skills();
  SpriteRenderer* sprite = owner ? owner->spriteRenderer : nullptr;
  // Jump, dash and slam set their own rows when they start, and a write here would replace them.
  // The friction below hangs on the same test, so it does not brake a dash.
  if (!isJumping && !isDashing && !(skills && skills->isSlamming) && !dead) {
    if (isFalling) {
      SetRow(sprite, kAirRow);
    } else if (horizontalInput != 0 && isGrounded) {
      SetRow(sprite, kRunRow);
    } else {
      if (horizontalInput == 0 && isGrounded) SetRow(sprite, kIdleRow);
      // Friction: on the ground without input, and in the air while neither
      // rising in a jump nor falling.
      if (RigidBody2D* body = owner ? owner->rigidBody : nullptr) {
        Damp(body->velocity.x, groundFriction, *body, GameTime.dt);
      }
    }
  }
  // `dead` implies a non-null `health`. `deathShown` limits the rest to once per death; Respawn
  // clears it.
  if (!dead || health->deathShown) return;

  // The death sprite draws from its own generator, seeded from the platform
  // clock at each death; the game's one shared source is left alone.
  const int64_t nowNs = platform::Installed() ? platform::Current().SteadyNs() : 0;
  // Whole seconds as seed: two deaths within one second pick the same sheet. With no platform the
  // seed is 0, which this generator treats as 1; its first number is then 48271, remainder 1 by 3,
  // so "Death.dds".
  std::minstd_rand generator(static_cast<uint32_t>(nowNs / 1000000000));
  const uint32_t r = static_cast<uint32_t>(generator());
  SetSprite(r % 3 == 2 ? "DeathAlt1.dds" : "Death.dds", 3.0f, 1.0f);
  SetRow(sprite, kDeathRow);
  health->deathShown = true;
  // UpdateDeathEffect returns early on an empty handle and leaves these two members outdated.
  // Unless they are renewed here, its next call would see a scene change and drop the effect made
  // below.
  if (CurrentSceneFile != exploderScene || sceneReloaded) {
    exploderScene = CurrentSceneFile;
    sceneReloaded = false;
    exploder.Reset();  // the old effect went with its scene
  }
  if (GameObject* old = exploder.Get()) old->m_IsActive = 0;
  exploder.Reset();
  if (GameObject* effect = Make("Exploder")) {
    if (effect->transform && owner->transform) effect->transform->position = owner->transform->position;
    exploder = ObjectHandle(effect);
  }
}

void PlayerController::UpdateBlink() {
  SpriteRenderer* sprite = owner ? owner->spriteRenderer : nullptr;
  if (!sprite) return;
  if (!isInvulnerable) {
    sprite->colour[3] = 1.0f;
    return;
  }
  // Dim by default, with single bright frames: at dt 0.016 the timer reaches 0.112 on the seventh
  // frame, so six dim frames are followed by one at full alpha.
  sprite->colour[3] = flashAlpha;
  flashTimer += GameTime.dt;
  if (flashTimer >= flashInterval) {
    flashTimer = 0.0f;
    sprite->colour[3] = 1.0f;
  }
}

void PlayerController::Respawn() {
  if (!owner) return;
  GameObject* place = lastCheckpoint.Get();
  // Used when no checkpoint was entered or the remembered one is gone. If this finds none either,
  // the position stays and the rest of the reset still runs.
  if (!place) place = FindWithTag("CheckPoint");
  if (place && place->transform && owner->transform) owner->transform->position = place->transform->position;
  if (RigidBody2D* body = owner->rigidBody) {
    body->m_BodyType = RigidBody2D::kDynamic;
    body->velocity = Vec2(0.0f, 0.0f);
  }
  inputLocked = false;
  // Called after the position is written, so the bounds follow the move.
  owner->SyncBounds();
  if (owner->transform) {
    for (GameObject* region : FindObjectsWithTag("CAMBOUND")) {
      CameraBehaviourV2* camera = region->GetComponent<CameraBehaviourV2>();
      if (camera && camera->playerInside) camera->SnapTo(owner->transform->position);
    }
  }
  if (PlayerHealth* health = Health()) health->deathShown = false;
  if (CurrentSceneFile == "minibossArena.txt" || CurrentSceneFile == "minibosslaserball.txt") {
    FactoryInstance->LoadScene(CurrentSceneFile, false);
    lastCheckpoint.Reset();
    // The scene name is the same after this reload, so comparing names would not reveal it; the
    // flag tells the death effect code that its object went with the old scene.
    sceneReloaded = true;
    // After a respawn by key this is what ends a death in the arenas, since UpdateDeath's own
    // reset is not involved.
    if (PlayerHealth* health = Health()) health->isDead = false;
  }
}

void PlayerController::UpdateBallTrail() {
  if (!owner || !owner->transform) return;
  GameObject* trail = ballTrail.Get();
  // A level load sweeps the trail (it is not kept) while the player lives on.
  if (!trail) {
    trail = Make("BallTrail");
    ballTrail = ObjectHandle(trail);
  }
  if (trail && trail->transform) trail->transform->position = owner->transform->position;
  const RigidBody2D* body = owner->rigidBody;
  const float speed = body ? std::fabs(body->velocity.x) : 0.0f;
  // The owner's emitter needs ground contact as well as speed; the trail below needs only sideways
  // speed above 1, so it also runs in the air.
  SetEmitterActive(owner->particleSystem, speed > 1.0f && !isJumping && isGrounded && !isFalling);
  SetEmitterActive(trail ? trail->particleSystem : nullptr, speed > 1.0f);
}
