/*
 * Adds an air jump, a dash and a ground slam to the PlayerController on the same object; without
 * that controller or a rigid body, Update does nothing. The two components work through shared
 * flags: the controller resets `jumpCount` on the ground and reads `isSlamming` and `dashActive`,
 * while this code writes the controller's `isDashing` and `isJumping`. Starting a dash cancels a
 * slam, and locked input or an active time slow ends or refuses both. Effects and icons are held
 * by handles and made again when a scene load has removed them.
 */
#include "gameplay/player/skill_controller_v2.h"

#include <iostream>

#include "audio/audio_source.h"
#include "core/camera_state.h"
#include "core/error_log.h"
#include "core/factory.h"
#include "core/input.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/hit_boxes.h"
#include "gameplay/level/keep_across_scenes.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/player/time_slow.h"
#include "particles/particle_data.h"
#include "particles/particle_system.h"
#include "physics/rigid_body.h"
#include "render/sprite_renderer.h"

// Seconds left of the icon's flash after a charge comes back; a global, so shared by every
// controller.
float DashChargeFlashTimer = 0.0f;

namespace {
// The fixed step of the dash recharge, whatever the frame took.
constexpr float kFixedStep = 0.016666668f;
constexpr int kClipSlamStart = 2;
constexpr int kClipAirJump = 6;
constexpr int kClipDash = 7;
constexpr int kClipRefused = 13;
constexpr int kClipSlamLanding = 14;

void SetAlpha(GameObject* object, float alpha) {
  if (object && object->spriteRenderer) object->spriteRenderer->colour[3] = alpha;
}
}  // namespace

// The dash starts locked; it works only while this parameter is 0.
SkillControllerV2::SkillControllerV2() : MonoBehaviour("SkillControllerV2") { SetParameter("dashLocked", 1.0f); }

PlayerController* SkillControllerV2::Player() {
  PlayerController* player = GetComponentOf<PlayerController>(owner);
  if (!player && !reportedNoPlayer_) {
    reportedNoPlayer_ = true;
    ReportError("SkillControllerV2: the object " + (owner ? owner->m_Name : std::string("?")) +
                " has no PlayerController; its skills stay idle");
  }
  return player;
}

Vec2 SkillControllerV2::Position() const { return owner && owner->transform ? owner->transform->position : Vec2(); }

bool SkillControllerV2::TimeSlowActive() {
  GameObject* controller = gameController.Get();
  // Searches again whenever the handle no longer resolves, so the time slow is found again after a
  // scene change.
  if (!controller) {
    controller = FindWithTag("GameController");
    gameController = ObjectHandle(controller);
  }
  const SkillController* slow = GetComponentOf<SkillController>(controller);
  if (!slow) {
    if (!reportedNoTimeSlow_) {
      reportedNoTimeSlow_ = true;
      ReportError("SkillControllerV2: no active \"GameController\" with a SkillController; the time slow reads as off");
    }
    return false;
  }
  return slow->slowMotionActive;
}

GameObject* SkillControllerV2::Effect(ObjectHandle& handle, const char* prefab) {
  if (GameObject* object = handle.Get()) return object;
  if (!FactoryInstance || !FactoryInstance->GetPrefab(prefab)) return nullptr;
  GameObject* object = FactoryInstance->Instantiate(prefab);
  if (!object) return nullptr;
  if (object->transform) object->transform->position = Position();
  // The handle is filled before SetEmitter, because that method calls back into Effect. With the
  // handle still empty, the inner call would instantiate the prefab again.
  handle = ObjectHandle(object);
  SetEmitter(handle, prefab, false);
  return object;
}

// Creates the effect when it is missing, even to switch it off. Only the first emitter is
// switched.
void SkillControllerV2::SetEmitter(ObjectHandle& handle, const char* prefab, bool on) {
  GameObject* object = Effect(handle, prefab);
  if (!object || !object->particleSystem || !object->particleSystem->particleSystem) return;
  auto& emitters = object->particleSystem->particleSystem->emitters;
  if (!emitters.empty() && emitters.front()) emitters.front()->m_emit_active = on;
}

