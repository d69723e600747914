/*
 * Update is a small state machine driven by flags that doors, switches and text triggers set. A
 * level request runs RunTransition until the next scene is loaded and then FadeOut until the
 * screen is clear; a side trip runs RunSideTrip through three timed steps. Both use the one timer,
 * so transitioning and sideTripUnderway_ keep them apart. Scene loads replace the objects around
 * the player, which is why the fade screen, gate, camera and door are looked up anew. Start must
 * come first, as it finds the place in the sequence from which everything advances.
 */
#include "gameplay/level/scene_manager.h"

#include <algorithm>
#include <iostream>

#include "audio/audio_source.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/camera/camera_regions.h"
#include "gameplay/dda/dda_stats.h"
#include "gameplay/level/keep_across_scenes.h"
#include "gameplay/level/switches/door_trigger.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/player/player_health.h"
#include "gameplay/player/skill_controller_v2.h"
#include "gameplay/player/time_slow.h"
#include "physics/collider.h"
#include "physics/rigid_body.h"
#include "render/animator.h"
#include "render/sprite_renderer.h"

namespace {

constexpr float kFadeInSeconds = 2.0f;
constexpr float kDoorCloseAlpha = 0.3f;  // the door closes once the fade is nearly gone
constexpr float kSideTripLoadSeconds = 1.0f;
constexpr float kSideTripOpenSeconds = 2.0f;
constexpr float kSideTripEndSeconds = 4.0f;
constexpr float kPlayerGravityScale = 5.0f;
const Vec2 kSideTripParking(-999.0f, 999.0f);  // out of sight while the camera visits

// Accepts null and objects without a renderer, so callers can pass the result of a handle
// directly.
void SetAlpha(GameObject* object, float alpha) {
  if (object && object->spriteRenderer) object->spriteRenderer->colour[3] = alpha;
}

}  // namespace

// The order of this list is the order of play, not the number in the name: "Level20.txt" sits at
// index 7 and leads to "Level8.txt". "LevelWin.txt" has to stay last, because Update takes no
// requests there.
const std::vector<std::string>& SceneManager::LevelSequence() {
  static const std::vector<std::string> sequence = {
      "Level0.txt",  "Level1v2.txt", "Level3v2.txt", "Level5.txt",          "Level6.txt",         "Level7.txt",
      "Level19.txt", "Level20.txt",  "Level8.txt",   "Level9.txt",          "Level10.txt",        "Level11.txt",
      "Level12.txt", "Level13.txt",  "Level14.txt",  "Level15.txt",         "Level16.txt",        "slowmo2.txt",
      "Level17.txt", "miniboss1.txt", "minibosslaserball.txt", "minibossArena.txt", "LevelWin.txt"};
  return sequence;
}

SceneManager::SceneManager() : MonoBehaviour("MonoBehaviour"), levels(LevelSequence()) {
  // Until Start has run, the index equals the size, which CurrentLevelName reports as an empty
  // name.
  currentLevel = levels.size();
}

std::string SceneManager::CurrentLevelName() const {
  return currentLevel < levels.size() ? levels[currentLevel] : std::string();
}

void SceneManager::Start() {
  // A scene that is not in the list makes find return end, so the index becomes levels.size(), the
  // value for no level.
  currentLevel = static_cast<size_t>(std::find(levels.begin(), levels.end(), CurrentSceneFile) - levels.begin());
  if (currentLevel == levels.size() && !reportedOutsideSequence_) {
    reportedOutsideSequence_ = true;
    std::cout << "SceneManager: " << CurrentSceneFile
              << " is not in the level sequence; requests to go on are ignored" << std::endl;
  }
  timer = 0.0f;
  levelKey = previousLevel = CurrentSceneFile;
  if (owner) KeepAcrossScenes(*owner);
  cameraObject = ObjectHandle(FindWithTag("CAMBOUND"));
  transitionObject = ObjectHandle(FindByGameObjectName("Transition"));
}

// Searches on every call, since a scene load may have replaced the object the handle pointed to.
// Callers must expect null.
SpriteRenderer* SceneManager::TransitionSprite() {
  transitionObject = ObjectHandle(FindByGameObjectName("Transition"));
  GameObject* screen = transitionObject.Get();
  return screen ? screen->spriteRenderer : nullptr;
}

