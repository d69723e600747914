/*
 * Routes named messages to member functions through a string-keyed table filled in the
 * constructor. Binding stores a function name in a receiver, and a later call by name looks it up
 * in the same table. The per-frame input handling does not use this path: it works on the rigid
 * body directly.
 */
#include "gameplay/enemy_behaviour.h"

#include <stdexcept>

#include "core/event_handler.h"
#include "core/factory.h"
#include "core/input.h"
#include "core/timer.h"
#include "core/transform.h"
#include "audio/audio_source.h"
#include "physics/rigid_body.h"

EnemyBehaviour::EnemyBehaviour() : MonoBehaviour("EnemyBehaviour") {
  functions["Jump"] = &EnemyBehaviour::Jump;
  SetParameter("time", 1.0f);
  SetParameter("time2", 2.0f);
}

void EnemyBehaviour::BindReceiver(const std::string& message, const std::string& function) {
  // The name is checked before the receiver is allocated, so an unknown function throws and
  // registers nothing.
  if (!functions.count(function)) throw std::out_of_range("invalid map<K, T> key");
  EventHandler* handler = GetComponent<EventHandler>();
  auto* receiver = new EventReceiver();
  receiver->msgName = message;
  receiver->fnName = function;
  receiver->monoName = id;
  receiver->target = this;
  handler->receivers.push_back(receiver);
  EventManager::RegisterReceiver(message, receiver);
}

std::vector<const char*> EnemyBehaviour::GetFunctionNames() const {
  std::vector<const char*> names;
  for (const auto& entry : functions) names.push_back(entry.first.c_str());
  return names;
}

void EnemyBehaviour::CallFunction(const std::string& function) {
  auto it = functions.find(function);
  if (it != functions.end()) (this->*(it->second))();
}

void EnemyBehaviour::Jump() {
  RigidBody2D* body = GetComponent<RigidBody2D>();
  // Mass 0 gets no push, which also keeps the division valid. With mass 2 and a dt of 0.02 the
  // gain is 200 / 2 * 0.02 = 2.
  if (body->m_Mass != 0.0f) body->velocity.y += 200.0f / body->m_Mass * GameTime.dt;
}

void EnemyBehaviour::Update() {
  RigidBody2D* body = GetComponent<RigidBody2D>();
  AudioSource* source = GetComponent<AudioSource>();
  body->velocity.x = static_cast<float>(Input::GetKey("Horizontal")) * 10.0f;
  spawnTimer += GameTime.dt;
  if (Input::GetKeyDown("Jump") != 0) source->Play(0);
  if (Input::GetKey("Fire1") != 0) body->m_GravityScale = 1.0f;
  // Time keeps adding up while the key is released, so the first press after a long pause spawns
  // at once.
  if (Input::GetKey("Fire2") != 0 && spawnTimer > spawnInterval && FactoryInstance) {
    GameObject* crate = FactoryInstance->Instantiate("Crate");
    if (crate->transform) crate->transform->position = Vec2(0.0f, 3.0f);
    spawnTimer = 0.0f;
  }
}
