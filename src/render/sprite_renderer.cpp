#include "render/sprite_renderer.h"

#include <ostream>

#include "core/format.h"
#include "core/read_context.h"
#include "core/tokeniser.h"
#include "core/transform.h"
#include "core/text_out.h"
#include "core/key_lookup.h"

namespace {
using Setter = void (*)(SpriteRenderer&, std::string_view);

void IntKey(std::string_view line, int32_t& out, const char* key) { ParseIntField(ValueView(line), out, key); }
void BoolKey(std::string_view line, bool& out, const char* key) {
  int32_t v = out ? 1 : 0;
  if (ParseIntField(ValueView(line), v, key)) out = v > 0;
}
void FloatKey(std::string_view line, float& out, const char* key) { ParseFloatField(ValueView(line), out, key); }

const KeyLookup<Setter>& KeyTable() {
  static const KeyLookup<Setter> table = {
      {"m_GameObject", [](SpriteRenderer& s, std::string_view l) {
         ParseInt64Field(ValueView(l), s.gameObjectId, "m_GameObject");
       }},
      {"animName", [](SpriteRenderer& s, std::string_view l) {
         // The name is free text: all of it after the colon, so a name shaped
         // like a reference ("{r: 10}") writes back as it reads. A line read
         // from "\r\r\n" text keeps carriage returns; a name never ends in one.
         const std::size_t colon = l.find(':');
         std::string_view name = TrimLeadingSpacesView(colon == std::string_view::npos ? l : l.substr(colon + 1));
         while (!name.empty() && name.back() == '\r') name.remove_suffix(1);
         // The writer puts a space after the colon, and a name shaped like a
         // reference reads differently with it ("animName:{r: 10}" gives
         // "{r: 10}", "animName: {r: 10}" gives "10"): the name is taken as
         // its written line reads, so the block writes back as it reads.
         if (name.find('{') == std::string_view::npos) {
           // Only a reference shape reads differently after ": ".
           s.animName = name;
           return;
         }
         s.animName = ParseValue(": " + std::string(name));
       }},
      {"m_Enabled", [](SpriteRenderer& s, std::string_view l) { IntKey(l, s.enabled, "m_Enabled"); }},
      {"m_SortingLayerID",
       [](SpriteRenderer& s, std::string_view l) { IntKey(l, s.sortingLayerId, "m_SortingLayerID"); }},
      {"m_SortingLayer", [](SpriteRenderer& s, std::string_view l) { IntKey(l, s.sortingLayer, "m_SortingLayer"); }},
      {"m_SortingOrder", [](SpriteRenderer& s, std::string_view l) { IntKey(l, s.sortingOrder, "m_SortingOrder"); }},
      {"m_Color", [](SpriteRenderer& s, std::string_view l) {
         ParseNumberItems(l, s.colour, 4, "m_Color");
       }},
      {"m_FlipX", [](SpriteRenderer& s, std::string_view l) { BoolKey(l, s.flipX, "m_FlipX"); }},
      {"m_FlipY", [](SpriteRenderer& s, std::string_view l) { BoolKey(l, s.flipY, "m_FlipY"); }},
      {"m_Size", [](SpriteRenderer& s, std::string_view l) {
         float v[2];
         if (ParseNumberItems(l, v, 2, "m_Size")) s.size = Vec2(v[0], v[1]);
       }},
      {"m_Sprite", [](SpriteRenderer& s, std::string_view l) {
         // A renderer without a sprite writes "guid: , type: 0"; its fourth
         // token would be "type", so an empty name reads back empty.
         const size_t guid = l.find("guid:");
         if (guid != std::string_view::npos) {
           const size_t start = l.find_first_not_of(' ', guid + 5);
           if (start == std::string_view::npos || l[start] == ',' || l[start] == '}') {
             s.spriteFile.clear();
             return;
           }
         }
         std::string_view tokens[4];
         if (TokenViews(l, tokens, 4) >= 4) {
           s.spriteFile = tokens[3];
         } else {
           ReportMalformed("m_Sprite needs a sprite file name");
         }
       }},
      {"frameX", [](SpriteRenderer& s, std::string_view l) { FloatKey(l, s.columns, "frameX"); }},
      {"frameY", [](SpriteRenderer& s, std::string_view l) { FloatKey(l, s.rows, "frameY"); }},
      {"frameU", [](SpriteRenderer& s, std::string_view l) { IntKey(l, s.frameColumn, "frameU"); }},
      {"frameV", [](SpriteRenderer& s, std::string_view l) { IntKey(l, s.rowOffset, "frameV"); }},
      {"animationNum", [](SpriteRenderer& s, std::string_view l) { IntKey(l, s.animationRow, "animationNum"); }},
      {"frames", [](SpriteRenderer& s, std::string_view l) { IntKey(l, s.frameCount, "frames"); }},
      {"animLapsedTime", [](SpriteRenderer& s, std::string_view l) { FloatKey(l, s.elapsed, "animLapsedTime"); }},
      {"animTime", [](SpriteRenderer& s, std::string_view l) {
         FloatKey(l, s.frameTime, "animTime");
         // The frame count read so far decides the lock time.
         s.lockTime = static_cast<float>(s.frameCount) * s.frameTime;
       }},
      {"animate", [](SpriteRenderer& s, std::string_view l) { BoolKey(l, s.animate, "animate"); }},
      {"playOnce", [](SpriteRenderer& s, std::string_view l) { BoolKey(l, s.playOnce, "playOnce"); }},
  };
  return table;
}
}  // namespace

