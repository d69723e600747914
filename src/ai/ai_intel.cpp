/*
 * Drives one enemy through named states: currentState is a key into states, and each step looks
 * the running action up through it. Start finds the player, picks the first state and prepares the
 * actions; without a player, Update does nothing. Each Update advances the hit flash, follows the
 * player's checkpoint and death, starts a requested animation, runs the current action and makes
 * the transition when that action reports it is done. Damage and forced switches can change
 * currentState between these steps, and animationRequested stays set until a play-once animation
 * has begun.
 */
#include "ai/ai_intel.h"

#include <iostream>

#include "audio/audio_source.h"
#include "core/error_log.h"
#include "core/factory.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/enemy_damage.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/player/player_health.h"
#include "physics/broad_phase.h"
#include "render/animator.h"
#include "render/sprite_renderer.h"

namespace {
// Enemies live on this layer; two enemies never touch each other.
constexpr int kEnemyLayer = 8;

// States whose entry starts their sound.
bool PlaysSoundOnEntry(const std::string& state) {
  return state == "AI_ATTACK" || state == "AI_HUNT" || state == "AI_HURT" || state == "AI_DEATH" ||
         state == "AI_PREPARE";
}
}  // namespace

// --- construction ---------------------------------------------------------------

AIIntel::AIIntel(int32_t health, const std::vector<AIStateEntry>& entries) : MonoBehaviour("Enemy"), hitPoints(health) {
  for (const AIStateEntry& entry : entries) {
    if (!entry.action || states.count(entry.state)) continue;  // the first entry of a name wins
    states[entry.state].reset(entry.action->Clone());  // the set-ups' own actions are not used again
  }
  for (auto& [state, action] : states) action->RegisterParameters(*this);
}

// Only the base part, the hit points and the states come from the source; the other fields take
// the defaults in the class. A new field that must survive cloning has to be copied here by hand.
AIIntel::AIIntel(const AIIntel& other) : MonoBehaviour(other), hitPoints(other.hitPoints) {
  CopyStatesFrom(other.states);
  // This holds only until Start chooses: with "AI_ATTACK" and "AI_IDLE" the copy sits in
  // "AI_ATTACK", and Start changes it to "AI_IDLE".
  currentState = states.empty() ? std::string() : states.begin()->first;
  // Every enemy has the respawn offset; a value the source already carries
  // (a prefab's) stays, as the prefab's parameters would be laid over it.
  ParamOrZero("XOffsetRespawn");
}

AIIntel::~AIIntel() = default;

void AIIntel::CopyStatesFrom(const std::map<std::string, std::unique_ptr<AIAction>>& source) {
  for (const auto& [state, action] : source) {
    states[state].reset(action->Clone());
    states[state]->RegisterParameters(*this);
  }
}

// The key alone decides, not the text: both steps that need a SpriteRenderer use the key "sprite",
// so only the first to fail reports. Steps that fail every frame can call this each time.
void AIIntel::ReportOnce(const std::string& key, const std::string& text) {
  if (!reported_.insert(key).second) return;
  const std::string who = owner ? owner->m_Name : std::string("an enemy");
  ReportError("AIIntel: " + who + " " + text);
}

Transform* AIIntel::OwnTransform() {
  Transform* t = owner ? owner->transform : nullptr;
  if (!t) ReportOnce("transform", "has no Transform; it cannot move");
  return t;
}

Vec2 AIIntel::Position() {
  Transform* t = OwnTransform();
  return t ? t->position : Vec2();
}

void AIIntel::SetPosition(const Vec2& position) {
  if (Transform* t = OwnTransform()) t->position = position;
}

AIAction* AIIntel::Current() const {
  auto it = states.find(currentState);
  return it == states.end() ? nullptr : it->second.get();
}

std::string AIIntel::StartStateName() const {
  if (states.count("AI_IDLE")) return "AI_IDLE";
  if (states.count("AI_HUNT")) return "AI_HUNT";
  return states.empty() ? std::string() : states.begin()->first;
}

// --- the machine ------------------------------------------------------------------

