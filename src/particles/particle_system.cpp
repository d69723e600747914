/*
 * Saves a particle effect as a block of text lines and rebuilds it from such lines, one call per
 * line. Plain fields are written as "name: value"; updaters, emitters and generators are
 * "%"-joined lines whose values are found by position, so Serialize and the index lists in
 * Deserialize and ReadEmitterLine must change together. Updater and generator values are parsed
 * into locals before anything is added to the effect, and a line that fails is reported and
 * skipped. The texture name is kept beside the effect and handed to it again on each update.
 */
#include "particles/particle_system.h"

#include <ostream>

#include "core/format.h"
#include "core/read_context.h"
#include "core/tokeniser.h"
#include "render/vec4_text.h"

using namespace particles;

namespace {
// The largest particle count a block may ask for (about 130 MB of slots).
constexpr int64_t kMaxReadParticles = 1000000;

// Names ReadEmitterLine accepts as generators. A new kind needs an entry here as well as a branch
// in both the writer and the reader.
const char* const kGeneratorKinds[] = {"BoxPosGen",   "RoundPosGen",  "BasicColorGen", "BasicVelGen",
                                       "SphereVelGen", "BasicTimeGen", "BasicSizeGen"};

bool IsGeneratorKind(const std::string& kind) {
  for (const char* k : kGeneratorKinds)
    if (kind == k) return true;
  return false;
}

// Reports a particle line the reader skips.
void Skip(const std::string& line, const std::string& why) { ReportMalformed("ParticleSystem line \"" + line + "\": " + why); }

// Reads the float pieces at the given indices; false (nothing written) when
// one is missing or not a number.
bool Floats(const std::vector<std::string>& pieces, std::initializer_list<std::pair<size_t, float*>> wanted) {
  // Values wait here until the whole list has parsed, so a failure at a later index leaves the
  // earlier outputs as they were.
  std::vector<float> values;
  for (const auto& [index, out] : wanted) {
    float v = 0.0f;
    if (index >= pieces.size() || !ReadFloat(pieces[index], v)) return false;
    values.push_back(v);
  }
  // The second pass walks the list in the same order as the first, so the running index pairs each
  // value with its own output.
  size_t i = 0;
  for (const auto& entry : wanted) *entry.second = values[i++];
  return true;
}

// The same all-or-nothing rule as Floats, for pieces that each hold a whole vector.
bool Vecs(const std::vector<std::string>& pieces, std::initializer_list<std::pair<size_t, glm::vec4*>> wanted) {
  std::vector<glm::vec4> values;
  for (const auto& [index, out] : wanted) {
    glm::vec4 v(0.0f);
    if (index >= pieces.size() || !ParseVec4(pieces[index], v)) return false;
    values.push_back(v);
  }
  size_t i = 0;
  for (const auto& entry : wanted) *entry.second = values[i++];
  return true;
}
}  // namespace

// "FloorUpdater%m_floorY%-1%m_bounceFactor%0.2:" gives five pieces, with "-1" at index 2 and "0.2"
// at index 4. Two "%" in a row give an empty piece, so the later indices still count correctly.
std::vector<std::string> SplitPercentList(const std::string& text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  // Text ending in "%" leaves start at the end and adds no piece. Otherwise at least one character
  // remains, so the subtraction cannot go below zero; a lone ":" gives an empty piece.
  if (start < text.size()) pieces.push_back(text.substr(start, text.size() - start - 1));
  return pieces;
}

ParticleSystem::ParticleSystem() { BuildKeyTable(); }

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other), GAME_ENGINE::KorvoPS(other), texture(other.texture) {
  // The key table is rebuilt, not copied: its functions capture this, and copied ones would write
  // into the source object.
  BuildKeyTable();
}

void ParticleSystem::BuildKeyTable() {
  keys_["texture"] = [this](const std::string& value) { ReadTexture(value); };
}

// Keeps the name as well as applying it, because Serialize writes the name and Update passes it on
// again.
void ParticleSystem::ReadTexture(const std::string& value) {
  texture = value;
  SetTexture(texture);
}

void ParticleSystem::Update() {
  SetTexture(texture);
  KorvoPS::Update();
}