void SkillControllerV2::MoveTo(const ObjectHandle& handle, Vec2 at) const {
  GameObject* object = handle.Get();
  if (object && object->transform) object->transform->position = at;
}

SpriteRenderer* SkillControllerV2::IconSprite() const {
  GameObject* icon = playerSkillIcon.Get();
  return icon ? icon->spriteRenderer : nullptr;
}

void SkillControllerV2::Play(int clip) const {
  if (owner && owner->audioSource) owner->audioSource->Play(clip);
}

void SkillControllerV2::SetSheet(SpriteRenderer& sprite, const std::string& file) const {
  sprite.spriteFile = file;
  if (FactoryInstance) sprite.BindTextures(FactoryInstance->textureIds);
}

void SkillControllerV2::SlamPose(SpriteRenderer& sprite) const {
  SetSheet(sprite, "SlamNew.dds");
  sprite.columns = 6.0f;
  sprite.rows = 1.0f;
  sprite.animationRow = 0;
  sprite.frameCount = 6;
  sprite.frameTime = 0.05f;
  sprite.playOnce = true;
  sprite.frameColumn = 0;
  sprite.holdFrame = 1;
  // A hold of 100 s outlasts the fall; UpdateSlam sets it to 0 on landing.
  sprite.holdTime = 100.0f;
}

// Restores the sheet and grid saved in Start. Row and frame count are left to the dash or to the
// controller's UpdateAnimation, which choose them once the slam is over.
void SkillControllerV2::AfterSlamPose(SpriteRenderer& sprite) const {
  SetSheet(sprite, sheetFile);
  sprite.columns = sheetColumns;
  sprite.rows = sheetRows;
  sprite.frameTime = 0.1f;
  sprite.holdFrame = 1;
  sprite.holdTime = 0.0f;
}

void SkillControllerV2::Start() {
  gameController = ObjectHandle(FindWithTag("GameController"));
  charges = maxCharges;
  if (owner && owner->spriteRenderer) {
    // Whatever sheet and grid the sprite has at this moment is what every later slam returns to.
    sheetFile = owner->spriteRenderer->spriteFile;
    sheetColumns = owner->spriteRenderer->columns;
    sheetRows = owner->spriteRenderer->rows;
  }
  playerSkillIcon = ObjectHandle(InstantiateKept("PlayerSkill"));
  if (SpriteRenderer* icon = IconSprite()) {
    icon->frameColumn = charges;
    if (Param("dashLocked") != 0.0f) icon->colour[3] = 0.0f;
  }
  dashLockIcon = ObjectHandle(InstantiateKept("DashUILock"));
  // Asking for "off" still creates the objects, so the three effects exist before their first use.
  SetEmitter(dashEffect, "DashEffect", false);
  SetEmitter(slamTrail, "SlamTrail", false);
  SetEmitter(slamEffect, "SlamEffect", false);
}

void SkillControllerV2::Update() {
  PlayerController* player = Player();
  if (!player) return;
  if (!owner->rigidBody) {
    if (!reportedNoBody_) {
      reportedNoBody_ = true;
      ReportError("SkillControllerV2: the object " + owner->m_Name + " has no Rigidbody2D; its skills stay idle");
    }
    return;
  }
  // A full deferred load takes the kept icons too: they come back here.
  if (!playerSkillIcon.Get()) {
    playerSkillIcon = ObjectHandle(InstantiateKept("PlayerSkill"));
    if (SpriteRenderer* icon = IconSprite()) icon->frameColumn = charges;
  }
  if (!dashLockIcon.Get()) dashLockIcon = ObjectHandle(InstantiateKept("DashUILock"));

  // Must come before UpdateCharges: this gives the alpha by the lock alone, and for an unlocked
  // dash that method then dims, lights or hides the icon.
  SetAlpha(playerSkillIcon.Get(), Param("dashLocked") == 0.0f ? 1.0f : 0.0f);
  UpdateJumpSkill();
  // Before UpdateDash, so a charge that returns in this frame can be spent in it.
  UpdateCharges();
  UpdateDash();
  UpdateSlam();
  UpdateToggles();

  const Vec2 at = Position();
  for (auto [handle, prefab] : {std::pair<ObjectHandle*, const char*>{&slamEffect, "SlamEffect"},
                                {&slamTrail, "SlamTrail"},
                                {&dashEffect, "DashEffect"}}) {
    // Effect brings back an object lost with its scene, so this loop both restores and moves.
    if (GameObject* effect = Effect(*handle, prefab); effect && effect->transform) effect->transform->position = at;
  }
  MoveTo(playerSkillIcon, Vec2(at.x, at.y - 1.0f));
  MoveTo(dashLockIcon, Vec2(at.x, at.y - 1.0f));
}

