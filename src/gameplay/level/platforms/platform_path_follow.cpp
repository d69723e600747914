#include "gameplay/level/platforms/platform_path_follow.h"

#include <algorithm>
#include <string>

#include "core/error_log.h"
#include "core/format.h"
#include "core/timer.h"
#include "core/transform.h"
#include "scene/path_graph.h"

PlatformPathFollow::PlatformPathFollow() : MonoBehaviour("MonoBehaviour") {
  SetParameter("Start_Delay", 0.0f);  // seconds of scaled time before it moves
  SetParameter("Speed", 1.0f);        // world units per second of scaled time
  for (int i = 1; i <= 15; ++i) SetParameter("NODE_ID_" + std::to_string(i), 0.0f);  // 0: no node
}

PlatformPathFollow* PlatformPathFollow::Clone() const {
  auto* copy = new PlatformPathFollow(*this);
  copy->delayTimer = 0.0f;
  return copy;
}

void PlatformPathFollow::Start() {
  const PathNodeIdMap& ids = PathNodeIds();
  if (ids.empty()) return;  // no path data: the route stays empty for good
  nodes.clear();
  for (const auto& [key, value] : floatParameters) {
    if (key == "Start_Delay" || key == "Speed" || value == 0.0f) continue;
    auto found = ids.find(value);
    if (found == ids.end()) {
      ReportError("PlatformPathFollow on " + (owner ? owner->m_Name : std::string("?")) + ": " + key + " names node " +
                  FormatFloat(value) + ", which the scene's path file does not hold; it is left out of the route");
      continue;
    }
    nodes.push_back(found->second);
  }
}

void PlatformPathFollow::Update() {
  if (PathNodeIds().empty() || nodes.empty() || !owner || !owner->transform) return;
  Vec2& position = owner->transform->position;
  if (Param("Start_Delay") > delayTimer) {
    delayTimer += GameTime.dt * GameTime.timeScale;
    if (targetOffset == Vec2(0.0f, 0.0f)) targetOffset = nodes.front() - position;
    return;
  }
  // Without a delay the offset is taken on the first moving frame, so a step
  // that jumps over the first node is seen to have passed it.
  if (targetOffset == Vec2(0.0f, 0.0f)) targetOffset = nodes.front() - position;
  const float step = GameTime.dt * Param("Speed") * GameTime.timeScale;
  const bool arrived = MoveTowards(position, nodes.front(), step, 0.1f);
  const bool passed = Dot(nodes.front() - position, targetOffset) < 0.0f;
  if (!arrived && !passed) return;
  if (nodes.size() >= 2) std::rotate(nodes.begin(), nodes.begin() + 1, nodes.end());
  targetOffset = nodes.front() - position;
}