bool SceneManager::FirePressed() {
  try {
    return Input::GetKeyDown("Fire1") != 0;
  } catch (const std::exception& error) {
    // An input lookup that throws counts as not pressed and is printed once, so it neither ends
    // the game nor floods the output on each frame.
    if (!reportedMissingAxis_) {
      reportedMissingAxis_ = true;
      std::cout << "SceneManager: " << error.what() << std::endl;
    }
    return false;
  }
}

void SceneManager::Update() {
  const float dt = GameTime.dt;
  // The last level returns before any request is read. This also keeps the increment in
  // RunTransition inside the list.
  if (CurrentLevelName() == "LevelWin.txt") {
    SpriteRenderer* sprite = TransitionSprite();
    if (sprite && sprite->colour[3] > 0.0f) sprite->colour[3] -= dt;
    return;
  }
  // Repeated on every update because a freshly loaded scene brings its gates and switches back in
  // their original state.
  DisableGates();
  DisableSwitches();
  if (FirePressed()) transitionRequest = true;

  // Dropping the request here protects RunTransition, which indexes levels without a check.
  if ((goOn || transitionRequest) && currentLevel >= levels.size()) {
    std::cout << "SceneManager: " << CurrentSceneFile << " is not in the level sequence; nothing follows it"
              << std::endl;
    goOn = transitionRequest = false;
  }
  // One at a time, on the shared timer: a side trip under way runs to its
  // end (back in its level, gravity restored) before a level request is
  // taken up, and a side trip waits for a level transition.
  if (sideTripUnderway_) {
    if (sideTrip) RunSideTrip(dt);
    // RunSideTrip clears sideTrip in its last step, and copying it here ends the trip. A level
    // request made meanwhile is still set and is taken up on the next update.
    sideTripUnderway_ = sideTrip;
    return;
  }
  // The flags stay set until FadeOut finishes, so this is still called during the fade-out. On the
  // frame that loads the level, the first step of the fade-out follows at once.
  if (goOn || transitionRequest) RunTransition(dt);
  if (transitioning) {
    FadeOut(dt);
    return;
  }
  // Reached while the screen is still fading in; a side trip waits here.
  if (goOn || transitionRequest) return;
  if (sideTrip) {
    // The trip returns to the level it left, even if a door names the next
    // level while it runs.
    tripLevelKey_ = levelKey;
    RunSideTrip(dt);
    sideTripUnderway_ = sideTrip;
  }
}

void SceneManager::RunTransition(float dt) {
  // Only the horizontal speed is held at 0, so a player in the air still falls.
  if (owner && owner->rigidBody) owner->rigidBody->velocity.x = 0.0f;
  timer += dt;
  if (!transitioning) {
    if (SpriteRenderer* sprite = TransitionSprite()) sprite->colour[3] += dt;
  }
  // The second test prevents another load: the timer stays above 2 s all through the fade-out.
  if (timer <= kFadeInSeconds || transitioning) return;

  previousLevel = levels[currentLevel];
  ++currentLevel;
  const bool throughDoor = goOn;
  // All steps below need the new scene. They compare CurrentSceneFile with level names or search
  // for objects that belong to the loaded level.
  FactoryInstance->LoadScene(levels[currentLevel], false);
  transitioning = true;
  // A door names the level key; a request has no door, so the level's own
  // file is its key (else gates and side trips would use the level left).
  if (!throughDoor) levelKey = CurrentSceneFile;
  // The fade-in adds dt without a cap, so from 0 the alpha has reached about 2 by now. Setting it
  // to 1 makes the fade-out last about one second.
  if (SpriteRenderer* sprite = TransitionSprite()) sprite->colour[3] = 1.0f;
  RestorePlayer();
  UnlockSkills();
  if (previousLevel != CurrentSceneFile) PlaceAtEntrance();
}

void SceneManager::RestorePlayer() const {
  PlayerController* player = GetComponentOf<PlayerController>(owner);
  if (!player) return;
  if (PlayerHealth* health = player->Health()) {
    health->health = health->maxHealth;
    // The HUD sheet is indexed by health, so a maximum of 3 shows column 3.
    if (SpriteRenderer* hud = health->HudSprite()) hud->frameColumn = health->maxHealth;
    health->UpdateTint();
  }
  // The checkpoint belongs to the level just left.
  player->lastCheckpoint.Reset();
  player->inputLocked = false;
  SetAlpha(player->textAdvIndicator.Get(), 0.0f);
}

