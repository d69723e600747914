#include "gameplay/level/drone/drone_timer_trigger.h"

#include "audio/audio_source.h"
#include "audio/sound_behaviours.h"
#include "core/factory.h"
#include "core/transform.h"
#include "gameplay/level/drone/drone_ball.h"
#include "render/sprite_renderer.h"

DroneTimerTrigger::DroneTimerTrigger() : MonoBehaviour("DroneTimerTrigger") {
  SetParameter("TimeElapsed", 0.0f);       // kept for the data; nothing reads it
  SetParameter("MaxTime", 40.0f);          // seconds: the ball's clock must stay below this for the power-up
  SetParameter("HasStarted", 0.0f);        // read by DroneTimer on "TimerStart" zones
  SetParameter("EndPoint", 0.0f);          // above 0: an end zone
  SetParameter("StartPoint", 0.0f);        // above 0: a start zone (tested first)
  SetParameter("HasSpawnedHealth", 0.0f);  // 1 once this zone gave its power-up
}

void DroneTimerTrigger::Start() { ball = ObjectHandle(FindWithTag("DroneBall")); }

void DroneTimerTrigger::OnTriggerEnter(GameObject* other) {
  if (!other) return;
  DroneBall* drone = GetComponentOf<DroneBall>(ball.Get());
  if (other->m_TagString == "PLAYER") {
    if (auto* music = GetComponentOf<BGMPlayer>(FindByGameObjectName("BGMPlayer"))) {
      music->SetParameter("PlayingNormal", 0.0f);
    }
    if (Param("StartPoint") > 0.0f) {
      AudioSource* source = GetComponent<AudioSource>();
      if (!source->clips.empty()) source->Play(0);
      if (drone) drone->SetParameter("FollowPlayer", 1.0f);
    } else if (Param("EndPoint") > 0.0f && drone && drone->Param("TimeElapsed") < Param("MaxTime") &&
               Param("HasSpawnedHealth") == 0.0f) {
      GameObject* powerup = FactoryInstance->Instantiate("MaxHealthPowerup");
      if (powerup->transform && owner->transform) {
        powerup->transform->position = owner->transform->position + Vec2(2.5f, 0.0f);
      }
      powerup->SyncBounds();
      SetParameter("HasSpawnedHealth", 1.0f);
    }
  }
  if (other->m_TagString == "DroneBall") {
    if (Param("StartPoint") > 0.0f) {
      if (drone) {
        drone->SetParameter("FollowPlayer", 1.0f);
        drone->SetParameter("StartTimer", 1.0f);
      }
      GetComponent<SpriteRenderer>()->frameColumn = 1;  // the start zone shows its second column
    } else if (Param("EndPoint") > 0.0f && drone) {
      drone->SetParameter("StartTimer", 0.0f);
      drone->SetParameter("FollowPlayer", 0.0f);
    }
  }
}