void AIIntel::Start() {
  // The look direction has the opposite sign to the scale: scale.x 2 leaves facingSign 1 with look
  // (-1, 0), and scale.x -2 gives facingSign -1 with look (1, 0). Turn flips both and so keeps
  // this pairing.
  lookDirection.x = -1.0f;
  if (Transform* t = OwnTransform(); t && t->scale.x < 0.0f) {
    facingSign = -1.0f;
    lookDirection.x = 1.0f;
  }
  CollisionLayerIgnoreMatrix[kEnemyLayer][kEnemyLayer] = 1;
  CollisionLayerMask |= 1u << kEnemyLayer;
  player = ObjectHandle(FindWithTag("PLAYER"));
  currentState = StartStateName();
  StartAllActions();
  GameObject* hero = player.Get();
  if (!hero) return;
  if (auto* controller = hero->GetComponent<PlayerController>()) knownCheckpoint = controller->lastCheckpoint;
  homePosition = Position();
}

void AIIntel::StartAllActions() {
  for (auto& [state, action] : states) {
    action->Reset(*this);
    action->Start(*this);
  }
}

void AIIntel::ResetAllActions() {
  for (auto& [state, action] : states) action->Reset(*this);
}

void AIIntel::Update() {
  if (!player.Get()) return;
  UpdateHitFlash();
  UpdateStateMachine();
}

void AIIntel::UpdateHitFlash() {
  if (!(hitFlashTimer < hitFlashDuration)) return;
  hitFlashTimer += GameTime.dt * GameTime.timeScale;
  SpriteRenderer* sprite = owner ? owner->spriteRenderer : nullptr;
  if (!sprite) {
    ReportOnce("sprite", "has no SpriteRenderer; it shows no hit flash");
    return;
  }
  sprite->colour[1] = hitFlashTimer / hitFlashDuration;
}

void AIIntel::UpdateStateMachine() {
  // PlayStateAnimation and Transition use owner without a test and rely on this line.
  if (!owner || !owner->enabled) return;
  GameObject* hero = player.Get();
  if (!hero) return;
  PlayerController* controller = hero->GetComponent<PlayerController>();
  if (!controller) {
    ReportOnce("controller", "sees a player without a PlayerController; checkpoints and respawns are not followed");
  } else {
    // Home follows the player's checkpoints.
    if (!(controller->lastCheckpoint == knownCheckpoint)) {
      knownCheckpoint = controller->lastCheckpoint;
      homePosition = Position();
    }
    // While the player is dead every living enemy waits at home.
    PlayerHealth* health = controller->Health();
    if (health && health->isDead && hitPoints > 0) {
      // This runs every frame while the player is dead. The position is set outright before the
      // offset is added, so the offset does not pile up: home x 10 and offset 2 give 12 each time.
      // The old action is marked before currentState changes, because Current() would then return
      // the start state's action.
      ResetAllActions();
      SetPosition(homePosition);
      if (AIAction* action = Current()) action->restart = true;
      currentState = StartStateName();
      if (Transform* t = OwnTransform()) t->position.x += ParamOrZero("XOffsetRespawn");
    }
  }
  AIAction* action = Current();
  if (!action) return;
  if (owner->m_Name != "EnemyTurret" && owner->m_Name != "EnemyHunterV2" && animationRequested) PlayStateAnimation();
  // An action that switches state itself and still returns true ends in its own nextState, if the
  // enemy has it, because Transition works from the finished action.
  if (!action->Update(*this)) return;
  Transition(*action);
}

void AIIntel::PlayStateAnimation() {
  AIAction* action = Current();
  Animator* animator = owner->animator;
  if (!animator) {
    ReportOnce("animator", "has no Animator; its states play no animation");
    return;
  }
  auto stored = animator->animations.find(action->animationName);
  if (stored == animator->animations.end()) {
    ReportOnce("anim:" + action->animationName,
               "has no animation \"" + action->animationName + "\" for its state " + currentState + "; skipped");
    return;
  }
  // Read before Play, since afterwards a lock taken by this play looks the same as an older one.
  const bool wasLocked = animator->Locked();
  animator->Play(action->animationName, *owner);
  // The request is done only when this play started a play-once animation:
  // a looping one is asked for every frame and shows whenever the lock ends,
  // and a play that a lock refused must be asked for again.
  const bool started = !wasLocked && animator->Locked();
  if (started && stored->second && stored->second->playOnce) animationRequested = false;
}

