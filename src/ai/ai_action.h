// AIAction: one state of an enemy's state machine. An AIIntel owns one
// action per state name and runs the current one every frame; the action
// reports when it has finished and names the state to go to next. Actions
// keep no pointer to their AIIntel: every operation is handed it.
//
// The base action is a plain timer: it finishes once `elapsed` passes
// `duration` (seconds of scaled time) and then begins over. Subclasses give
// `duration` their own meaning where their header says so.
//
// Calls: the owner's ParticleSystem (SetEmitterActive, SetParticleEmitter),
// AIIntel::ApplyHitResponse (the base trigger-stay answer).
// Called by: AIIntel (every operation), the kind set-ups (construction).
#pragma once

#include <string>

class AIIntel;
class GameObject;

class AIAction {
 public:
  // The constructor's arguments in the order the kind set-ups pass them.
  AIAction(const std::string& animationName, int soundIndex, float elapsed, float duration,
           const std::string& nextState, bool restart, const std::string& responseName);
  AIAction(const AIAction&) = default;
  AIAction& operator=(const AIAction&) = delete;
  virtual ~AIAction() = default;

  // The class name files and messages use.
  virtual const char* ClassName() const { return "AIAction"; }

  // Adds the action's float parameters, with their defaults, to the owner
  // where a name is not there yet (an existing value stays).
  virtual void RegisterParameters(AIIntel& intel) {}
  virtual void SetNextState(const std::string& name) { nextState = name; }
  // Begins over at the next update: per-entry set-up redone, timer back at 0.
  virtual void Restart() { restart = true; }
  // Called on every action when the enemy starts and on every respawn reset.
  virtual void Reset(AIIntel& intel) {}
  // A new action of the same class with every field copied.
  virtual AIAction* Clone() const { return new AIAction(*this); }
  // One frame of the state; true when it has finished.
  virtual bool Update(AIIntel& intel);
  virtual void Relay(AIIntel& intel, const std::string& a, const std::string& b) {}
  // Called once on every action when the enemy starts, after Reset.
  virtual void Start(AIIntel& intel) {}
  virtual void OnDestroy(AIIntel& intel) {}
  virtual void OnCollisionEnter(AIIntel& intel, GameObject* other) {}
  virtual void OnCollisionStay(AIIntel& intel, GameObject* other) {}
  virtual void OnCollisionExit(AIIntel& intel, GameObject* other) {}
  virtual void OnTriggerEnter(AIIntel& intel, GameObject* other) {}
  // A hit box overlapping the enemy: the state's hit response.
  virtual void OnTriggerStay(AIIntel& intel, GameObject* other);
  virtual void OnTriggerExit(AIIntel& intel, GameObject* other) {}

  // Switches every emitter of the owner's particle effect off, then the
  // emitter named `emitterName` (when there is one) to `on`.
  void SetEmitterActive(AIIntel& intel, bool on);
  // Makes `name` the state's emitter (switching the old one off and the new
  // one on) when it differs; with `follow`, the effect's first attractor
  // moves to the owner's position.
  void SetParticleEmitter(AIIntel& intel, const std::string& name, bool follow);

  // The base timer: a restart clears `elapsed`; then `elapsed` += dt x time
  // scale; finished (and restart set) once `elapsed` > `duration`.
  bool RunBaseTimer();

  std::string emitterName;    // the owner's particle emitter of this state
  int lastPlayedClip = -1;    // AudioSource clip the action itself last started
  int soundIndex = 0;         // AudioSource clip of the state
  std::string animationName;  // played while the state is current
  std::string responseName;   // key into the hit-response table
  std::string nextState;      // taken when Update reports the action finished
  float elapsed = 0.0f;       // seconds in the state
  float duration = 0.0f;      // seconds; the base timer's limit
  bool restart = false;       // begin over at the next update
};

// Declares an action class's name and its copy.
#define MW_ACTION(Name)                                             \
 public:                                                            \
  static constexpr const char* kClassName = #Name;                  \
  const char* ClassName() const override { return kClassName; }     \
  Name* Clone() const override { return new Name(*this); }
