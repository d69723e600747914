/*
 * Start shows the switch and collects the gates of its colour; a strike marks the switch used and
 * then opens each collected gate. Switch and gates follow one pattern: set the flag first, then
 * call Refresh, which draws from it. The gate list is fixed at Start, so gates created later are
 * not opened.
 */
#include "gameplay/level/switches/zone_unlocker.h"

#include "core/factory.h"
#include "gameplay/level/level_object_support.h"
#include "gameplay/level/switches/zone_unlockables.h"
#include "render/sprite_renderer.h"

namespace {
const char* ReadyImage(int32_t colour) {
  switch (colour) {
    case 1: return "switchgreenon.dds";
    case 2: return "switchblueon.dds";
    case 3: return "switchredon.dds";
    default: return nullptr;
  }
}
}  // namespace

void ZoneUnlocker::Refresh() {
  const float unlock = Param("Unlock");
  colour = unlock > -2147483648.0f && unlock < 2147483648.0f ? static_cast<int32_t>(unlock) : 0;
  SpriteRenderer* sprite = owner ? owner->spriteRenderer : nullptr;
  // The colour is already stored at this point, so a switch without a sprite still has it and
  // still opens its gates.
  if (!sprite) return;
  if (used) {
    SetSpriteImage(*sprite, "switchoff.dds", reportedImage_);
  } else if (const char* image = ReadyImage(colour)) {
    // For a colour outside 1 to 3 the sprite keeps the image it has.
    SetSpriteImage(*sprite, image, reportedImage_);
  }
}

void ZoneUnlocker::Start() {
  Refresh();
  candidates.clear();
  gates.clear();
  for (GameObject* gate : FindObjectsWithTag("ZoneUnlockables")) {
    candidates.emplace_back(gate);
    const auto* logic = gate->GetComponent<ZoneUnlockables>();
    // Compares with the unrounded "Unlock", so 1.5 matches no gate although this switch's own
    // colour reads 1.
    if (logic && static_cast<float>(logic->colour) == Param("Unlock")) gates.emplace_back(gate);
  }
}

void ZoneUnlocker::OnTriggerEnter(GameObject* other) {
  if (!other || other->m_TagString != "HITBOXTOENEMY") return;
  used = true;
  Refresh();
  for (const ObjectHandle& handle : gates) {
    // A gate that is gone or has no ZoneUnlockables is passed over, and the rest still open.
    if (auto* gate = GetComponentOf<ZoneUnlockables>(handle.Get())) {
      gate->open = true;
      gate->Refresh();
    }
  }
}
