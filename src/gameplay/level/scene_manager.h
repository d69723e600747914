// SceneManager: the level sequence, on the player object.
//
// Holds the ordered level list. When a door sets `goOn` (or "Fire1" or the
// text trigger of "Level0.txt" sets `transitionRequest`) it fades the sprite
// of the "Transition" object in over 2 s, loads the next level at once,
// restores the player, places it at the entrance door tagged "In", unlocks
// the dash in "Level3v2.txt" and the time slow in "Level20.txt", and fades
// back out. A switch's side trip (`sideTrip`) sends the camera into another
// scene to show a gate opening there; opened gates and used switches are
// remembered per level key and kept opened and used. A transition and a side
// trip never overlap: whichever runs first ends before the other starts, so
// a level request made during a side trip waits for the trip to come back.
//
// Keeps its own object across immediate scene loads. Everything it holds of
// other objects across frames is a handle.
//
// Calls: Factory::LoadScene, the finds, Input, the player's behaviours, the
// camera, the door's TriggerLogic, Animator and AudioSource. Called by: the
// main loop; doors, switches and text triggers set its flags.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/handle.h"
#include "core/mono_behaviour.h"
#include "core/vec2.h"

class SpriteRenderer;

class SceneManager : public MonoBehaviour {
  MW_BEHAVIOUR(SceneManager)

 public:
  SceneManager();
  void Start() override;
  void Update() override;

  // The active "Switch" whose tag is `sideTripScene`, or null.
  GameObject* FindSwitch() const;
  void DisableSwitches() const;
  void DisableGates() const;
  // Puts the owner on the bottom edge of the door tagged "In" and makes that
  // door solid.
  void PlaceAtEntrance();

  // The level sequence, in order.
  static const std::vector<std::string>& LevelSequence();
  // The level the manager stands in; empty when the scene is not in the list.
  std::string CurrentLevelName() const;

  std::string levelKey;
  std::string sideTripScene;
  std::string previousLevel;
  bool sideTrip = false;
  bool goOn = false;
  bool transitioning = false;
  bool transitionRequest = false;
  std::vector<std::string> levels;
  size_t currentLevel = 0;  // index into levels; levels.size() when none
  std::map<std::string, std::vector<std::string>> gates;  // scene key -> opened gate tags
  std::map<std::string, std::string> switches;            // level key -> used switch tag
  ObjectHandle gate;              // the gate the side trip under way shows
  ObjectHandle cameraObject;      // the "CAMBOUND" object whose camera the side trip took
  ObjectHandle transitionObject;  // the fade screen
  ObjectHandle entranceDoor;      // the door tagged "In" the player was last placed at
  Vec2 savedPosition;             // the owner's position before a side trip
  float timer = 0.0f;             // seconds of frame time in a transition or side trip
  bool stepOneDone = false;
  bool stepTwoDone = false;

 private:
  void RunTransition(float dt);
  // Ends the update: true while the fade-out runs.
  void FadeOut(float dt);
  void RunSideTrip(float dt);
  void RestorePlayer() const;
  void UnlockSkills() const;
  void CloseEntranceDoor() const;
  SpriteRenderer* TransitionSprite();
  bool FirePressed();

  bool sideTripUnderway_ = false;  // a side trip has started and not yet ended
  std::string tripLevelKey_;       // the level key the side trip under way left
  bool reportedOutsideSequence_ = false;
  bool reportedMissingAxis_ = false;
};
