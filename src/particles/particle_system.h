// ParticleSystem: the component that gives a GameObject a particle effect
// and stores the whole effect in a "ParticleSystem:" block of prefab and
// scene files ("%"-joined lines for updaters, emitters and generators).
//
// Owns: its effect (the KorvoPS base) and the texture name.
// Called by: the Factory and the readers (prototype, Deserialize, owner and
// texture hooks), the render frame (DrawParticleSystems), gameplay.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/component.h"
#include "core/game_object.h"
#include "particles/korvo_ps.h"

class ParticleSystem : public Component, public GAME_ENGINE::KorvoPS {
  MW_CLASS(ParticleSystem)
  MW_CACHED_AS(particleSystem)

 public:
  ParticleSystem();
  ParticleSystem(const ParticleSystem& other);
  ParticleSystem& operator=(const ParticleSystem&) = delete;
  ~ParticleSystem() override = default;

  ParticleSystem* Clone() const override { return new ParticleSystem(*this); }
  void Serialize(std::ostream& out) const override;
  void Deserialize(std::string_view key, std::string_view line) override;
  bool AssignTo(Component& target) const override;
  void SetOwnerObject(GameObject* object) override { owner = ObjectHandle(object); }
  void BindTextures(const std::map<std::string, int32_t>& textureIds) override { SetTexture(texture, &textureIds); }

  void ReadTexture(const std::string& value);
  // Refreshes the texture id by name, then advances the effect.
  virtual void Update();

  std::string texture;  // key of the Factory's texture table (a file of Sprites)

 private:
  void BuildKeyTable();
  void ReadEmitterLine(const std::string& head, const std::vector<std::string>& pieces);
  std::map<std::string, std::function<void(const std::string&)>> keys_;
};

// The pieces of a "%"-joined line; the last piece loses its final character
// (the ":" closing every line).
std::vector<std::string> SplitPercentList(const std::string& text);

// World pass, for a listed object: while the time scale is above 0, the
// component's update, then the effect's draw.
void DrawObjectParticles(GameObject& object, float timeScale);
