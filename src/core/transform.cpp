#include "core/transform.h"

#include <cmath>
#include <map>

#include "core/format.h"
#include "core/random.h"
#include "core/read_context.h"
#include "core/tokeniser.h"

namespace {
using Setter = void (*)(Transform&, const std::string&);

const std::map<std::string, Setter>& KeyTable() {
  static const std::map<std::string, Setter> table = {
      {"m_GameObject", [](Transform& t, const std::string& line) {
         ParseInt64Field(ParseValue(line), t.gameObjectId, "m_GameObject");
       }},
      {"m_LocalRotation", [](Transform& t, const std::string& line) {
         ParseNumberItem(line, 2, t.angle, "m_LocalRotation");
       }},
      {"m_LocalPosition", [](Transform& t, const std::string& line) {
         Vec2 p = t.position;
         if (ParseNumberItem(line, 0, p.x, "m_LocalPosition") &&
             ParseNumberItem(line, 1, p.y, "m_LocalPosition")) {
           t.position = p;
         }
       }},
      {"m_LocalScale", [](Transform& t, const std::string& line) {
         Vec2 s = t.scale;
         if (ParseNumberItem(line, 0, s.x, "m_LocalScale") && ParseNumberItem(line, 1, s.y, "m_LocalScale")) {
           t.scale = s;
         }
       }},
      {"isUIObj", [](Transform& t, const std::string& line) {
         int v = t.isUIObj ? 1 : 0;
         if (ParseIntField(ParseValue(line), v, "isUIObj")) t.isUIObj = v != 0;
       }},
  };
  return table;
}
}  // namespace

void Transform::Serialize(std::ostream& out) const {
  out << "---\n";
  out << "Transform:\n";
  out << "m_LocalRotation: " << FormatFloat(angle) << "\n";
  out << "m_LocalPosition: {x: " << FormatFloat(position.x) << ", y: " << FormatFloat(position.y) << "}\n";
  out << "m_LocalScale: {x: " << FormatFloat(scale.x) << ", y: " << FormatFloat(scale.y) << "}\n";
  out << "isUIObj: " << (isUIObj ? 1 : 0) << "\n";
}

void Transform::Deserialize(const std::string& key, const std::string& line) {
  auto it = KeyTable().find(key);
  if (it != KeyTable().end()) it->second(*this, line);
}

bool Transform::AssignTo(Component& target) const {
  auto* t = dynamic_cast<Transform*>(&target);
  if (!t) return false;
  *t = *this;
  return true;
}

bool MoveTowards(Vec2& point, const Vec2& target, float step, float arrival) {
  const Vec2 d = target - point;
  const float distance = d.Length();
  if (arrival > distance) return true;
  if (distance == 0.0f) return true;  // on the target: no direction to move in
  point += (d / distance) * step;
  return false;
}

bool MoveTowardsX(Vec2& point, float targetX, float step) {
  const float distance = std::fabs(targetX - point.x);
  if (distance < 0.1f) return true;
  point.x += (targetX - point.x > 0 ? 1.0f : -1.0f) * step;
  return false;
}

Transform RelativeTransform(const Transform& frame, const Transform& other) {
  Transform result;
  const float dx = other.position.x - frame.position.x;
  const float dy = other.position.y - frame.position.y;
  const float c = std::cos(frame.angle);
  const float s = std::sin(frame.angle);
  result.position = Vec2(c * dx + s * dy, c * dy - s * dx);
  return result;
}

float RandomRange(float low, float high) {
  uint32_t r = 0;
  for (int i = 0; i < 4; ++i) r |= static_cast<uint32_t>(RandomInt() % 255) << (8 * i);
  return static_cast<float>(static_cast<double>(r) * (1.0 / 4294967296.0)) * (high - low) + low;
}
