// AIIntel: the enemy behaviour, a state machine over named states, each run
// by an AIAction it owns. Once a frame it runs the current action; when the
// action finishes the machine moves to the state the action names, stops the
// old state's sound, starts the new one's (for attack, hunt, hurt, death and
// prepare) and asks the Animator for the new state's animation. Hits arrive
// through TakeDamage and through the current state's hit response; actions
// force a state with ChangeState. While the player is dead every living
// enemy stands at its home position; home follows the player's checkpoints.
//
// Sections: construction; the machine (Start, Update, transitions); senses
// and turning; hit responses and damage; the one-time reports.
//
// Expects of its object: a Transform, a SpriteRenderer, an AudioSource and an
// Animator holding every state's animation (objects named "EnemyTurret" or
// "EnemyHunterV2" need none). What is missing is reported once, by name, and
// the step that needs it is skipped; nothing throws out of the machine or out
// of its physics callbacks.
//
// Calls: its actions, the Factory's finds and Instantiate, the ray casts, the
// player's PlayerController and PlayerHealth, AudioSource, Animator.
// Called by: the frame (Start, Update), the physics step (the contact
// callbacks), the fire hit box (through the enemy-damage seam), its actions.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ai/ai_action.h"
#include "core/handle.h"
#include "core/mono_behaviour.h"
#include "core/vec2.h"

// A state name and its action, as the kind set-ups make them. The entry owns
// the action until the kind constructor takes its copy.
struct AIStateEntry {
  std::string state;
  std::shared_ptr<AIAction> action;
};

class Transform;

class AIIntel : public MonoBehaviour {
  MW_CLASS(AIIntel)

 public:
  // The kind constructor: behaviour name "Enemy", `health` hit points, and a
  // copy of each entry's action (a repeated state name keeps its first
  // entry), each registering its parameters, in state-name order.
  AIIntel(int32_t health, const std::vector<AIStateEntry>& entries);
  // The copy an enemy gets: fresh facing, probes, timers and home; the
  // health and a copy of every state; starts in the first state by name.
  AIIntel(const AIIntel& other);
  AIIntel& operator=(const AIIntel&) = delete;
  ~AIIntel() override;
  AIIntel* Clone() const override { return new AIIntel(*this); }

  void Relay(const std::string& a, const std::string& b) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnCollisionEnter(GameObject* other) override;
  void OnCollisionStay(GameObject* other) override;
  void OnCollisionExit(GameObject* other) override;
  void OnTriggerEnter(GameObject* other) override;
  void OnTriggerStay(GameObject* other) override;
  void OnTriggerExit(GameObject* other) override;

  // --- the machine ---
  // Logic enabled, home, respawn reset, animation, the current action and
  // the transition it asks for.
  void UpdateStateMachine();
  // Forced switch (actions): ignored in "AI_DEATH", at 0 hit points or
  // below, and for a name the kind lacks. The old action begins over when
  // it is entered again; no sound and no animation request.
  void ChangeState(const std::string& name);
  // Reset then Start on every action, in name order.
  void StartAllActions();
  // Reset on every action, in name order.
  void ResetAllActions();
  // "AI_IDLE" when the kind has it, else "AI_HUNT", else the first state.
  std::string StartStateName() const;
  // The current state's action, or null when the kind has no states.
  AIAction* Current() const;

  // --- damage ---
  // Takes `amount` off the hit points (they may go below 0). At 0 or below
  // the enemy goes to "AI_DEATH" when it has one; an "EnemyBossOne" makes
  // the "WinPopUp" each time.
  void TakeDamage(int32_t amount);
  // The effect of a hit box touching the enemy under the named response.
  void ApplyHitResponse(GameObject* other, const std::string& responseName);

  // --- senses (rays against "TERRAIN" that is not a trigger) ---
  bool IsGrounded();
  bool IsLedgeAhead();
  bool IsWallAhead();
  // Within sightRange, in front along lookDirection (or `force`), no terrain between.
  bool CanSeePlayer(bool force);
  bool HasClearLineToPlayer();
  // Turns so that facingSign has the sign of `side` (0 turns nothing).
  void FaceDirection(float side);
  // The turn every action makes: facingSign, lookDirection.x and the x scale flip together.
  void Turn();

  // --- what the actions read ---
  GameObject* Player() const { return player.Get(); }
  // The owner's Transform, or null (reported once).
  Transform* OwnTransform();
  Vec2 Position();
  void SetPosition(const Vec2& position);
  // Reports `text` once per enemy for each `key`.
  void ReportOnce(const std::string& key, const std::string& text);

  // --- fields, in the order the machine keeps them ---
  bool spikeHit = false;             // the first boss's head landed on spikes
  Vec2 homePosition;                 // where the enemy stands while the player is dead
  float homeFacingSign = 1.0f;       // facingSign saved by the idle state
  Vec2 homeLookDirection{1.0f, 0.0f};
  ObjectHandle knownCheckpoint;      // the player's last checkpoint as last seen
  bool animationRequested = true;    // the current state's animation is still to start
  bool introPending = false;         // a one-time intro an action may use
  float facingSign = 1.0f;           // +1 or -1, the sign of the x scale
  Vec2 lookDirection{1.0f, 0.0f};    // the probes' direction: (-facingSign, 0)
  float groundProbeLength = 1.5f;    // world units
  float sightRange = 8.0f;           // world units
  float wallProbeLength = 1.0f;      // world units
  float hitFlashTimer = 1.0f;        // seconds since the last damaging hit
  int32_t hitPoints = 0;
  std::string currentState;          // a key of `states` (empty: no states)
  std::map<std::string, std::unique_ptr<AIAction>> states;  // by name, byte order
  Vec2 moveTarget;                   // where move, hunt and retreat walk to
  ObjectHandle player;               // the object tagged "PLAYER", found at Start
  float hitFlashDuration = 0.5f;     // seconds

 private:
  void CopyStatesFrom(const std::map<std::string, std::unique_ptr<AIAction>>& source);
  void PlayStateAnimation();
  void Transition(AIAction& finished);
  void UpdateHitFlash();
  std::set<std::string> reported_;
};

// Hands gameplay (the fire hit box, the boss-room scripts) the enemy's hit
// points, TakeDamage and the current state's name; the start-up calls it once.
void InstallAIIntelDamage();