// Copies the texture name and the effect into an existing component. A target of another type is
// left untouched and gives false; the target's own key table stays, since it is bound to the
// target.
bool ParticleSystem::AssignTo(Component& target) const {
  auto* other = dynamic_cast<ParticleSystem*>(&target);
  if (!other) return false;
  other->texture = texture;
  // The casts select the base class's assignment, as assignment of ParticleSystem itself is
  // deleted.
  static_cast<GAME_ENGINE::KorvoPS&>(*other) = static_cast<const GAME_ENGINE::KorvoPS&>(*this);
  return true;
}

void ParticleSystem::Serialize(std::ostream& out) const {
  out << "---\n";
  out << "ParticleSystem:\n";
  out << "texture: " << texture << "\n";
  out << "maxParticles: " << maxParticles << "\n";
  out << "m_scale: " << FormatFloat(m_scale) << "\n";
  out << "m_active: " << (m_active ? 1 : 0) << "\n";
  // Null entries and kinds with no branch below write no line, so they do not come back when the
  // block is read.
  for (const auto& updater : particleSystem->updaters) {
    if (!updater) continue;
    const std::string& u = updater->name;
    const std::string kind = RemoveNonLetters(u);
    // The name alone picks the concrete class for the cast, with no run-time type check, so an
    // updater's name must match its real type.
    if (kind == "EulerUpdater") {
      out << u << "%m_globalAcceleration%";
      WriteVec4(out, static_cast<updaters::EulerUpdater&>(*updater).m_globalAcceleration);
      out << ":\n";
    } else if (kind == "FloorUpdater") {
      const auto& f = static_cast<updaters::FloorUpdater&>(*updater);
      out << u << "%m_floorY%" << FormatFloat(f.m_floorY) << "%m_bounceFactor%" << FormatFloat(f.m_bounceFactor)
          << ":\n";
    } else if (kind == "AttractorUpdater") {
      const auto& a = static_cast<updaters::AttractorUpdater&>(*updater);
      // The count goes ahead of the vectors so the reader knows how many to expect: two attractors
      // put "2" at piece 3 and the vectors at pieces 4 and 5.
      out << u << "%m_attractors%numVecs%" << a.m_attractors.size();
      for (const auto& v : a.m_attractors) {
        out << "%";
        WriteVec4(out, v);
      }
      out << ":\n";
    } else if (kind == "BasicColorUpdater" || kind == "BasicTimeUpdater") {
      out << u << ":\n";
    } else if (kind == "PosColorUpdater") {
      const auto& p = static_cast<updaters::PosColorUpdater&>(*updater);
      out << u << "%m_minPos%";
      WriteVec4(out, p.m_minPos);
      out << "%m_maxPos%";
      WriteVec4(out, p.m_maxPos);
      out << ":\n";
    } else if (kind == "VelColorUpdater") {
      const auto& p = static_cast<updaters::VelColorUpdater&>(*updater);
      out << u << "%m_minVel%";
      WriteVec4(out, p.m_minVel);
      out << "%m_maxVel%";
      WriteVec4(out, p.m_maxVel);
      out << ":\n";
    }
  }
  for (const auto& emitter : particleSystem->emitters) {
    if (!emitter) continue;
    const std::string& e = emitter->name;
    // The emitter's own fields come before its generators, and the first of these lines is enough
    // to create the emitter when read back.
    out << e << "%m_emit_active%" << (emitter->m_emit_active ? 1 : 0) << ":\n";
    out << e << "%m_emitRate%" << FormatFloat(emitter->m_emitRate) << ":\n";
    for (const auto& generator : emitter->generators) {
      if (!generator) continue;
      const std::string kind = RemoveNonLetters(generator->name);
      // The lead fills pieces 0 and 1 with the emitter and generator names. Field labels then fall
      // on even pieces from 2, and their values on 3, 5, 7 and 9.
      const std::string lead = e + "%" + generator->name + "%";
      if (kind == "BoxPosGen") {
        const auto& g = static_cast<generators::BoxPosGen&>(*generator);
        out << lead << "m_offset%";
        WriteVec4(out, g.m_offset);
        out << "%m_maxStartPosOffset% ";
        WriteVec4(out, g.m_maxStartPosOffset);
        out << ":\n";
      } else if (kind == "RoundPosGen") {
        const auto& g = static_cast<generators::RoundPosGen&>(*generator);
        out << lead << "m_offset%";
        WriteVec4(out, g.m_offset);
        out << "%m_radX%" << FormatFloat(g.m_radX) << "%m_radY%" << FormatFloat(g.m_radY) << ":\n";
      } else if (kind == "BasicColorGen") {
        const auto& g = static_cast<generators::BasicColorGen&>(*generator);
        out << lead << "m_minStartCol%";
        WriteVec4(out, g.m_minStartCol);
        out << "%m_maxStartCol%";
        WriteVec4(out, g.m_maxStartCol);
        out << "%m_minEndCol%";
        WriteVec4(out, g.m_minEndCol);
        out << "%m_maxEndCol%";
        WriteVec4(out, g.m_maxEndCol);
        out << ":\n";
      } else if (kind == "BasicVelGen") {
        const auto& g = static_cast<generators::BasicVelGen&>(*generator);
        out << lead << "m_minStartVel%";
        WriteVec4(out, g.m_minStartVel);
        out << "%m_maxStartVel%";
        WriteVec4(out, g.m_maxStartVel);
        out << ":\n";
      } else if (kind == "SphereVelGen") {
        const auto& g = static_cast<generators::SphereVelGen&>(*generator);
        out << lead << "m_minVel%" << FormatFloat(g.m_minVel) << "%m_maxVel%" << FormatFloat(g.m_maxVel) << ":\n";
      } else if (kind == "BasicTimeGen") {
        const auto& g = static_cast<generators::BasicTimeGen&>(*generator);
        out << lead << "m_minTime%" << FormatFloat(g.m_minTime) << "%m_maxTime%" << FormatFloat(g.m_maxTime)
            << ":\n";
      } else if (kind == "BasicSizeGen") {
        const auto& g = static_cast<generators::BasicSizeGen&>(*generator);
        out << lead << "m_minSize%" << FormatFloat(g.m_minSize) << "%m_maxSize%" << FormatFloat(g.m_maxSize)
            << ":\n";
      }
    }
  }
}