void SkillControllerV2::UpdateJumpSkill() {
  PlayerController* player = Player();
  if (!player || !owner->rigidBody) return;
  // Needs an earlier jump: with `maxJumps` 2 a count of 1 allows one air jump and a count of 2
  // stops the next. The ground test keeps the key press that started the ground jump from also
  // firing this one.
  if (jumpCount < 1 || jumpCount >= maxJumps || player->isGrounded || isSlamming) return;
  if (Input::GetKeyDown("Jump") != 1) return;
  RigidBody2D& body = *owner->rigidBody;
  Play(kClipAirJump);
  // Cleared first, so the push gives the same upward speed whether the player was rising or
  // falling.
  body.velocity.y = 0.0f;
  body.velocity.y += player->jumpForce * airJumpFactor / body.m_Mass * GameTime.dt;
  jumpCount += 1;
  player->isJumping = true;
  if (SpriteRenderer* sprite = owner->spriteRenderer) {
    // The same values as the controller's jump row; `isJumping`, set above, keeps UpdateAnimation
    // from replacing them.
    sprite->animationRow = 6;
    sprite->frameCount = 2;
    sprite->frameTime = 0.2f;
    sprite->playOnce = true;
    sprite->frameColumn = 0;
  }
}

void SkillControllerV2::UpdateCharges() {
  const bool unlocked = Param("dashLocked") == 0.0f;
  SpriteRenderer* icon = IconSprite();
  // While the flash runs the icon is lit; after it, a part-spent set shows
  // dimmed and a full set hides.
  auto flashOr = [&](float otherwise) {
    // While the dash is locked the timer stands still too, so a pending flash waits for the
    // unlock.
    if (!unlocked) return;
    if (DashChargeFlashTimer > 0.0f) {
      if (icon) icon->colour[3] = 1.0f;
      DashChargeFlashTimer -= GameTime.dt;
    } else if (icon) {
      icon->colour[3] = otherwise;
    }
  };
  if (charges < maxCharges) {
    flashOr(0.6f);
    // Counts frames, not elapsed time: a `rechargeTime` of 2, for example, takes about 120 frames
    // of any length. Charges return one at a time, and spending another does not reset the
    // progress.
    rechargeTimer += kFixedStep;
    if (rechargeTimer >= rechargeTime) {
      charges += 1;
      if (icon) icon->frameColumn = charges;
      std::cout << "dash charges: " << charges << std::endl;
      rechargeTimer = 0.0f;
      DashChargeFlashTimer = 0.5f;
    }
  } else if (charges == maxCharges) {
    flashOr(0.0f);
  }
  // The lock icon shows during the time slow, when dash and slam are refused.
  SetAlpha(dashLockIcon.Get(), TimeSlowActive() ? 1.0f : 0.0f);
}

