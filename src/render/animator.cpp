/*
 * Keeps a table from animation names to SpriteRenderer templates held by the Factory, and copies a
 * template's fields onto an object's own renderer when it is played. Playing sets a lock that
 * turns further plays into no-ops until ReleaseLock has counted enough time.
 */
#include "render/animator.h"

#include <ostream>

#include "core/error_log.h"
#include "core/factory.h"
#include "core/read_context.h"
#include "core/tokeniser.h"
#include "render/sprite_renderer.h"

Animator::Animator(const Animator& other) : Component(other), animations(other.animations) {}

void Animator::Serialize(std::ostream& out) const {
  out << "---\n";
  out << "Animator:\n";
  for (const auto& entry : animations) out << "animationName: " << entry.first << "\n";
}

void Animator::Deserialize(std::string_view key, std::string_view line) {
  if (key == "animationName") AddAnimation(std::string(TrimLeadingSpacesView(ValueView(line))));
}

bool Animator::AssignTo(Component& target) const {
  auto* a = dynamic_cast<Animator*>(&target);
  if (!a) return false;
  *a = *this;
  return true;
}

void Animator::AddAnimation(const std::string& name) {
  if (animations.count(name)) return;
  SpriteRenderer* stored = nullptr;
  if (FactoryInstance) {
    auto it = FactoryInstance->animations.find(name);
    // An entry that is not a SpriteRenderer gives null here and is reported like a missing one.
    if (it != FactoryInstance->animations.end()) stored = dynamic_cast<SpriteRenderer*>(it->second);
  }
  if (!stored) {
    ReportMalformed("no animation named \"" + name + "\" is loaded; the animator skips it");
    return;
  }
  animations[name] = stored;
}

void Animator::Play(const std::string& name, GameObject& object) {
  // Tested before the lookup, so an unknown name throws only while unlocked.
  if (locked) return;
  auto it = animations.find(name);
  if (it == animations.end()) throw ErrorLog("Animation", 28, "No anim found");
  SpriteRenderer* r = object.spriteRenderer;
  if (!r) return;  // nothing to switch
  const SpriteRenderer& a = *it->second;
  r->animName = a.animName;
  r->textureId = a.textureId;
  r->spriteFile = a.spriteFile;
  r->columns = a.columns;
  r->rows = a.rows;
  r->frameColumn = a.frameColumn;
  r->rowOffset = a.rowOffset;
  r->animationRow = a.animationRow;
  r->frameCount = a.frameCount;
  r->elapsed = a.elapsed;
  r->frameTime = a.frameTime;
  r->animate = a.animate;
  r->flipX = a.flipX;
  r->flipY = a.flipY;
  r->lockTime = a.lockTime;
  r->playOnce = a.playOnce;
  target = ObjectHandle(&object);
  targetLockTime = r->lockTime;
  lockElapsed = 0.0f;
  locked = true;
}

void Animator::ReleaseLock(float dt) {
  if (!locked) return;
  lockElapsed += dt;
  // With a lock time of 0.5 and steps of 0.25, the second step reaches 0.5 and stays locked; the
  // third releases.
  if (lockElapsed > targetLockTime) locked = false;
}
