/*
 * A hit only sets `isBreaking`; Update then lets the renderer play the frames and settles the box
 * in its broken state.
 */
#include "gameplay/level/platforms/breakable_box.h"

#include "gameplay/level/level_object_support.h"
#include "gameplay/level/platforms/breakable_platform_behaviour.h"
#include "physics/collider.h"
#include "render/sprite_renderer.h"

void BreakableBox::Start() {
  SpriteRenderer* sprite = GetComponent<SpriteRenderer>();
  SetSpriteImage(*sprite, sheetName, reportedSheet_);
  sprite->frameColumn = 0;
  sprite->rowOffset = 0;
  sprite->columns = 5.0f;
  sprite->rows = 1.0f;
  sprite->frameCount = 5;
  sprite->animate = false;
  // Solid until broken; OwnCollider throws if the object has no collider.
  OwnCollider(*this)->m_IsTrigger = 0;
}

void BreakableBox::OnTriggerEnter(GameObject* other) {
  if (other && other->m_TagString == "HITBOXTOENEMY") isBreaking = true;
}

void BreakableBox::Update() {
  SpriteRenderer* sprite = GetComponent<SpriteRenderer>();
  // A later hit sets `isBreaking` again, but frame 4 ends the update here.
  if (!isBreaking || sprite->frameColumn == 4) return;  // a broken box stays broken
  sprite->animate = true;
  if (sprite->frameColumn >= 3) {
    isBreaking = false;
    sprite->animate = false;
    // The animation is stopped first, then the last frame is set by hand so it holds.
    sprite->frameColumn = 4;
    sprite->sortingOrder = 2;
    sprite->colour[0] = sprite->colour[1] = sprite->colour[2] = 0.8f;
    OwnCollider(*this)->m_IsTrigger = 1;
  }
}