void SkillControllerV2::UpdateDash() {
  PlayerController* player = Player();
  if (!player || !owner->rigidBody) return;
  RigidBody2D& body = *owner->rigidBody;
  const float dt = GameTime.dt;
  if (player->isDashing) {
    const Vec2 from = Position() - dashStart;
    // Squares are compared, which saves the root: with a distance of 3, a move of (3, 1) gives 10
    // > 9 and ends the dash.
    const bool far = from.x * from.x + from.y * from.y > dashDistance * dashDistance;
    if (far || dashTimer >= dashTime || player->inputLocked || TimeSlowActive()) {
      // The end brakes a right dash and speeds up a left one, as it always has.
      body.velocity.x += (-static_cast<float>(player->facing) * body.velocity.x) / body.m_Mass * dt;
      SetEmitter(dashEffect, "DashEffect", false);
      // `dashActive` holds back hits in UpdateHit, `isDashing` holds off drag and animation; the
      // two are set and cleared together.
      dashActive = false;
      player->isDashing = false;
    } else {
      MoveTo(dashEffect, Position());
      dashTimer += dt;
    }
  }
  // The cooldown runs from the start of the dash. A press during it is dropped without the refusal
  // sound.
  if (cooldownTimer > 0.0f) {
    cooldownTimer -= dt;
    return;
  }
  // A locked or already running dash is ignored silently; the sound below is for locked input, the
  // time slow and an empty set of charges.
  if (Input::GetKeyDown("Dash") == 0 || player->isDashing || Param("dashLocked") != 0.0f) return;
  if (player->inputLocked || TimeSlowActive() || charges <= 0) {
    Play(kClipRefused);
    return;
  }
  Play(kClipDash);
  player->isDashing = true;
  charges -= 1;
  if (SpriteRenderer* icon = IconSprite()) icon->frameColumn = charges;
  // Needed before the row is set, since this restores the sheet the dash row belongs to. It also
  // stops UpdateSlam, which runs later in the frame, from overwriting the dash velocity.
  if (isSlamming) CancelSlam();
  dashStart = Position();
  SetEmitter(dashEffect, "DashEffect", true);
  if (SpriteRenderer* sprite = owner->spriteRenderer) {
    sprite->animationRow = 2;
    sprite->frameCount = 8;
    sprite->frameTime = 0.1f;
    sprite->playOnce = true;
    // The last of the 8 columns, 0 to 7, so the run cycle is not played through during the dash.
    sprite->frameColumn = 7;
  }
  dashActive = true;
  // Added to the current speed, so a running start makes a faster dash; the vertical speed is
  // cleared to start it level.
  body.velocity.x += static_cast<float>(player->facing) * dashSpeed / body.m_Mass * dt;
  body.velocity.y = 0.0f;
  dashTimer = 0.0f;
  cooldownTimer = dashCooldown;
}

// Ends a slam without its landing: no hit box and no camera shake.
void SkillControllerV2::CancelSlam() {
  isSlamming = false;
  SetEmitter(slamTrail, "SlamTrail", false);
  SetEmitter(slamEffect, "SlamEffect", false);
  if (owner->spriteRenderer) AfterSlamPose(*owner->spriteRenderer);
  EndSlamFrameEffect();
}

void SkillControllerV2::EndSlamFrameEffect() {
  if (GameObject* effect = slamFrameEffect.Get()) effect->m_IsActive = 0;
  slamFrameEffect.Reset();
}

void SkillControllerV2::MakeSlamHitBox(Vec2 at) {
  if (!FactoryInstance || !FactoryInstance->GetPrefab("PlayerHitBox")) return;
  GameObject* box = FactoryInstance->Instantiate("PlayerHitBox");
  if (!box) return;
  if (box->transform) {
    box->transform->position = at;
    box->transform->scale.x *= 1.5f;
    box->transform->scale.y *= 1.5f;
  }
  // After the move and the 1.5 x scale, so the bounds match the enlarged box.
  box->SyncBounds();
  Play(kClipSlamLanding);
  AttackBox* attack = box->GetComponent<AttackBox>();
  if (!attack) {
    if (!reportedNoAttackBox_) {
      reportedNoAttackBox_ = true;
      ReportError("SkillControllerV2: the prefab PlayerHitBox has no AttackBox; the slam's box keeps its own values");
    }
    return;
  }
  attack->knockback = 0.0f;
  attack->hurtTimeFactor = 0.0f;
  attack->lifetime = 0.1f;
}

