/*
 * Turns the player's first entry into a request left on the player's SceneManager. The contact
 * only sets flags; the next Update notices the changed used flag and prints it.
 */
#include "gameplay/level/switches/level_switch.h"

#include <iostream>

#include "core/factory.h"
#include "gameplay/level/level_object_support.h"
#include "gameplay/level/scene_manager.h"

void SwitchLogic::Start() {
  player = ObjectHandle(FindByGameObjectName("Player"));
  used = false;
}

void SwitchLogic::Update() {
  // The starting -1 equals neither 0 nor 1, so the first Update prints whatever the flag holds.
  if (printed_ == static_cast<int>(used)) return;
  printed_ = used ? 1 : 0;
  std::cout << printed_ << std::endl;
}

void SwitchLogic::OnTriggerEnter(GameObject* other) {
  if (used || !other || !owner || other->m_TagString != "PLAYER") return;
  if (!player.Get()) player = ObjectHandle(FindByGameObjectName("Player"));
  SceneManager* sequence = GetComponentOf<SceneManager>(player.Get());
  if (!sequence) {
    ReportOnce(reportedNoManager_, "SwitchLogic: no \"Player\" with a SceneManager; the switch " +
                                       owner->m_TagString + " starts no side trip");
    // The switch stays unused here, so a later entry tries again.
    return;
  }
  sequence->sideTripScene = owner->m_TagString;
  sequence->sideTrip = true;
  used = true;
}
