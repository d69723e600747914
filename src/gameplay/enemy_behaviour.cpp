#include "gameplay/enemy_behaviour.h"

#include <stdexcept>

#include "core/event_handler.h"
#include "core/factory.h"
#include "core/input.h"
#include "core/timer.h"
#include "core/transform.h"

EnemyBehaviourLinks& EnemyLinks() {
  static EnemyBehaviourLinks links;
  return links;
}

EnemyBehaviour::EnemyBehaviour() : MonoBehaviour("EnemyBehaviour") {
  functions["Jump"] = &EnemyBehaviour::Jump;
  SetParameter("time", 1.0f);
  SetParameter("time2", 2.0f);
}

Component& EnemyBehaviour::Required(const char* key, const char* className) const {
  if (owner) {
    auto it = owner->components.find(key);
    if (it != owner->components.end()) return *it->second;
  }
  throw ErrorLog("MonoBehaviour", 94, std::string("Invalid Component called") + "class " + className);
}

void EnemyBehaviour::BindReceiver(const std::string& message, const std::string& function) {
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
  Component& body = Required("Rigidbody2D", "RigidBody2D");
  const EnemyBehaviourLinks& links = EnemyLinks();
  if (!links.velocity || !links.mass) return;
  Vec2* velocity = links.velocity(body);
  const float mass = links.mass(body);
  if (velocity && mass != 0.0f) velocity->y += 200.0f / mass * GameTime.dt;
}

void EnemyBehaviour::Update() {
  Component& body = Required("Rigidbody2D", "RigidBody2D");
  Component& source = Required("AudioSource", "AudioSource");
  const EnemyBehaviourLinks& links = EnemyLinks();
  if (links.velocity) {
    if (Vec2* velocity = links.velocity(body)) velocity->x = static_cast<float>(Input::GetKey("Horizontal")) * 10.0f;
  }
  spawnTimer += GameTime.dt;
  if (Input::GetKeyDown("Jump") != 0 && links.playClip) links.playClip(source, 0);
  if (Input::GetKey("Fire1") != 0 && links.gravityScale) {
    if (float* g = links.gravityScale(body)) *g = 1.0f;
  }
  if (Input::GetKey("Fire2") != 0 && spawnTimer > spawnInterval && FactoryInstance) {
    GameObject* crate = FactoryInstance->Instantiate("Crate");
    if (crate->transform) crate->transform->position = Vec2(0.0f, 3.0f);
    spawnTimer = 0.0f;
  }
}