// Runs only as part of a transition, so starting directly in one of these scenes does not unlock
// the skill here. The dash is on the player itself, while the time slow is on the scene's
// "GameController", which is why this follows the load.
void SceneManager::UnlockSkills() const {
  if (CurrentSceneFile == "Level3v2.txt") {
    if (SkillControllerV2* skills = GetComponentOf<SkillControllerV2>(owner)) {
      skills->SetParameter("dashLocked", 0.0f);
      SetAlpha(skills->playerSkillIcon.Get(), 1.0f);
    }
  }
  if (CurrentSceneFile == "Level20.txt") {
    GameObject* controller = FindWithTag("GameController");
    if (SkillController* slow = GetComponentOf<SkillController>(controller)) slow->SetParameter("timeSlowLocked", 0.0f);
    if (HUDchargeBar* meter = GetComponentOf<HUDchargeBar>(controller)) meter->SetAlpha(1.0f);
  }
}

void SceneManager::FadeOut(float dt) {
  // Zeroed on each frame of the fade-out, so the new level's count begins when the fade ends.
  DdaCounters.LevelDeaths = 0;
  SpriteRenderer* sprite = TransitionSprite();
  // Without a fade screen there is nothing to wait for: the transition ends now.
  float alpha = sprite ? sprite->colour[3] : 0.0f;
  // Tests the alpha before this frame's step. Falling from 1 by one per second, it drops under 0.3
  // after about 0.7 s, and the door is told to close on each remaining frame.
  if (alpha < kDoorCloseAlpha) CloseEntranceDoor();
  if (sprite) {
    sprite->colour[3] -= dt;
    alpha = sprite->colour[3];
  }
  if (alpha > 0.0f) return;
  goOn = transitionRequest = transitioning = false;
  timer = 0.0f;
  if (PlayerController* player = GetComponentOf<PlayerController>(owner)) player->inputLocked = false;
}

void SceneManager::CloseEntranceDoor() const {
  GameObject* door = entranceDoor.Get();
  if (!door) return;
  TriggerLogic* logic = door->GetComponent<TriggerLogic>();
  // The parameter marks the sound as played, which keeps the repeated calls during the fade-out
  // from starting it again.
  if (logic && logic->ParamOrZero("HasPlayedOpen") == 0.0f) {
    logic->SetParameter("HasPlayedOpen", 1.0f);
    if (door->audioSource) door->audioSource->Play(0);
  }
  // Gives control back as soon as the door closes, before the fade has fully ended.
  if (PlayerController* player = GetComponentOf<PlayerController>(owner)) player->inputLocked = false;
  if (door->animator) {
    const bool flipped = door->spriteRenderer && door->spriteRenderer->flipX;
    const std::string animation = flipped ? "ClosingDoor" : "flippedClosingDoor";
    if (door->animator->animations.count(animation)) door->animator->Play(animation, *door);
  }
}

