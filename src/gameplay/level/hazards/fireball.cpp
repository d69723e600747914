/*
 * Sets the sheet layout once in Start and rewrites the playback settings on each Update,
 * overriding changes made elsewhere.
 */
#include "gameplay/level/hazards/fireball.h"

#include "render/sprite_renderer.h"

void Fireball::Start() {
  SpriteRenderer* sprite = GetComponent<SpriteRenderer>();
  sprite->columns = 6.0f;
  sprite->rows = 1.0f;
}

void Fireball::Update() {
  SpriteRenderer* sprite = GetComponent<SpriteRenderer>();
  sprite->frameTime = 0.1f;
  sprite->animationRow = 0;
  sprite->frameCount = 6;
}
