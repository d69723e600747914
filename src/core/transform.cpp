/*
 * Reads and writes a Transform as "key: value" lines and does the small vector sums behind object
 * movement. Deserialize looks the key up in a table of setters, and the setter found parses the
 * line into its one field. Write puts out the same keys, except the object id, in a form those
 * setters read back. The free functions below work on plain positions and keep no state of their
 * own.
 */
#include "core/transform.h"

#include <cmath>
#include <map>

#include "core/format.h"
#include "core/random.h"
#include "core/read_context.h"
#include "core/tokeniser.h"
#include "core/text_out.h"
#include "core/key_lookup.h"

namespace {
using Setter = void (*)(Transform&, std::string_view);

// The table is built on the first call and shared by every Transform after it, so a setter must
// reach its object through the reference it is given.
const KeyLookup<Setter>& KeyTable() {
  static const KeyLookup<Setter> table = {
      {"m_GameObject", [](Transform& t, std::string_view line) {
         ParseInt64Field(ValueView(line), t.gameObjectId, "m_GameObject");
       }},
      {"m_LocalRotation", [](Transform& t, std::string_view line) {
         // A line without "{" splits into "1", "1" and its value, so item 2, counted from zero, is
         // the 90 of "m_LocalRotation: 90".
         ParseNumberItem(line, 2, t.angle, "m_LocalRotation");
       }},
      {"m_LocalPosition", [](Transform& t, std::string_view line) {
         float p[2];
         if (ParseNumberItems(line, p, 2, "m_LocalPosition")) t.position = Vec2(p[0], p[1]);
       }},
      {"m_LocalScale", [](Transform& t, std::string_view line) {
         float s[2];
         if (ParseNumberItems(line, s, 2, "m_LocalScale")) t.scale = Vec2(s[0], s[1]);
       }},
      {"isUIObj", [](Transform& t, std::string_view line) {
         // Starts from the present flag and stores only when the parse succeeds; any non-zero
         // number then counts as true.
         int v = t.isUIObj ? 1 : 0;
         if (ParseIntField(ValueView(line), v, "isUIObj")) t.isUIObj = v != 0;
       }},
  };
  return table;
}
}  // namespace

void Transform::Serialize(std::ostream& out) const { WriteThrough(*this, out); }

void Transform::Write(TextOut& out) const {
  out << "---\n";
  out << "Transform:\n";
  out << "m_LocalRotation: " << AsText(angle) << "\n";
  out << "m_LocalPosition: {x: " << AsText(position.x) << ", y: " << AsText(position.y) << "}\n";
  out << "m_LocalScale: {x: " << AsText(scale.x) << ", y: " << AsText(scale.y) << "}\n";
  out << "isUIObj: " << (isUIObj ? 1 : 0) << "\n";
}

void Transform::Deserialize(std::string_view key, std::string_view line) {
  auto it = KeyTable().find(key);
  // A key that is not in the table is ignored, so lines meant for others do no harm here.
  if (it != KeyTable().end()) it->second(*this, line);
}

bool Transform::AssignTo(Component& target) const {
  // A target of another type is left untouched and gives false; otherwise all fields are copied,
  // the object id included.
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
  // Dividing by the distance gives a unit direction, hence the zero test above. With step 2 and a
  // target 1 away, the point lands 1 beyond it.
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
  // Turns the offset by minus the frame's angle: where c is 0 and s is 1, the offset (0, 1)
  // becomes (1, 0). Angle, scale and flag of the result keep their defaults.
  result.position = Vec2(c * dx + s * dy, c * dy - s * dx);
  return result;
}

float RandomRange(float low, float high) {
  uint32_t r = 0;
  for (int i = 0; i < 4; ++i) r |= static_cast<uint32_t>(RandomInt() % 255) << (8 * i);
  // The division by 2^32 is done in double because a float cannot hold all 32 bits of r. An r of
  // 2^31 gives 0.5, the middle of the range.
  return static_cast<float>(static_cast<double>(r) * (1.0 / 4294967296.0)) * (high - low) + low;
}
