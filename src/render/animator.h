// Animator: an object's named animations. Play switches the object's
// SpriteRenderer to a stored animation and locks the animator until that
// animation has run its frames x frame time; the main loop releases the lock.
//
// Owns: nothing (the stored animations belong to the Factory).
// Calls: the Factory's `animations`. Called by: the readers, gameplay and
// enemy code (Play), the main loop (ReleaseLock).
#pragma once

#include <map>
#include <string>

#include "core/component.h"
#include "core/game_object.h"
#include "core/handle.h"

class SpriteRenderer;

class Animator : public Component {
  MW_CLASS(Animator)
  MW_CACHED_AS(animator)

 public:
  Animator() = default;
  // A copy has the same animations but starts unlocked, with no target.
  Animator(const Animator& other);
  Animator& operator=(const Animator& other) = default;
  Animator* Clone() const override { return new Animator(*this); }
  void Serialize(std::ostream& out) const override;
  void Deserialize(std::string_view key, std::string_view line) override;
  bool AssignTo(Component& target) const override;

  // The "animationName" setter: adds the stored animation of that name; the
  // first entry of a name wins. An unknown name is reported and skipped.
  void AddAnimation(const std::string& name);
  // Switches `object`'s renderer to the named animation and locks; nothing
  // while locked. Throws ErrorLog for a name the animator does not hold.
  void Play(const std::string& name, GameObject& object);
  // Runs the lock down by `dt` unscaled seconds; released once strictly past
  // the target's lock time.
  void ReleaseLock(float dt);

  bool Locked() const { return locked; }

  ObjectHandle target;       // the object last played on
  float targetLockTime = 0;  // the lock time its renderer got from that play
  float lockElapsed = 0.0f;  // seconds
  bool locked = false;
  std::map<std::string, SpriteRenderer*> animations;  // the Factory's, not owned
};
