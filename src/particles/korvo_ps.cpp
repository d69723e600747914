/*
 * Runs one particle effect: each Update moves the position generators to the owner, steps the
 * system and uploads the result, and Render draws what was uploaded. The renderer keeps a raw
 * pointer to the particle system, so wherever the system is replaced the renderer goes first and a
 * new one is built for the new system. Emitters, generators and updaters are created from type
 * names and later found by exact name. Copies share the shader program and texture id but get
 * their own system and GL buffers.
 */
#include "particles/korvo_ps.h"

#include <GL/glew.h>

#include <algorithm>
#include <utility>

#include "core/camera_state.h"
#include "core/factory.h"
#include "core/game_object.h"
#include "core/timer.h"
#include "core/transform.h"
#include "render/gl_program.h"

// Lets a numbered name match its type: "BoxPosGen2" becomes "BoxPosGen". Text without ASCII
// letters gives an empty string.
std::string RemoveNonLetters(const std::string& text) {
  std::string out;
  for (char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) out += c;
  }
  return out;
}

namespace GAME_ENGINE {

using namespace particles;

namespace {
int TexLocation(unsigned program) {
  // Without a program or a GL context the answer is 0, so effects can be built and copied before
  // there is a window. Otherwise no program is bound on return, so a call in the middle of a draw
  // would lose the caller's program.
  if (!program || !render_gl::ContextReady()) return 0;
  glUseProgram(program);
  const int location = glGetUniformLocation(program, "tex");
  glUseProgram(0);
  return location;
}

// The names must match the class names exactly, as each generator's constructor stores its class
// name as its own name. AddGenerator relies on this when it looks for a duplicate by type name. An
// unknown type gives null.
std::shared_ptr<ParticleGenerator> MakeGenerator(const std::string& type) {
  using namespace particles::generators;
  if (type == "BoxPosGen") return std::make_shared<BoxPosGen>();
  if (type == "RoundPosGen") return std::make_shared<RoundPosGen>();
  if (type == "BasicColorGen") return std::make_shared<BasicColorGen>();
  if (type == "BasicVelGen") return std::make_shared<BasicVelGen>();
  if (type == "SphereVelGen") return std::make_shared<SphereVelGen>();
  if (type == "BasicTimeGen") return std::make_shared<BasicTimeGen>();
  if (type == "BasicSizeGen") return std::make_shared<BasicSizeGen>();
  return nullptr;
}

std::shared_ptr<ParticleUpdater> MakeUpdater(const std::string& type) {
  using namespace particles::updaters;
  if (type == "EulerUpdater") return std::make_shared<EulerUpdater>();
  if (type == "FloorUpdater") return std::make_shared<FloorUpdater>();
  if (type == "AttractorUpdater") return std::make_shared<AttractorUpdater>();
  if (type == "BasicColorUpdater") return std::make_shared<BasicColorUpdater>();
  if (type == "PosColorUpdater") return std::make_shared<PosColorUpdater>();
  if (type == "VelColorUpdater") return std::make_shared<VelColorUpdater>();
  if (type == "BasicTimeUpdater") return std::make_shared<BasicTimeUpdater>();
  return nullptr;
}
}  // namespace

KorvoPS::KorvoPS() {
  shader.ID = render_gl::LoadProgram("shaders/KorvoPS.vs", "shaders/KorvoPS.fs");
  Rebuild();
}

KorvoPS::KorvoPS(const KorvoPS& other)
    : shader(other.shader),
      maxParticles(other.maxParticles),
      m_scale(other.m_scale),
      textureName(other.textureName),
      textureId(other.textureId),
      owner(other.owner),
      m_active(other.m_active) {
  // The copy starts with no live particles, and its emitters and updaters are clones, so tuning it
  // leaves the source alone. other.particleSystem must not be null.
  particleSystem = std::make_shared<MParticleSystem>(*other.particleSystem);
  texLocation = TexLocation(shader.ID);
  renderer = CreateParticleRenderer("gl");
  renderer->CreateBuffers(particleSystem.get());
}

KorvoPS& KorvoPS::operator=(const KorvoPS& other) {
  // Without this test, self-assignment would destroy the system it is about to copy.
  if (this == &other) return *this;
  renderer.reset();
  particleSystem.reset();
  shader = other.shader;
  maxParticles = other.maxParticles;
  m_scale = other.m_scale;
  textureName = other.textureName;
  textureId = other.textureId;
  owner = other.owner;
  m_active = other.m_active;
  particleSystem = std::make_shared<MParticleSystem>(*other.particleSystem);
  texLocation = TexLocation(shader.ID);
  renderer = CreateParticleRenderer("gl");
  renderer->CreateBuffers(particleSystem.get());
  return *this;
}

KorvoPS::~KorvoPS() {
  renderer.reset();
  particleSystem.reset();
}

// The new system has no emitters or updaters; a caller that wants to keep them must save them
// first, as SetMaxParticles does.
void KorvoPS::Rebuild() {
  renderer.reset();
  particleSystem = std::make_shared<MParticleSystem>(maxParticles);
  renderer = CreateParticleRenderer("gl");
  renderer->CreateBuffers(particleSystem.get());
}

void KorvoPS::Update() {
  if (!m_active || !particleSystem) return;
  // When the owner is gone or has no transform, the origins stay at their last place, but the
  // particles go on being emitted and stepped.
  const GameObject* followed = owner.Get();
  const Transform* transform = followed ? followed->transform : nullptr;
  for (auto& emitter : particleSystem->emitters) {
    if (!emitter || !emitter->m_emit_active || !transform) continue;
    for (auto& generator : emitter->generators) {
      if (!generator) continue;
      // The name alone decides the cast below, so a generator whose letters spell "BoxPosGen" or
      // "RoundPosGen" must really be of that class. Just x and y follow the owner; z keeps its
      // configured value.
      const std::string kind = RemoveNonLetters(generator->name);
      if (kind == "BoxPosGen") {
        auto* box = static_cast<generators::BoxPosGen*>(generator.get());
        box->m_origin.x = transform->position.x;
        box->m_origin.y = transform->position.y;
      } else if (kind == "RoundPosGen") {
        auto* round = static_cast<generators::RoundPosGen*>(generator.get());
        round->m_origin.x = transform->position.x;
        round->m_origin.y = transform->position.y;
      }
    }
  }
  // Stepping comes before the upload, so the buffers hold the same live particles that Render will
  // count and draw.
  particleSystem->Update(static_cast<double>(GameTime.dt));
  if (renderer) renderer->UploadParticles();
}

void KorvoPS::Render() {
  if (!particleSystem || particleSystem->NumAliveParticles() == 0 || !renderer) return;
  if (!render_gl::ContextReady()) return;
  glEnable(GL_POINT_SPRITE);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_VERTEX_PROGRAM_POINT_SIZE);
  glUseProgram(shader.ID);
  glActiveTexture(GL_TEXTURE0);
  texLocation = glGetUniformLocation(shader.ID, "tex");
  glBindTexture(GL_TEXTURE_2D, textureId);
  glUniform1i(texLocation, 0);
  // The camera position is passed in units of half the view width: with viewWidth 20 and x 5,
  // halfWidth is 10 and camPos.x is 0.5.
  const float halfWidth = CameraState.viewWidth * 0.5f;
  glUniform2f(glGetUniformLocation(shader.ID, "camPos"), CameraState.x / halfWidth, CameraState.y / halfWidth);
  glUniform1f(glGetUniformLocation(shader.ID, "camUnit"), halfWidth);
  glUniform1f(glGetUniformLocation(shader.ID, "spriteScale"), m_scale);
  glEnable(GL_BLEND);
  // Adds the sprite's colour, weighted by its alpha, to the background weighted by the alpha
  // already in the framebuffer.
  glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);
  renderer->DrawParticles();
  glUseProgram(0);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_VERTEX_PROGRAM_POINT_SIZE);
  glDisable(GL_POINT_SPRITE);
  // Puts back ordinary alpha blending for later draws. GL_BLEND itself stays enabled.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void KorvoPS::SetMaxParticles(uint64_t n) {
  if (n < 1) return;
  // These copies share ownership of the emitters and updaters, which keeps them alive while the
  // old system is destroyed. The live particles are not carried over.
  auto emitters = particleSystem ? particleSystem->emitters : decltype(particleSystem->emitters){};
  auto updaters = particleSystem ? particleSystem->updaters : decltype(particleSystem->updaters){};
  renderer.reset();
  particleSystem.reset();
  maxParticles = n;
  Rebuild();
  particleSystem->emitters = std::move(emitters);
  particleSystem->updaters = std::move(updaters);
  for (auto& emitter : particleSystem->emitters) {
    // Replaces any rate set by hand: 1000 slots give 400 particles a second.
    if (emitter) emitter->m_emitRate = static_cast<float>(n) * 0.4f;
  }
}