// The animation request and the sound stop come before the lookup, so they happen even when the
// enemy lacks the next state. The old sound stops before the new one starts, so a state that
// follows itself can start its sound afresh.
void AIIntel::Transition(AIAction& finished) {
  animationRequested = true;
  AudioSource* audio = owner->audioSource;
  if (!audio) ReportOnce("audio", "has no AudioSource; its states play no sound");
  if (audio) audio->Stop(finished.soundIndex);
  auto next = states.find(finished.nextState);
  if (next == states.end()) return;  // a state the kind lacks: the action begins over in place
  currentState = next->first;
  if (audio && PlaysSoundOnEntry(currentState)) audio->Play(next->second->soundIndex);
}

// The name is looked up before the old action is restarted, so an unknown name leaves the running
// action as it was. Asking for the current state makes it begin over.
void AIIntel::ChangeState(const std::string& name) {
  if (currentState == "AI_DEATH" || hitPoints <= 0) return;
  auto next = states.find(name);
  if (next == states.end()) return;
  if (AIAction* action = Current()) action->Restart();
  currentState = next->first;
}

void AIIntel::TakeDamage(int32_t amount) {
  hitPoints -= amount;
  if (hitPoints > 0) return;
  if (owner && owner->m_Name == "EnemyBossOne" && FactoryInstance) {
    try {
      FactoryInstance->Instantiate("WinPopUp");
    } catch (const std::exception&) {
      // The store has reported the missing prefab.
    }
  }
  // Assigned directly, because ChangeState refuses once the hit points are 0 or below.
  if (states.count("AI_DEATH")) currentState = "AI_DEATH";
}

// --- forwarding -----------------------------------------------------------------

void AIIntel::Relay(const std::string& a, const std::string& b) {
  if (AIAction* action = Current()) action->Relay(*this, a, b);
}

void AIIntel::OnDestroy() {
  // Every action is told here, while the contact callbacks below reach only the action current at
  // that moment. An enter and its exit can therefore go to different actions.
  for (auto& [state, action] : states) action->OnDestroy(*this);
}

void AIIntel::OnCollisionEnter(GameObject* other) {
  if (AIAction* action = Current()) action->OnCollisionEnter(*this, other);
}
void AIIntel::OnCollisionStay(GameObject* other) {
  if (AIAction* action = Current()) action->OnCollisionStay(*this, other);
}
void AIIntel::OnCollisionExit(GameObject* other) {
  if (AIAction* action = Current()) action->OnCollisionExit(*this, other);
}
void AIIntel::OnTriggerEnter(GameObject* other) {
  if (AIAction* action = Current()) action->OnTriggerEnter(*this, other);
}
void AIIntel::OnTriggerStay(GameObject* other) {
  if (AIAction* action = Current()) action->OnTriggerStay(*this, other);
}
void AIIntel::OnTriggerExit(GameObject* other) {
  if (AIAction* action = Current()) action->OnTriggerExit(*this, other);
}

// --- the enemy-damage seam --------------------------------------------------------

void InstallAIIntelDamage() {
  // Each call looks up the AIIntel on the object it is given, so no enemy is held here. The two
  // queries leave their output untouched when they return false.
  EnemyDamageCalls calls;
  calls.health = [](const GameObject& object, int32_t& health) {
    const AIIntel* intel = object.GetComponent<AIIntel>();
    if (!intel) return false;
    health = intel->hitPoints;
    return true;
  };
  calls.takeDamage = [](GameObject& object, int32_t amount) {
    if (AIIntel* intel = object.GetComponent<AIIntel>()) intel->TakeDamage(amount);
  };
  // Writes the number only: setting 0 does not move the enemy to "AI_DEATH" as TakeDamage would.
  calls.setHealth = [](GameObject& object, int32_t health) {
    if (AIIntel* intel = object.GetComponent<AIIntel>()) intel->hitPoints = health;
  };
  calls.state = [](const GameObject& object, std::string& name) {
    const AIIntel* intel = object.GetComponent<AIIntel>();
    if (!intel) return false;
    name = intel->currentState;
    return true;
  };
  InstallEnemyDamage(calls);
}
