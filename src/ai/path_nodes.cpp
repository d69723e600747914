/*
 * Links marker objects into the editor's path graph, and moves an object toward the player along
 * routes from FindPath. The marker writes EditorPathGraph and EditorPathNodeIds, while the mover
 * reads PathNodeIds and searches PathGraph; nothing here carries data from one pair to the other.
 * The mover needs its Start before its Update, since only Start looks the player up.
 */
#include "ai/path_nodes.h"

#include "ai/path_finder.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/timer.h"
#include "core/transform.h"
#include "render/sprite_renderer.h"
#include "scene/path_graph.h"

// --- AStarNode ------------------------------------------------------------------------

AStarNode::AStarNode() : MonoBehaviour("AStarNode") {
  SetParameter("ID", 0.0f);
  for (int i = 1; i <= 8; ++i) SetParameter("NID" + std::to_string(i), 0.0f);
}

void AStarNode::Start() {
  if (!owner || !owner->transform) return;
  const Vec2 own = owner->transform->position;
  const std::vector<GameObject*> nodes = FindObjectsWithTag("AStarNode");
  // A non-zero parameter other than "ID" counts as a link. Neighbours are matched by their own
  // parameters, not through EditorPathNodeIds, so the order in which markers start does not
  // matter.
  for (const auto& [name, value] : floatParameters) {
    if (value == 0.0f) continue;
    if (name == "ID") {
      EditorPathNodeIds()[own] = value;
      continue;
    }
    for (GameObject* node : nodes) {
      const AStarNode* other = node->GetComponent<AStarNode>();
      if (!other || !node->transform) continue;
      auto id = other->floatParameters.find("ID");
      if (id == other->floatParameters.end() || id->second != value) continue;
      const Vec2 there = node->transform->position;
      EditorPathGraph()[own].insert(there);
      EditorPathGraph()[there].insert(own);
      break;  // the first node of that number
    }
  }
}

void AStarNode::Update() {
  // Shown only to the level editor, while its windows are shown.
  SpriteRenderer* sprite = owner ? owner->spriteRenderer : nullptr;
  if (!sprite) {
    if (!reportedNoSprite_) ReportError("AStarNode: " + (owner ? owner->m_Name : std::string()) + " has no SpriteRenderer");
    reportedNoSprite_ = true;
    return;
  }
  sprite->colour[3] = EditorModeFlag && EditorUiVisible ? 1.0f : 0.0f;
}

// --- ClosestNodePlayer ----------------------------------------------------------------

ClosestNodePlayer::ClosestNodePlayer() : MonoBehaviour("ClosestNodePlayer") {
  SetParameter("Start_Delay", 0.0f);
  SetParameter("Speed", 5.0f);
}

ClosestNodePlayer::ClosestNodePlayer(const ClosestNodePlayer& other) : MonoBehaviour(other) {}

void ClosestNodePlayer::Start() {
  if (!PathNodeIds().empty()) player = ObjectHandle(FindWithTag("PLAYER"));
}

void ClosestNodePlayer::Update() {
  const float scaledDt = GameTime.dt * GameTime.timeScale;
  // The update that completes the delay still returns: 0.03 s at steps of 1/60 s waits two updates
  // and moves on the third.
  if (ParamOrZero("Start_Delay") > delayTimer) {
    delayTimer += scaledDt;
    return;
  }
  GameObject* hero = player.Get();
  if (PathNodeIds().empty() || !hero || !hero->transform || !owner || !owner->transform) return;
  Vec2& own = owner->transform->position;
  const Vec2 target = hero->transform->position;
  // A newly found path is followed in this same update, whereas each clear below costs one update
  // without movement.
  if (path.empty()) {
    const PathList found = FindPath(own, target);
    path.assign(found.begin(), found.end());
    if (path.empty()) return;  // no route
  }
  const Vec2 front = path.front();
  if (path.size() > 1) {
    // The player came nearer than the next node: plan again next frame.
    if ((target - own).Length() < (front - own).Length()) {
      path.clear();
      return;
    }
  } else if (Dot(target - own, front - own) < 0.0f) {
    // With the mover at (0, 0), the node at (3, 0) and the player at (-2, 0), the product is -6
    // and the path is dropped.
    path.clear();  // the last node lies behind, away from the player
    return;
  }
  if (MoveTowards(own, front, ParamOrZero("Speed") * scaledDt, 0.1f)) path.pop_front();
}