void KorvoPS::AddEmitter() {
  // The number is the current list size, so the first emitter is "ParticleEmitter0". It starts
  // without generators, and its rate follows the same 0.4 rule as SetMaxParticles.
  auto emitter = std::make_shared<ParticleEmitter>("ParticleEmitter" + std::to_string(particleSystem->emitters.size()));
  emitter->m_emitRate = static_cast<float>(particleSystem->count) * 0.4f;
  particleSystem->AddEmitter(emitter);
}

std::shared_ptr<ParticleEmitter> KorvoPS::FindEmitter(const std::string& name) const {
  return particleSystem->FindEmitter(name);
}

// Erases the first exact match and ignores an unknown name. A caller that still holds the
// emitter's shared pointer keeps it alive outside the system.
void KorvoPS::RemoveEmitter(const std::string& name) {
  auto& list = particleSystem->emitters;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e && e->name == name; });
  if (it != list.end()) list.erase(it);
}

void KorvoPS::AddGenerator(const std::string& emitterName, const std::string& typeName) {
  auto emitter = FindEmitter(emitterName);
  // An emitter holds at most one generator of a given name through this path; asking again leaves
  // the existing one and its settings untouched.
  if (!emitter || emitter->FindGenerator(typeName)) return;
  if (auto generator = MakeGenerator(typeName)) emitter->AddGenerator(generator);
}

