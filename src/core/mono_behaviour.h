// MonoBehaviour: the base of every behaviour, the scripted part of an object.
// Started once, updated every frame while its object is active and the time
// scale is above 0, told about collisions and triggers, told when its object
// is destroyed. Tuning lives in named float parameters: the constructor sets
// the defaults, scene and prefab text override them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/error_log.h"
#include "core/game_object.h"

class MonoBehaviour : public Component {
 public:
  using Handler = void (*)(Component& self, const std::string& line);

  explicit MonoBehaviour(const std::string& name);
  MonoBehaviour(const MonoBehaviour&) = default;
  MonoBehaviour& operator=(const MonoBehaviour&) = default;
  ~MonoBehaviour() override = default;

  // Every kind overrides Clone to copy itself (MW_BEHAVIOUR does it).
  MonoBehaviour* Clone() const override = 0;
  // "---", "MonoBehaviour:", "<owner m_Name>| <ClassName>:", then the float
  // parameters and the string parameters, each in name order.
  void Serialize(std::ostream& out) const override;
  void Write(TextOut& out) const override;
  void Deserialize(std::string_view key, std::string_view line) override;

  // Events (the event system calls these by message and function name).
  virtual void BindReceiver(const std::string& message, const std::string& function) {}
  virtual std::vector<const char*> GetFunctionNames() const { return {}; }
  virtual void CallFunction(const std::string& function) {}
  virtual void Relay(const std::string& a, const std::string& b) {}

  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(GameObject* other) {}
  virtual void OnCollisionStay(GameObject* other) {}
  virtual void OnCollisionExit(GameObject* other) {}
  virtual void OnTriggerEnter(GameObject* other) {}
  virtual void OnTriggerStay(GameObject* other) {}
  virtual void OnTriggerExit(GameObject* other) {}

  void SetParameter(const std::string& name, float value) { floatParameters[name] = value; }
  // Checked read: a name that is not there raises ErrorLog naming the
  // behaviour and the parameter.
  float Param(const std::string& name) const;
  // Insert-or-find read: a missing name reads 0.
  float& ParamOrZero(const std::string& name) { return floatParameters[name]; }

  // The owner's component of kind T; throws ErrorLog when there is none.
  template <typename T>
  T* GetComponent() const;

  std::map<std::string, Handler, std::less<>> handlers;
  // Looked up by a key as it stands in a line.
  std::map<std::string, float, std::less<>> floatParameters;
  std::map<std::string, std::string, std::less<>> stringParameters;
  bool started = false;
  std::string name;
  GameObject* owner = nullptr;
  std::string id;
};

#define MW_BEHAVIOUR(Name) \
  MW_CLASS(Name)           \
 public:                   \
  Name* Clone() const override { return new Name(*this); }

template <typename T>
T* MonoBehaviour::GetComponent() const {
  if (owner) {
    for (const auto& entry : owner->components) {
      if (auto* found = dynamic_cast<T*>(entry.second)) return found;
    }
  }
  throw ErrorLog("MonoBehaviour", 94, std::string("Invalid Component called") + "class " + T::kClassName);
}

// A behaviour kind that so far only reads, keeps and writes its parameters
// (what the base does); its own logic comes with its subsystem.
#define MW_PARAMETER_BEHAVIOUR(Name)              \
  class Name : public MonoBehaviour {             \
    MW_BEHAVIOUR(Name)                            \
   public:                                        \
    Name() : MonoBehaviour(#Name) {}              \
  };