// The steps fall due after 1, 2 and 4 seconds. The else-if chain runs at most one per call, so
// even a single frame of 5 s loads, opens and returns on three successive updates, in that order.
void SceneManager::RunSideTrip(float dt) {
  timer += dt;
  if (timer > kSideTripLoadSeconds && !stepOneDone) {
    if (owner && owner->transform) savedPosition = owner->transform->position;
    // The switch stands in the level being left, so it must be found before the load. One tag is
    // kept per level key; a later trip from the same level overwrites it.
    if (GameObject* used = FindSwitch()) switches[tripLevelKey_] = used->m_TagString;
    // A gate in the same level needs no load: the player stays in place with gravity untouched and
    // only the camera moves.
    if (sideTripScene != tripLevelKey_) {
      FactoryInstance->LoadScene(sideTripScene, false);
      if (owner && owner->transform) owner->transform->position = kSideTripParking;
      // Without gravity the parked player does not fall while the other scene is shown.
      if (owner && owner->rigidBody) owner->rigidBody->m_GravityScale = 0.0f;
    }
    stepOneDone = true;
    // The gate is tagged with the level the trip came from: a trip from key "Level5.txt" looks for
    // "Gate-Level5.txt".
    gate = ObjectHandle(FindWithTag("Gate-" + tripLevelKey_));
    cameraObject.Reset();
    if (gate) {
      GameObject* bound = FindWithTag("CAMBOUND");
      if (CameraBehaviourV2* camera = GetComponentOf<CameraBehaviourV2>(bound)) {
        cameraObject = ObjectHandle(bound);
        camera->target = gate;
        camera->snap = true;
      }
    }
  } else if (timer > kSideTripOpenSeconds && !stepTwoDone) {
    if (GameObject* opened = gate.Get()) {
      // Stored under the scene the gate stands in, so DisableGates finds it when that scene's key
      // becomes levelKey.
      gates[sideTripScene].push_back(opened->m_TagString);
      if (CameraBehaviourV2* camera = GetComponentOf<CameraBehaviourV2>(cameraObject.Get())) {
        camera->target.Reset();
      }
      opened->m_IsActive = 0;
    }
    // Set even when no gate was found, so the trip still reaches its last step and brings the
    // player back.
    stepTwoDone = true;
  } else if (timer > kSideTripEndSeconds) {
    // A transition that follows measures its two seconds on this timer, so it must start from 0.
    timer = 0.0f;
    stepOneDone = stepTwoDone = false;
    if (CameraBehaviourV2* camera = GetComponentOf<CameraBehaviourV2>(cameraObject.Get())) camera->snap = false;
    cameraObject.Reset();
    if (sideTripScene != tripLevelKey_) {
      // The level key is used as a file name here, so a door has to name a scene that can be
      // loaded. The level comes back fresh, and the next update disables its used switch again.
      FactoryInstance->LoadScene(tripLevelKey_, false);
      if (owner && owner->transform) owner->transform->position = savedPosition;
      // Gravity returns to the fixed constant, not to a value saved before the trip.
      if (owner && owner->rigidBody) owner->rigidBody->m_GravityScale = kPlayerGravityScale;
    }
    sideTrip = false;
  }
}

void SceneManager::DisableGates() const {
  auto entry = gates.find(levelKey);
  if (entry == gates.end()) return;
  for (GameObject* candidate : FindObjectsByGameObjectName("Gate")) {
    if (std::find(entry->second.begin(), entry->second.end(), candidate->m_TagString) != entry->second.end()) {
      candidate->m_IsActive = 0;
    }
  }
}

void SceneManager::DisableSwitches() const {
  auto entry = switches.find(levelKey);
  if (entry == switches.end()) return;
  for (GameObject* candidate : FindObjectsByGameObjectName("Switch")) {
    if (candidate->m_TagString == entry->second) {
      candidate->m_IsActive = 0;
      // At most one switch is remembered per level, so the search can stop at the first match.
      return;
    }
  }
}

GameObject* SceneManager::FindSwitch() const {
  for (GameObject* candidate : FindObjectsByGameObjectName("Switch")) {
    if (candidate->m_TagString == sideTripScene) return candidate;
  }
  return nullptr;
}

void SceneManager::PlaceAtEntrance() {
  GameObject* door = FindWithTag("In");
  // Stored even when null, so that CloseEntranceDoor cannot act on the door of an earlier level.
  entranceDoor = ObjectHandle(door);
  if (!door || !door->transform || !owner || !owner->transform) return;
  const Transform& d = *door->transform;
  const bool flipped = door->spriteRenderer && door->spriteRenderer->flipX;
  // Centres the player on the door's left edge, or on the right edge if the door is flipped, with
  // the feet level with its bottom. A door at (10, 4) with scale (2, 4) and a player 1 high give x
  // = 9 and y = 4 - 2 + 0.5 = 2.5.
  const float x = d.position.x + (flipped ? d.scale.x * 0.5f : -d.scale.x * 0.5f);
  const float y = d.position.y - d.scale.y * 0.5f + owner->transform->scale.y * 0.5f;
  if (owner->rigidBody) owner->rigidBody->velocity = Vec2(0.0f, 0.0f);
  owner->transform->position = Vec2(x, y);
  owner->SyncBounds();
  if (door->collider) door->collider->m_IsTrigger = 0;
}