void SkillControllerV2::UpdateSlam() {
  PlayerController* player = Player();
  if (!player || !owner->rigidBody) return;
  RigidBody2D& body = *owner->rigidBody;
  const float dt = GameTime.dt;
  // A slam passes through phases: it hovers at zero velocity until `slamHoverTime`, gets one
  // downward push, lands with effects and a hit box, then recovers for `slamRecoverTime`.
  if (isSlamming) {
    const Vec2 p = Position();
    SpriteRenderer* sprite = owner->spriteRenderer;
    // Column 1 is the frame SlamPose holds. The frame effect is made once while it shows, mirrored
    // by the facing, and then follows the player.
    if (sprite && sprite->frameColumn == 1) {
      if (GameObject* effect = slamFrameEffect.Get()) {
        if (effect->transform) effect->transform->position = p;
      } else if (FactoryInstance && FactoryInstance->GetPrefab("SlamFrameEffect")) {
        GameObject* made = FactoryInstance->Instantiate("SlamFrameEffect");
        if (made && made->transform) {
          made->transform->position = p;
          made->transform->scale.x *= static_cast<float>(player->facing);
        }
        slamFrameEffect = ObjectHandle(made);
      }
    }
    if (slamTimer >= slamHoverTime) {
      // The push is given once; repeating it on each frame would keep accelerating the fall.
      if (!slamPushed) {
        body.velocity.y += -slamForce / body.m_Mass * dt;
        body.velocity.x = 0.0f;
        slamPushed = true;
        SetEmitter(slamTrail, "SlamTrail", true);
      }
    } else {
      body.velocity = Vec2(0.0f, 0.0f);
    }
    // Locked input or a time slow counts as a landing even in the air, so the slam still ends and
    // places its box where the player is.
    if (player->isGrounded || player->inputLocked || TimeSlowActive()) {
      SetEmitter(slamEffect, "SlamEffect", true);
      if (sprite) sprite->holdTime = 0.0f;
      CameraShake.Start(0.12f, 0.1f);
      body.velocity.x = 0.0f;
      EndSlamFrameEffect();
      // The landing branch runs on each frame of the recovery; this flag limits the hit box to one
      // per slam.
      if (!slamLanded) {
        MakeSlamHitBox(p);
        slamLanded = true;
      }
      if (slamLandTimer >= slamRecoverTime) {
        isSlamming = false;
        if (sprite) AfterSlamPose(*sprite);
        SetEmitter(slamTrail, "SlamTrail", false);
        SetEmitter(slamEffect, "SlamEffect", false);
      }
      // Grows only in the landing branch, so the recovery is measured from the contact and not
      // from the start of the slam.
      slamLandTimer += dt;
    }
    slamTimer += dt;
  }
  // On the ground or during a slam the key does nothing and makes no sound; in the air a lock or
  // the time slow answers with the refusal clip.
  if (player->isGrounded || isSlamming || Input::GetKeyDown("GroundPound") == 0) return;
  if (player->inputLocked || TimeSlowActive()) {
    Play(kClipRefused);
    return;
  }
  Play(kClipSlamStart);
  isSlamming = true;
  slamLanded = false;
  if (owner->spriteRenderer) SlamPose(*owner->spriteRenderer);
  body.velocity = Vec2(0.0f, 0.0f);
  // This flag and the timers still hold the last slam's values; left alone, the new slam would
  // skip its hover and its push.
  slamPushed = false;
  slamTimer = 0.0f;
  slamLandTimer = 0.0f;
}

void SkillControllerV2::UpdateToggles() {
  if (Input::GetKeyDown("Lightning") != 0) {
    unlimitedAirJumps = !unlimitedAirJumps;
    // The limit stays a plain number: 2 is one ground jump and one air jump, and 999 takes its
    // place while the toggle is on.
    maxJumps = unlimitedAirJumps ? 999 : 2;
  }
  // Only exactly 1 turns into 0; any other value becomes 1, which locks the dash.
  if (Input::GetKeyDown("DashLockToggle") != 0) SetParameter("dashLocked", Param("dashLocked") == 1.0f ? 0.0f : 1.0f);
}