// Reads one line of the block. The part of the key before the first "%" chooses between a plain
// field, an emitter line and an updater line; a key without "%" is taken whole.
void ParticleSystem::Deserialize(std::string_view keyView, std::string_view rawLine) {
  const std::string key(keyView);
  const std::string line(TrimLeadingSpacesView(rawLine));
  const std::string head = key.substr(0, key.find('%'));
  const std::vector<std::string> pieces = SplitPercentList(line);
  const size_t colon = line.find(':');
  // Skips the colon and the space after it: in "m_scale: 0.5" the colon is at 7 and the value
  // starts at 9. A line that ends at its colon gives an empty value instead of a start past the
  // end.
  const std::string value = colon == std::string::npos || colon + 2 > line.size() ? std::string() : line.substr(colon + 2);

  if (head == "texture") {
    ReadTexture(value);
    return;
  }
  if (head == "maxParticles") {
    int64_t n = 0;
    if (!ReadInt64(value, n)) {
      Skip(line, "maxParticles is not a number, count kept");
      return;
    }
    // Checked while the number is still signed; -1 cast to uint64_t would become the largest count
    // there is.
    if (n < 1) {
      Skip(line, "maxParticles below 1, count kept");
      return;
    }
    // A file must not be able to ask for more memory than any effect needs.
    if (n > kMaxReadParticles) {
      Skip(line, "maxParticles above " + std::to_string(kMaxReadParticles) + ", count kept");
      return;
    }
    SetMaxParticles(static_cast<uint64_t>(n));
    return;
  }
  if (head == "m_scale") {
    ParseFloatField(value, m_scale, "m_scale");
    return;
  }
  if (head == "m_active") {
    int32_t active = m_active ? 1 : 0;
    // The flag changes only if the value parses, and a nonzero number counts as active.
    if (ParseIntField(value, active, "m_active")) m_active = active != 0;
    return;
  }
  const std::string kind = RemoveNonLetters(head);
  if (kind == "ParticleEmitter") {
    ReadEmitterLine(head, pieces);
    return;
  }
  static const char* const kUpdaterKinds[] = {"FloorUpdater",    "AttractorUpdater", "BasicColorUpdater",
                                              "PosColorUpdater", "VelColorUpdater",  "BasicTimeUpdater",
                                              "EulerUpdater"};
  bool isUpdater = false;
  for (const char* k : kUpdaterKinds) isUpdater = isUpdater || kind == k;
  if (!isUpdater) return;  // lines of no particle kind are not ours
  // The updater is created by kind but looked up by head, so the two must be the same text. A
  // numbered name such as "EulerUpdater2" is reported and skipped.
  if (head != kind) {
    Skip(line, "updater names are their bare type names");
    return;
  }

  // Parse first, then add: a short or malformed line adds nothing.
  if (kind == "FloorUpdater") {
    float floorY = 0.0f, bounce = 0.0f;
    // Piece 0 is the name, 1 and 3 are labels and 2 and 4 the values. The labels are not compared,
    // so only the order of the fields matters.
    if (!Floats(pieces, {{2, &floorY}, {4, &bounce}})) return Skip(line, "expected m_floorY and m_bounceFactor");
    AddUpdater(kind);
    auto& u = static_cast<updaters::FloorUpdater&>(*FindUpdater(head));
    u.m_floorY = floorY;
    u.m_bounceFactor = bounce;
  } else if (kind == "AttractorUpdater") {
    int count = 0;
    // The size test comes first because it guards pieces[3], and the sign test comes before the
    // cast to size_t. A count of 2 needs at least six pieces.
    if (pieces.size() < 4 || !ReadInt(pieces[3], count) || count < 0 || pieces.size() < 4 + static_cast<size_t>(count))
      return Skip(line, "expected the attractor count and that many vectors");
    // The count is already bounded by the number of pieces, so this vector cannot outgrow the line
    // it came from.
    std::vector<glm::vec4> attractors(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
      if (!ParseVec4(pieces[4 + i], attractors[i])) return Skip(line, "malformed attractor vector");
    AddUpdater(kind);
    auto& u = static_cast<updaters::AttractorUpdater&>(*FindUpdater(head));
    for (const auto& a : attractors) u.Add(a);
  } else if (kind == "PosColorUpdater" || kind == "VelColorUpdater") {
    glm::vec4 lo(0.0f), hi(0.0f);
    // Both range updaters write label, low, label, high, so one parse serves the two and only the
    // target fields differ.
    if (!Vecs(pieces, {{2, &lo}, {4, &hi}})) return Skip(line, "expected two vectors");
    AddUpdater(kind);
    if (kind == "PosColorUpdater") {
      auto& u = static_cast<updaters::PosColorUpdater&>(*FindUpdater(head));
      u.m_minPos = lo;
      u.m_maxPos = hi;
    } else {
      auto& u = static_cast<updaters::VelColorUpdater&>(*FindUpdater(head));
      u.m_minVel = lo;
      u.m_maxVel = hi;
    }
  } else if (kind == "EulerUpdater") {
    glm::vec4 g(0.0f);
    if (!Vecs(pieces, {{2, &g}})) return Skip(line, "expected m_globalAcceleration");
    AddUpdater(kind);
    static_cast<updaters::EulerUpdater&>(*FindUpdater(head)).m_globalAcceleration = g;
  } else {
    AddUpdater(kind);  // BasicColorUpdater, BasicTimeUpdater: no parameters
  }
}

// Handles one line of an emitter: finds or creates the emitter named by piece 0, then lets piece 1
// choose between the emitter's own fields and a generator.
void ParticleSystem::ReadEmitterLine(const std::string& head, const std::vector<std::string>& pieces) {
  std::string line;
  // Joins the pieces again for use in reports; the closing ":" was dropped by the split and does
  // not return.
  for (size_t i = 0; i < pieces.size(); ++i) line += (i ? "%" : "") + pieces[i];
  auto emitter = FindEmitter(head);
  if (!emitter) {
    // New emitters are numbered by how many exist: with two present, only "ParticleEmitter2" can
    // be added. Lines for emitters already there may come in any order.
    const std::string next = "ParticleEmitter" + std::to_string(particleSystem->emitters.size());
    if (head != next) return Skip(line, "emitters must come in name order, expected " + next);
    AddEmitter();
    emitter = FindEmitter(head);
    if (!emitter) return;
  }
  // The emitter exists by this point, so a line holding only its name still creates it before
  // being reported.
  if (pieces.size() < 2) return Skip(line, "missing the emitter field");
  if (pieces[1] == "m_emit_active") {
    int active = 0;
    if (pieces.size() < 3 || !ReadInt(pieces[2], active)) return Skip(line, "expected m_emit_active's value");
    emitter->m_emit_active = active != 0;
    return;
  }
  if (pieces[1] == "m_emitRate") {
    float rate = 0.0f;
    if (!Floats(pieces, {{2, &rate}})) return Skip(line, "expected m_emitRate's value");
    emitter->m_emitRate = rate;
    return;
  }
  const std::string kind = RemoveNonLetters(pieces[1]);
  // An unknown second piece is passed over silently, while a known kind with extra characters in
  // its name is reported below.
  if (!IsGeneratorKind(kind)) return;
  if (pieces[1] != kind) return Skip(line, "generator names are their bare type names");

  using namespace particles::generators;
  if (kind == "BoxPosGen") {
    glm::vec4 offset(0.0f), spread(0.0f);
    // Generator values start one piece later than updater values, because the emitter's name comes
    // first.
    if (!Vecs(pieces, {{3, &offset}, {5, &spread}})) return Skip(line, "expected m_offset and m_maxStartPosOffset");
    AddGenerator(head, kind);
    auto& g = static_cast<BoxPosGen&>(*FindGenerator(head, kind));
    g.m_offset = offset;
    g.m_maxStartPosOffset = spread;
  } else if (kind == "RoundPosGen") {
    glm::vec4 offset(0.0f);
    float rx = 0.0f, ry = 0.0f;
    // The vector and the two radii are parsed before the add, so a failure in either leaves the
    // emitter without a half-filled generator.
    if (!Vecs(pieces, {{3, &offset}}) || !Floats(pieces, {{5, &rx}, {7, &ry}}))
      return Skip(line, "expected m_offset, m_radX and m_radY");
    AddGenerator(head, kind);
    auto& g = static_cast<RoundPosGen&>(*FindGenerator(head, kind));
    g.m_offset = offset;
    g.m_radX = rx;
    g.m_radY = ry;
  } else if (kind == "BasicColorGen") {
    glm::vec4 c[4];
    // The order is start minimum, start maximum, end minimum, end maximum, as Serialize writes it;
    // the last index requires ten pieces.
    if (!Vecs(pieces, {{3, &c[0]}, {5, &c[1]}, {7, &c[2]}, {9, &c[3]}})) return Skip(line, "expected four colours");
    AddGenerator(head, kind);
    auto& g = static_cast<BasicColorGen&>(*FindGenerator(head, kind));
    g.m_minStartCol = c[0];
    g.m_maxStartCol = c[1];
    g.m_minEndCol = c[2];
    g.m_maxEndCol = c[3];
  } else if (kind == "BasicVelGen") {
    glm::vec4 lo(0.0f), hi(0.0f);
    if (!Vecs(pieces, {{3, &lo}, {5, &hi}})) return Skip(line, "expected two velocities");
    AddGenerator(head, kind);
    auto& g = static_cast<BasicVelGen&>(*FindGenerator(head, kind));
    g.m_minStartVel = lo;
    g.m_maxStartVel = hi;
  } else {
    // SphereVelGen, BasicTimeGen and BasicSizeGen remain here, each with a low and a high number
    // at the same positions. The kind check above lets the innermost else stand for BasicSizeGen.
    float lo = 0.0f, hi = 0.0f;
    if (!Floats(pieces, {{3, &lo}, {5, &hi}})) return Skip(line, "expected two values");
    AddGenerator(head, kind);
    auto generator = FindGenerator(head, kind);
    if (kind == "SphereVelGen") {
      static_cast<SphereVelGen&>(*generator).m_minVel = lo;
      static_cast<SphereVelGen&>(*generator).m_maxVel = hi;
    } else if (kind == "BasicTimeGen") {
      static_cast<BasicTimeGen&>(*generator).m_minTime = lo;
      static_cast<BasicTimeGen&>(*generator).m_maxTime = hi;
    } else {
      static_cast<BasicSizeGen&>(*generator).m_minSize = lo;
      static_cast<BasicSizeGen&>(*generator).m_maxSize = hi;
    }
  }
}

// The time scale is only a gate and is not passed on to the update. The update runs before the
// draw, so what is drawn is the state just computed.
void DrawObjectParticles(GameObject& object, float timeScale) {
  if (!object.particleSystem || timeScale <= 0.0f) return;
  object.particleSystem->Update();
  object.particleSystem->Render();
}