std::shared_ptr<ParticleGenerator> KorvoPS::FindGenerator(const std::string& emitterName,
                                                          const std::string& generatorName) const {
  auto emitter = FindEmitter(emitterName);
  return emitter ? emitter->FindGenerator(generatorName) : nullptr;
}

void KorvoPS::RemoveGenerator(const std::string& emitterName, const std::string& generatorName) {
  auto emitter = FindEmitter(emitterName);
  if (!emitter) return;
  auto& list = emitter->generators;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& g) { return g && g->name == generatorName; });
  if (it != list.end()) list.erase(it);
}

void KorvoPS::AddUpdater(const std::string& typeName) {
  auto& list = particleSystem->updaters;
  // The size before the push limits the search below to the older entries, so a newly added
  // EulerUpdater is left at the end.
  const size_t before = list.size();
  if (FindUpdater(typeName)) return;
  if (auto updater = MakeUpdater(typeName)) list.push_back(updater);
  for (size_t i = 0; i < before; ++i) {
    if (list[i] && RemoveNonLetters(list[i]->name) == "EulerUpdater") {
      // Swapping with the back keeps the integrator last, after updaters that may still change
      // acc. Adding FloorUpdater to a list of just EulerUpdater gives Euler, Floor, and the swap
      // makes it Floor, Euler. Other updaters keep their places.
      std::swap(list[i], list.back());
      break;
    }
  }
}

std::shared_ptr<ParticleUpdater> KorvoPS::FindUpdater(const std::string& name) const {
  return particleSystem->FindUpdater(name);
}

void KorvoPS::RemoveUpdater(const std::string& name) {
  auto& list = particleSystem->updaters;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& u) { return u && u->name == name; });
  if (it != list.end()) list.erase(it);
}

void KorvoPS::SetTexture(const std::string& name, const std::map<std::string, int32_t>* table) {
  textureName = name;
  if (!table) table = FactoryInstance ? &FactoryInstance->textureIds : nullptr;
  if (!table || table->empty()) {
    textureId = 0;
    return;
  }
  auto found = table->find(name);
  // A std::map is ordered by key, so an unknown name takes the alphabetically first texture: with
  // "fire" 3 and "smoke" 7, asking for "snow" gives 3. textureName still holds the name asked for.
  textureId = static_cast<unsigned>(found != table->end() ? found->second : table->begin()->second);
}

}  // namespace GAME_ENGINE