void SpriteRenderer::Serialize(std::ostream& out) const { WriteThrough(*this, out); }

void SpriteRenderer::Write(TextOut& out) const {
  out << "---\n";
  out << "SpriteRenderer:\n";
  out << "animName: " << animName << "\n";
  out << "m_GameObject: " << gameObjectId << "\n";
  out << "m_Enabled: " << enabled << "\n";
  out << "m_SortingLayerID: " << sortingLayerId << "\n";
  out << "m_Color: {r: " << AsText(colour[0]) << ", g: " << AsText(colour[1])
      << ", b: " << AsText(colour[2]) << ", a: " << AsText(colour[3]) << "}\n";
  out << "m_FlipX: " << (flipX ? 1 : 0) << "\n";
  out << "m_FlipY: " << (flipY ? 1 : 0) << "\n";
  out << "m_Size: {x: " << AsText(size.x) << ", y: " << AsText(size.y) << "}\n";
  out << "m_Sprite: {fileID: 0, guid: " << spriteFile << ", type: 0}\n";
  out << "frameX: " << AsText(columns) << "\n";
  out << "frameY: " << AsText(rows) << "\n";
  out << "frameU: " << frameColumn << "\n";
  out << "frameV: " << rowOffset << "\n";
  out << "animationNum: " << animationRow << "\n";
  out << "frames: " << frameCount << "\n";
  out << "animLapsedTime: " << AsText(elapsed) << "\n";
  out << "animTime: " << AsText(frameTime) << "\n";
  out << "animate: " << (animate ? 1 : 0) << "\n";
  out << "playOnce: " << (playOnce ? 1 : 0) << "\n";
}

void SpriteRenderer::Deserialize(std::string_view key, std::string_view line) {
  auto it = KeyTable().find(key);
  if (it != KeyTable().end()) it->second(*this, line);
}

bool SpriteRenderer::AssignTo(Component& target) const {
  auto* s = dynamic_cast<SpriteRenderer*>(&target);
  if (!s) return false;
  *s = *this;
  return true;
}

void SpriteRenderer::SyncBounds(GameObject& owner) {
  if (!owner.transform) return;
  const Vec2 c = owner.transform->position;
  const float hx = size.x * owner.transform->scale.x;
  const float hy = size.y * owner.transform->scale.y;
  bounds[0] = c.x;
  bounds[1] = c.y;
  bounds[2] = hx;
  bounds[3] = hy;
  bounds[4] = c.x + hx;
  bounds[5] = c.y + hy;
  bounds[6] = c.x - hx;
  bounds[7] = c.y - hy;
  bounds[8] = 2.0f * hx;
  bounds[9] = 2.0f * hy;
}

void SpriteRenderer::BindTextures(const std::map<std::string, int32_t>& textureIds) {
  auto it = textureIds.find(spriteFile);
  textureId = it != textureIds.end() ? static_cast<uint32_t>(it->second) : 0u;
}

void SpriteRenderer::StepAnimation(float stepSeconds, float unscaledDt) {
  if (!animate) return;
  elapsed += stepSeconds;
  if (holdTime > 0.0f && frameColumn == holdFrame) {
    holdTime -= unscaledDt;
    return;
  }
  if (elapsed >= frameTime) {
    if (frameColumn < frameCount - 1) {
      ++frameColumn;
    } else {
      frameColumn = playOnce ? frameCount - 1 : 0;
    }
    elapsed = 0.0f;  // at most one frame per step; the remainder is dropped
  }
}

void SetSpriteFrameUV(const SpriteRenderer& r, float* quad) {
  // A sheet without columns or rows would divide by zero; it shows the whole image.
  const float c = r.columns != 0.0f ? r.columns : 1.0f;
  const float rows = r.rows != 0.0f ? r.rows : 1.0f;
  float left = static_cast<float>(r.frameColumn) / c;
  float right = left + 1.0f / c;
  float top = static_cast<float>(r.animationRow) / rows + static_cast<float>(r.rowOffset) / rows;
  float bottom = top + 1.0f / rows;
  if (r.flipX) std::swap(left, right);
  if (r.flipY) std::swap(top, bottom);
  auto set = [quad](int vertex, float u, float v) {
    quad[vertex * 9 + 7] = u;
    quad[vertex * 9 + 8] = v;
  };
  // Texture coordinate 0 is the image's first row, so the top of the frame
  // goes on the quad's upper vertices.
  set(1, left, top);      // top-left
  set(2, right, top);     // top-right
  set(3, right, bottom);  // bottom-right
  set(0, left, bottom);   // bottom-left
}
