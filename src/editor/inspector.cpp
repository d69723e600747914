// The "Inspector": the selected object's name, tag and layer, one section per
// component it carries, its behaviours' float parameters, and adding and
// removing components and behaviours. Every change made here records an undo
// snapshot ("Rec"), except the event lists and the font colour.
#include <imgui.h>

#include <algorithm>
#include <iostream>

#include "audio/audio_source.h"
#include "core/event_handler.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/mono_behaviour.h"
#include "core/transform.h"
#include "editor/editor.h"
#include "editor/gui.h"
#include "editor/object_list.h"
#include "editor/windows.h"
#include "particles/generators.h"
#include "particles/particle_system.h"
#include "particles/updaters.h"
#include "physics/collider.h"
#include "physics/physics_world.h"
#include "physics/rigid_body.h"
#include "render/animator.h"
#include "render/sprite_renderer.h"
#include "render/sprite_text.h"

namespace editor {

namespace {

// Layer numbers run from 0 to this value. ClampLayer and the "Collision Layer" drag both use it as
// the upper end, so a change to the matrix size has to be followed here.
constexpr int kLastLayer = 31;  // the collision matrix has 32 layers

// Wraps an ImGui widget call: the widget has already written the new value through its pointer
// when the snapshot is taken. The argument comes back unchanged, so the call can still stand
// inside an if. A drag reports a change on each frame the value moves, and each of those frames
// asks for a snapshot.
bool Rec(bool changed) {
  if (changed) PushUndoSnapshot();
  return changed;
}

// Shows a text in an input box that can be selected but not altered. The result of InputString is
// dropped, and the next frame starts again from the real text.
void ShowText(const char* label, const std::string& text, size_t capacity) {
  std::string copy = text;  // typing into the copy changes nothing
  InputString(label, copy, capacity);
}

// Exact lookup of a texture name in the factory's table. Both a missing factory and an unknown
// name give 0, so callers need no check of their own.
int TextureIdOf(const std::string& name) {
  if (!FactoryInstance) return 0;
  auto it = FactoryInstance->textureIds.find(name);
  return it == FactoryInstance->textureIds.end() ? 0 : it->second;
}

// A collider or body going away takes its contacts with it.
void ForgetContacts(GameObject& object) {
  // Does nothing without a physics world. Callers run it before they remove or replace the
  // component, while the object is still whole.
  if (PhysicsWorldInstance) PhysicsWorldInstance->ForgetObject(object);
}

// Pulls a layer into 0 to 31: -1 becomes 0 and 40 becomes 31. It takes no snapshot, which is left
// to the caller.
void ClampLayer(GameObject& object) { object.m_Layer = std::clamp(object.m_Layer, 0, kLastLayer); }

void DrawTransform(GameObject& object) {
  Transform& t = *object.transform;
  if (!ImGui::CollapsingHeader("Transform")) return;
  // DragFloat2 gets the address of x and writes two floats from there, so y must directly follow x
  // in Vec2. Equal limits of 0 and 0 mean no limit to ImGui.
  Rec(ImGui::DragFloat2("Position", &t.position.x, 0.1f, 0.0f, 0.0f, "%.3f"));
  Rec(ImGui::DragFloat2("Scale", &t.scale.x, 0.1f, 0.0f, 0.0f, "%.3f"));
  Rec(ImGui::DragFloat("Rotation", &t.angle, 0.1f, 0.0f, 0.0f, "%.3f"));
  // Switching the box in either direction puts the object at the origin with scale 1; the rotation
  // stays. The snapshot comes after the reset, so it holds the new position and scale together
  // with the flag.
  if (ImGui::Checkbox("UI Object", &t.isUIObj)) {
    t.position = Vec2(0.0f, 0.0f);
    t.scale = Vec2(1.0f, 1.0f);
    PushUndoSnapshot();
  }
}

// The sprite-sheet fields the inspector and the animation editor share.
void DrawSheetFields(SpriteRenderer& r, bool record) {
  // With record false the edits are applied without a snapshot, which leaves undo to the caller.
  // The drag below writes two floats starting at columns, so rows must stay declared right after
  // it in SpriteRenderer.
  auto rec = [record](bool changed) { return record ? Rec(changed) : changed; };
  // A sheet of 0 columns or rows would divide the frame's UVs by 0.
  rec(ImGui::DragFloat2("Sheet Size", &r.columns, 1.0f, 0.001f, 1.0e6f, "%.3f"));
  // The drag's own limits do not bind a number typed in with Ctrl+Click, so an entered 0 or -2 is
  // raised to 0.001 here.
  r.columns = std::max(r.columns, 0.001f);
  r.rows = std::max(r.rows, 0.001f);
  return;
}

void DrawSpriteRenderer(GameObject& object, int selection) {
  if (!ImGui::CollapsingHeader("Sprite Renderer")) return;
  SpriteRenderer& r = *object.spriteRenderer;
  Rec(ImGui::ColorEdit4("Color", r.colour, ImGuiColorEditFlags_Float | ImGuiColorEditFlags_AlphaPreview));
  // A negative order is set to 0 before the snapshot, so undo never brings back a negative one
  // from this field.
  if (ImGui::InputInt("Sorting Order", &r.sortingLayerId, 1, 100)) {
    if (r.sortingLayerId < 0) r.sortingLayerId = 0;
    PushUndoSnapshot();
  }
  ShowText("Sprite", r.spriteFile, 260);
  ImGui::SameLine();
  std::string chosen;
  // The file dialog opens only on the frame of the click, because the button is tested first. If
  // BrowseForFile returns false, the sprite stays as it is and no snapshot is taken.
  if (ImGui::Button("Browse##sprite") && BrowseForFile(SpritesFolder(), chosen)) {
    r.spriteFile = chosen;
    // The id is looked up again with the name so that the two stay in step. A file the factory has
    // no texture for gets id 0.
    r.textureId = static_cast<uint32_t>(TextureIdOf(chosen));
    PushUndoSnapshot();
  }
  Rec(ImGui::Checkbox("Flip X", &r.flipX));
  ImGui::SameLine();
  Rec(ImGui::Checkbox("Flip Y", &r.flipY));
  Rec(ImGui::Checkbox("Animate", &r.animate));
  ImGui::SameLine();
  Rec(ImGui::Checkbox("Play Once", &r.playOnce));
  DrawSheetFields(r, true);
  if (ImGui::Button("Quenbrix(TM)") && object.transform) {
    // One frame per object unit; a scale of 0 leaves that side as it is.
    if (object.transform->scale.x != 0.0f) r.columns = 1.0f / object.transform->scale.x;
    // Worked through: a scale of 0.25 by 0.5 gives 4 columns and 2 rows.
    if (object.transform->scale.y != 0.0f) r.rows = 1.0f / object.transform->scale.y;
    PushUndoSnapshot();
  }
  // Rows count from 0, so 4 rows allow 0 to 3. The sheet size is a float: 0.5 rows truncates to 0,
  // less 1 is -1, and the max lifts the limit back to 0.
  Rec(ImGui::DragInt("Animation Row", &r.animationRow, 1.0f, 0, std::max(0, static_cast<int>(r.rows) - 1)));
  // Frames are counted from 1, so 6 columns allow 1 to 6. A sheet narrower than one column still
  // leaves an upper limit of 1.
  Rec(ImGui::DragInt("Frames in Row", &r.frameCount, 1.0f, 1, std::max(1, static_cast<int>(r.columns))));
  // A typed count can go below the drag's limit, so the lower end is enforced again here.
  if (r.frameCount < 1) r.frameCount = 1;
  Rec(ImGui::DragFloat("Animation Speed", &r.frameTime, 0.01f, 0.0f, 0.0f, "%.3f"));
  int uv[2] = {r.frameColumn, r.rowOffset};
  if (Rec(ImGui::DragInt2("UV Index", uv, 1.0f))) {
    r.frameColumn = uv[0];
    r.rowOffset = uv[1];
  }
  if (ImGui::Button("Remove Component##sprite")) {
    // The component is named by its key without a colon, unlike the headers the "Add Component..."
    // list works with. The reference r must not be used after this call.
    FactoryInstance->RemoveComponentAt(static_cast<size_t>(selection), "SpriteRenderer");
    PushUndoSnapshot();
  }
}

void DrawRigidBody(GameObject& object, int selection) {
  if (!ImGui::CollapsingHeader("RigidBody 2D")) return;
  RigidBody2D& b = *object.rigidBody;
  static const char* kTypes[] = {"Dynamic", "Kinematic", "Static"};
  // The stored type doubles as an index into kTypes, so the order of the names has to match the
  // numbering of the body types. The clamp keeps an out-of-range value from reading past the three
  // names.
  int type = std::clamp(b.m_BodyType, 0, 2);
  if (ImGui::Combo("Body Type", &type, kTypes, 3)) {
    b.m_BodyType = type;
    std::cout << b.m_BodyType << std::endl;
    b.inverseMass = b.m_BodyType == RigidBody2D::kDynamic ? 1.0f / b.m_Mass : 0.0f;
    PushUndoSnapshot();
  }
  if (ImGui::DragFloat("Mass", &b.m_Mass, 0.1f, RigidBody2D::kLeastMass, 1000.0f, "%.3f")) {
    // The lower limit is applied before the reciprocal is taken from the mass, since a typed 0
    // would otherwise lead to a division by 0.
    b.m_Mass = std::max(b.m_Mass, RigidBody2D::kLeastMass);
    b.inverseMass = b.IsStatic() ? 0.0f : 1.0f / b.m_Mass;
    PushUndoSnapshot();
  }
  Rec(ImGui::DragFloat("Gravity Scale", &b.m_GravityScale, 1.0f, 0.0f, 0.0f, "%.3f"));
  Rec(ImGui::DragFloat2("Velocity", &b.velocity.x, 0.1f));
  Rec(ImGui::DragFloat2("Acceleration", &b.force.x, 0.1f));
  if (ImGui::Button("Remove Component##body")) {
    // Contacts are dropped while the body still exists; after the removal, b refers to a component
    // that is gone.
    ForgetContacts(object);
    FactoryInstance->RemoveComponentAt(static_cast<size_t>(selection), "Rigidbody2D");
    PushUndoSnapshot();
  }
}

// The collider of the other shape, carrying the shared fields over.
void ReplaceCollider(GameObject& object, int newShape) {
  Collider2D* old = object.collider;
  // This check also makes the casts below valid: past it the old collider has the other shape, so
  // a wanted box means the old one is a circle, and the reverse.
  if (!old || old->shapeType == newShape) return;
  // Goes ahead of the swap so that the physics world holds no contact made with the old collider.
  ForgetContacts(object);
  Collider2D* made = nullptr;
  // Each shape is stored in the component table under its own key, so a swap takes the old key out
  // and puts the new one in.
  const char* oldKey = old->IsBox() ? "BoxCollider2D" : "CircleCollider2D";
  const char* newKey = newShape == Collider2D::kBox ? "BoxCollider2D" : "CircleCollider2D";
  if (newShape == Collider2D::kBox) {
    auto* box = new BoxCollider2D();
    box->AssignBase(*old);
    const float r = static_cast<CircleCollider2D*>(old)->m_Radius;
    // The box encloses the circle: radius 1.5 gives 3 by 3.
    box->m_Size = Vec2(2.0f * r, 2.0f * r);
    made = box;
  } else {
    auto* circle = new CircleCollider2D();
    circle->AssignBase(*old);
    // Only the height counts: a box of 3 by 2 becomes a circle of radius 1. Turning it back gives
    // 2 by 2, so the width is lost on the round trip.
    circle->m_Radius = static_cast<BoxCollider2D*>(old)->m_Size.y * 0.5f;
    made = circle;
  }
  // The old collider goes only now, after its shared fields and its size have been read. Moving
  // this up would make the copies above read a removed object.
  FactoryInstance->RemoveComponent(&object, oldKey);
  object.components[newKey] = made;
  // The table entry alone is not enough: the rest of the inspector reads object.collider, so the
  // new collider is also cached into the object and told its owner before the bounds are brought
  // in line.
  made->CacheInto(object);
  made->SetOwnerObject(&object);
  object.SyncBounds();
}

void DrawCollider(GameObject& object, int selection) {
  if (!ImGui::CollapsingHeader("Collider 2D")) return;
  static const char* kShapes[] = {"Box", "Circle"};
  int shape = object.collider->IsCircle() ? 1 : 0;
  if (ImGui::Combo("Collider Type", &shape, kShapes, 2)) {
    ReplaceCollider(object, shape == 1 ? Collider2D::kCircle : Collider2D::kBox);
    PushUndoSnapshot();
  }
  // Taken after the combo on purpose, since ReplaceCollider may just have put a different collider
  // in place. A reference bound earlier would point at the old one.
  Collider2D& c = *object.collider;
  bool trigger = c.m_IsTrigger != 0;
  if (Rec(ImGui::Checkbox("Trigger", &trigger))) c.m_IsTrigger = trigger ? 1 : 0;
  Rec(ImGui::DragInt("Collision Layer", &object.m_Layer, 1.0f, 0, kLastLayer, "%d"));
  // Ctrl+Click input can pass the drag's limits, so the layer is clamped on each frame this
  // section is open.
  ClampLayer(object);
  Rec(ImGui::DragFloat2("Offset", &c.m_Offset.x, 0.1f));
  if (c.IsBox()) {
    Rec(ImGui::DragFloat2("Box Scale", &static_cast<BoxCollider2D&>(c).m_Size.x, 0.1f, 0.0f, 100.0f));
  } else {
    Rec(ImGui::DragFloat("Radius", &static_cast<CircleCollider2D&>(c).m_Radius, 0.1f, 0.0f, 100.0f, "%.3f"));
  }
  if (ImGui::Button("Remove Component##collider")) {
    ForgetContacts(object);
    // The key depends on the collider's shape and is chosen before the call runs. Afterwards c is
    // dead, and the return skips SyncBounds because the collider it would follow has been removed.
    FactoryInstance->RemoveComponentAt(static_cast<size_t>(selection), c.IsCircle() ? "CircleCollider2D" : "BoxCollider2D");
    PushUndoSnapshot();
    return;
  }
  // Runs on each frame the section is open, so edits to the offset, box size or radius reach the
  // bounds without a call at each field.
  object.SyncBounds();
}

void DrawAudioSource(GameObject& object, int selection) {
  if (!ImGui::CollapsingHeader("Audio Source")) return;
  AudioSource& a = *object.audioSource;
  static const char* kTypes[] = {"SFX", "BGM"};
  // Clamped because it indexes the two names below.
  int type = std::clamp(a.newClipType, 0, 1);
  if (ImGui::Combo("Sound Type", &type, kTypes, 2)) {
    a.SetSoundTypeByName(kTypes[type]);
    PushUndoSnapshot();
  }
  if (ImGui::Button("Add Sound")) {
    std::string chosen;
    if (BrowseForFile(SoundsFolder(), chosen)) a.AddClip(chosen);
    PushUndoSnapshot();
  }
  ImGui::Text("Object Sounds");
  ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, 5.0f);
  ImGui::BeginChild("Obj Sounds", ImVec2(0.0f, 120.0f), true);
  for (size_t t = 0; t < a.clips.size(); ++t) {
    AudioClip& clip = *a.clips[t];
    // The clips share labels such as "Remove" and "Loop". The index on the ID stack keeps them
    // apart, so that a click reaches the right clip.
    ImGui::PushID(static_cast<int>(t));
    const std::string label = std::to_string(t);
    // AllowItemOverlap lets the "Remove" button, drawn on the same row, take its click instead of
    // the header beneath it.
    const bool open = ImGui::CollapsingHeader(label.c_str(), ImGuiTreeNodeFlags_AllowItemOverlap);
    ImGui::SameLine();
    ImGui::Text("%s", clip.clipName.c_str());
    ImGui::SameLine();
    ImGui::Text("%s", clip.soundType == 0 ? "SFX" : clip.soundType == 1 ? "BGM" : "");
    ImGui::SameLine();
    if (ImGui::Button("Remove")) {
      // The later clips move down one place, so the loop stops here and the rest are drawn again
      // next frame. The PopID before the break matches the PushID above; without it ImGui's ID
      // stack would be unbalanced.
      a.clips.erase(a.clips.begin() + static_cast<std::ptrdiff_t>(t));
      PushUndoSnapshot();
      ImGui::PopID();
      break;
    }
    if (open) {
      Rec(ImGui::Checkbox("Play On Start", &clip.playOnStart));
      Rec(ImGui::Checkbox("Loop", &clip.loop));
      ImGui::SameLine();
      Rec(ImGui::Checkbox("Mute", &clip.mute));
      if (clip.mute) clip.volume = 0.0f;
      Rec(ImGui::SliderFloat("Volume", &clip.volume, 0.0f, 1.0f, "%.3f"));
    }
    ImGui::PopID();
  }
  ImGui::EndChild();
  ImGui::PopStyleVar();
  ImGui::Separator();
  if (ImGui::Button("Remove Component##audio")) {
    FactoryInstance->RemoveComponentAt(static_cast<size_t>(selection), "AudioSource");
    PushUndoSnapshot();
  }
}

// These strings are both the menu entries and the type names passed to AddGenerator.
// DrawGeneratorFields compares against the same spellings, so a new type needs an entry here and a
// branch there.
const char* const kGeneratorTypes[] = {"BoxPosGen",    "RoundPosGen",  "BasicColorGen", "BasicVelGen",
                                       "SphereVelGen", "BasicTimeGen", "BasicSizeGen"};
// The same arrangement for AddUpdater and DrawUpdaterFields. BasicColorUpdater and
// BasicTimeUpdater have no branch there, so their sections show just the remove button.
const char* const kUpdaterTypes[] = {"EulerUpdater",      "FloorUpdater",    "AttractorUpdater", "BasicColorUpdater",
                                     "PosColorUpdater",   "VelColorUpdater", "BasicTimeUpdater"};

// Steps of 0 leave out ImGui's plus and minus buttons.
bool Float(const char* label, float& v) { return ImGui::InputFloat(label, &v, 0.0f, 0.0f, "%f"); }
// Edits the first two components of the vector; z and w keep their values.
bool Float2(const char* label, glm::vec4& v) { return ImGui::InputFloat2(label, &v.x, "%f"); }
bool Float4(const char* label, glm::vec4& v) { return ImGui::InputFloat4(label, &v.x, "%f"); }

void DrawGeneratorFields(particles::ParticleGenerator& g) {
  using namespace particles::generators;
  // The concrete type is found by name: with the non-letters removed, a name such as "BoxPosGen2"
  // selects the BoxPosGen branch. The static_casts rely on this, so a generator's name must keep
  // the letters of its real type. An unknown name draws no fields.
  const std::string type = RemoveNonLetters(g.name);
  if (type == "BoxPosGen") {
    auto& x = static_cast<BoxPosGen&>(g);
    Rec(Float2("Pos. Offset", x.m_offset));
    Rec(Float2("Gen. Offset", x.m_maxStartPosOffset));
  } else if (type == "RoundPosGen") {
    auto& x = static_cast<RoundPosGen&>(g);
    Rec(Float2("Pos. Offset", x.m_offset));
    Rec(Float("Radius(X)", x.m_radX));
    Rec(Float("Radius(Y)", x.m_radY));
  } else if (type == "BasicColorGen") {
    auto& x = static_cast<BasicColorGen&>(g);
    Rec(Float4("Min Start Color", x.m_minStartCol));
    Float4("Max Start Color", x.m_maxStartCol);
    Float4("Min End Color", x.m_minEndCol);
    Rec(Float4("Max End Color", x.m_maxEndCol));
  } else if (type == "BasicVelGen") {
    auto& x = static_cast<BasicVelGen&>(g);
    Rec(Float2("Min Start Vel.", x.m_minStartVel));
    Rec(Float2("Max Start Vel.", x.m_maxStartVel));
  } else if (type == "SphereVelGen") {
    auto& x = static_cast<SphereVelGen&>(g);
    Rec(Float("Min Vel.", x.m_minVel));
    Rec(Float("Max Vel.", x.m_maxVel));
  } else if (type == "BasicTimeGen") {
    auto& x = static_cast<BasicTimeGen&>(g);
    Rec(Float("Min Lifetime", x.m_minTime));
    Rec(Float("Max Lifetime", x.m_maxTime));
  } else if (type == "BasicSizeGen") {
    auto& x = static_cast<BasicSizeGen&>(g);
    Rec(Float("Min Size", x.m_minSize));
    Rec(Float("Max Size", x.m_maxSize));
  }
}

void DrawUpdaterFields(particles::ParticleUpdater& u) {
  using namespace particles::updaters;
  // Works as in DrawGeneratorFields: the letters of the name pick the branch, and the cast depends
  // on the name matching the real type.
  const std::string type = RemoveNonLetters(u.name);
  if (type == "EulerUpdater") {
    Float4("GlobalAcc.", static_cast<EulerUpdater&>(u).m_globalAcceleration);
  } else if (type == "FloorUpdater") {
    auto& x = static_cast<FloorUpdater&>(u);
    Rec(Float("Floor Y", x.m_floorY));
    Rec(Float("Bounce Fac.", x.m_bounceFactor));
  } else if (type == "AttractorUpdater") {
    auto& x = static_cast<AttractorUpdater&>(u);
    for (size_t j = 0; j < x.m_attractors.size(); ++j) {
      const std::string label = "Attractor" + std::to_string(j);
      Rec(Float4(label.c_str(), x.m_attractors[j]));
      const std::string remove = "Remove Attractor" + std::to_string(j);
      if (ImGui::Button(remove.c_str())) {
        // Erasing shifts the later attractors down and renumbers their labels, so the loop ends
        // here and resumes with the new order next frame.
        x.m_attractors.erase(x.m_attractors.begin() + static_cast<std::ptrdiff_t>(j));
        PushUndoSnapshot();
        break;
      }
    }
    if (ImGui::Button("Add Attractor Vec...")) {
      // The new attractor starts with all its components at 0 and gets its values through the
      // fields above on later frames.
      x.m_attractors.emplace_back(0.0f);
      PushUndoSnapshot();
    }
  } else if (type == "PosColorUpdater") {
    auto& x = static_cast<PosColorUpdater&>(u);
    Float4("Min Pos.", x.m_minPos);
    Rec(Float4("Max Pos.", x.m_maxPos));
  } else if (type == "VelColorUpdater") {
    auto& x = static_cast<VelColorUpdater&>(u);
    Float4("Min Vel.", x.m_minVel);
    Rec(Float4("Max Vel.", x.m_maxVel));
  }
}

void DrawParticleSystem(GameObject& object, int selection) {
  ParticleSystem& ps = *object.particleSystem;
  // Set before the header is tested, so the owner is refreshed on each drawn frame even while the
  // section is collapsed.
  ps.SetOwnerObject(&object);
  if (!ImGui::CollapsingHeader("Particle System")) return;
  ShowText("Sprite##ps", ps.texture, 260);
  ImGui::SameLine();
  if (ImGui::Button("Browse##ps")) {
    std::string chosen;
    if (BrowseForFile(SpritesFolder(), chosen)) {
      ps.texture = chosen;
      ps.SetTexture(chosen);
    }
    PushUndoSnapshot();
  }
  Rec(ImGui::Checkbox("Active", &ps.m_active));
  // InputInt works on an int, while the stored count has 64 bits. Capping the shown value at 2^30,
  // which is 1073741824, keeps the cast in range; the stored count changes only when the field is
  // edited.
  int count = static_cast<int>(std::min<uint64_t>(ps.maxParticles, 1u << 30));
  // An entry of 0 or less is ignored, and the field shows the stored count again on the next
  // frame.
  if (ImGui::InputInt("Max Particles", &count, 1, 100) && count >= 1) {
    ps.SetMaxParticles(static_cast<uint64_t>(count));
    PushUndoSnapshot();
  }
  Rec(ImGui::InputFloat("Particle Scale", &ps.m_scale, 0.0f, 0.0f, "%f"));
  ImGui::Separator();
  ImGui::Text("Emitters : ");
  ImGui::Separator();
  if (ps.particleSystem) {
    auto& emitters = ps.particleSystem->emitters;
    for (size_t i = 0; i < emitters.size(); ++i) {
      // A shared_ptr copy, not a reference into the vector: RemoveEmitter below is handed this
      // emitter's own name, so the emitter has to outlive its removal from the list.
      std::shared_ptr<particles::ParticleEmitter> emitter = emitters[i];
      if (!emitter) continue;
      ImGui::PushID(static_cast<int>(i));
      if (ImGui::CollapsingHeader(emitter->name.c_str())) {
        Rec(ImGui::InputFloat("Emit Rate (/s)", &emitter->m_emitRate, 0.0f, 0.0f, "%f"));
        Rec(ImGui::Checkbox((emitter->name + " Active").c_str(), &emitter->m_emit_active));
        ImGui::Separator();
        ImGui::Text("Generators : ");
        ImGui::Separator();
        for (size_t k = 0; k < emitter->generators.size(); ++k) {
          // Copied for the same reason as the emitter: the name passed to RemoveGenerator belongs
          // to the object being removed.
          std::shared_ptr<particles::ParticleGenerator> g = emitter->generators[k];
          if (!g) continue;
          ImGui::PushID(static_cast<int>(k));
          // Remembers the removal so that PopID runs on both paths before the loop is left. Going
          // on would index a list that has just changed.
          bool removed = false;
          if (ImGui::CollapsingHeader(g->name.c_str())) {
            DrawGeneratorFields(*g);
            if (ImGui::Button(("Remove " + g->name).c_str())) {
              ps.RemoveGenerator(emitter->name, g->name);
              PushUndoSnapshot();
              removed = true;
            }
          }
          ImGui::PopID();
          if (removed) break;
        }
        // The number gives each emitter a popup of its own. OpenPopup and BeginPopup have to be
        // called at the same level of the ID stack, here inside the emitter's PushID.
        const std::string list = "Generator List (" + std::to_string(i) + ")";
        if (ImGui::Button(("Add Generator... (" + std::to_string(i) + ")").c_str())) ImGui::OpenPopup(list.c_str());
        if (ImGui::BeginPopup(list.c_str())) {
          ImGui::Text("Generators");
          ImGui::Separator();
          for (const char* type : kGeneratorTypes) {
            if (ImGui::Selectable(type)) {
              // Adding here is fine for the loop over the generators, which has already ended,
              // even if the list grows.
              ps.AddGenerator(emitter->name, type);
              PushUndoSnapshot();
            }
          }
          ImGui::EndPopup();
        }
        if (ImGui::Button(("Remove " + emitter->name).c_str())) {
          ps.RemoveEmitter(emitter->name);
          PushUndoSnapshot();
          // This break bypasses the PopID at the end of the loop body, so the ID is popped here.
          ImGui::PopID();
          break;
        }
      }
      ImGui::PopID();
    }
  }
  ImGui::Separator();
  if (ImGui::Button("Add Emitter...")) {
    ps.AddEmitter();
    PushUndoSnapshot();
  }
  ImGui::Separator();
  ImGui::Text("Updaters : ");
  ImGui::Separator();
  if (ps.particleSystem) {
    auto& updaters = ps.particleSystem->updaters;
    for (size_t i = 0; i < updaters.size(); ++i) {
      std::shared_ptr<particles::ParticleUpdater> u = updaters[i];
      if (!u) continue;
      // Emitters and updaters are drawn at the same ID level. The offset gives updater 0 the ID
      // 1000 where emitter 0 has 0, so equal labels in the two lists do not clash.
      ImGui::PushID(static_cast<int>(i) + 1000);
      bool removed = false;
      if (ImGui::CollapsingHeader(u->name.c_str())) {
        DrawUpdaterFields(*u);
        if (ImGui::Button(("Remove " + u->name).c_str())) {
          ps.RemoveUpdater(u->name);
          PushUndoSnapshot();
          removed = true;
        }
      }
      ImGui::PopID();
      if (removed) break;
    }
  }
  ImGui::Separator();
  if (ImGui::Button("Add Updater...")) ImGui::OpenPopup("Updater List");
  if (ImGui::BeginPopup("Updater List")) {
    ImGui::Text("Updaters");
    ImGui::Separator();
    for (const char* type : kUpdaterTypes) {
      if (ImGui::Selectable(type)) {
        ps.AddUpdater(type);
        PushUndoSnapshot();
      }
    }
    ImGui::EndPopup();
  }
  if (ImGui::Button("Remove Component##particles")) {
    FactoryInstance->RemoveComponentAt(static_cast<size_t>(selection), "ParticleSystem");
    PushUndoSnapshot();
  }
}

void DrawSpriteText(GameObject& object, int selection) {
  if (!ImGui::CollapsingHeader("SpriteText")) return;
  SpriteText& s = *object.spriteText;
  Rec(ImGui::Checkbox("SpriteText Active", &s.active));
  Rec(ImGui::Checkbox("Timed Text", &s.timed));
  if (ImGui::Button("Reset Text")) {
    // This button and the next only raise a request flag on the component; the text itself is not
    // touched here.
    s.reloadRequested = true;
    PushUndoSnapshot();
  }
  if (ImGui::Button("Advance Text")) {
    s.advanceRequested = true;
    PushUndoSnapshot();
  }
  ImGui::InputFloat4("Font color", s.color);
  Rec(InputString("Dialogue File", s.dialoguePath, 512));
  Rec(InputString("Timings File", s.timingsPath, 512));
  Rec(ImGui::InputFloat("Constant Time", &s.defaultPageDuration));
  Rec(ImGui::InputFloat("Speed (Char/s)", &s.revealSpeed));
  ImGui::Separator();
  if (ImGui::Button("Remove Component##text")) {
    FactoryInstance->RemoveComponentAt(static_cast<size_t>(selection), "SpriteText");
    PushUndoSnapshot();
  }
}

void DrawAnimator(GameObject& object, int selection) {
  if (!ImGui::CollapsingHeader("Animator")) return;
  Animator& a = *object.animator;
  // The popup opened here is drawn by DrawInspectorWindow, after all the sections. Both calls must
  // sit at the window's own ID level, so this button cannot move into the child region below.
  if (ImGui::Button("Add Existing Animation...")) ImGui::OpenPopup("Animation List");
  ImGui::Text("Object Animations");
  ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, 5.0f);
  ImGui::BeginChild("Obj Animations", ImVec2(0.0f, 60.0f), true);
  ImGui::Columns(2, "animations", false);
  const float width = ImGui::GetContentRegionAvail().x;
  ImGui::SetColumnWidth(0, width * 0.6f);
  ImGui::SetColumnWidth(1, width * 0.4f);
  int i = 0;
  for (auto it = a.animations.begin(); it != a.animations.end(); ++it, ++i) {
    ImGui::Text("%s", it->first.c_str());
    ImGui::NextColumn();
    ImGui::PushID(i);
    if (ImGui::Button("Edit")) {
      // Nothing is edited in place: these fields pass the animation's name and its owner to the
      // animation editor and open it. The owner is kept as an ObjectHandle, not as a bare pointer.
      Editor.animIsNew = false;
      Editor.animName = it->first;
      Editor.animKey = it->first;
      Editor.animOwner = ObjectHandle(&object);
      Editor.animatorEditOpen = true;
    }
    ImGui::SameLine();
    // The click is stored first so that the ID is popped and the column advanced before the entry
    // goes.
    const bool removed = ImGui::Button("Remove");
    ImGui::PopID();
    ImGui::NextColumn();
    if (removed) {
      // The erase invalidates the iterator, so the loop must end before its ++it.
      a.animations.erase(it);
      PushUndoSnapshot();
      break;
    }
  }
  ImGui::Columns(1);
  ImGui::EndChild();
  ImGui::PopStyleVar();
  ImGui::Separator();
  if (ImGui::Button("Remove Component##animator")) {
    FactoryInstance->RemoveComponentAt(static_cast<size_t>(selection), "Animator");
    PushUndoSnapshot();
  }
}

// Looks for this very receiver, by pointer, in the list kept under its message name. A second
// receiver with equal names does not count, and a message name without a list gives false.
bool Registered(const EventReceiver* receiver) {
  const auto& all = EventManager::Instance().receivers;
  auto it = all.find(receiver->msgName);
  return it != all.end() && std::find(it->second.begin(), it->second.end(), receiver) != it->second.end();
}

void DrawEventHandler(GameObject& object, int selection) {
  if (!ImGui::CollapsingHeader("Event Handler")) return;
  EventHandler& h = *object.eventHandler;
  if (ImGui::Button("Add Sender...")) {
    Editor.eventAddSender = true;
    // A new, empty sender is prepared for the event editor to fill. The object's own sender list
    // is not changed by this button.
    Editor.eventSender = std::make_unique<EventSender>();
    Editor.eventEditorOpen = true;
  }
  ImGui::SameLine();
  if (ImGui::Button("Add Receiver...")) {
    Editor.eventAddSender = false;
    Editor.eventEditorOpen = true;
  }
  ImGui::Separator();
  ImGui::Text("Sender List");
  ImGui::BeginChild("Sender List", ImVec2(0.0f, 60.0f), true);
  for (size_t i = 0; i < h.senders.size(); ++i) {
    EventSender* sender = h.senders[i];
    if (!sender) continue;
    ImGui::PushID(static_cast<int>(i));
    Message* m = sender->message;
    const char* type = dynamic_cast<StringMessage*>(m) ? "String Msg" : dynamic_cast<ValueMessage*>(m) ? "Value Msg"
                                                                                                      : "Key Msg";
    // A sender without a message is titled with its own msgName and shows no fields when opened.
    // ImGui hides what follows "##" but still uses it for the ID.
    const std::string title = (m ? m->name : sender->msgName) + "##sender";
    const bool open = ImGui::CollapsingHeader(title.c_str(), ImGuiTreeNodeFlags_AllowItemOverlap);
    ImGui::SameLine();
    ImGui::Bullet();
    ImGui::Text("%s", type);
    ImGui::SameLine();
    if (ImGui::Button("Send Event")) sender->Send();
    if (open && m) {
      ImGui::Columns(2, "fields", false);
      if (auto* s = dynamic_cast<StringMessage*>(m)) {
        for (auto& [key, value] : s->fields) {
          ImGui::Text("%s", key.c_str());
          ImGui::NextColumn();
          ImGui::Text("%s", value.c_str());
          ImGui::NextColumn();
        }
      } else if (auto* v = dynamic_cast<ValueMessage*>(m)) {
        for (auto& [key, value] : v->fields) {
          ImGui::Text("%s", key.c_str());
          ImGui::NextColumn();
          // Every drag in the list is labelled "##value", so the key on the ID stack is what tells
          // them apart. String fields are only shown; value and key fields are edited straight in
          // the message.
          ImGui::PushID(key.c_str());
          ImGui::DragFloat("##value", &value, 1.0f, 0.0f, 0.0f, "%.3f");
          ImGui::PopID();
          ImGui::NextColumn();
        }
      } else if (auto* k = dynamic_cast<KeyMessage*>(m)) {
        for (auto& [key, value] : k->fields) {
          ImGui::Text("%s", key.c_str());
          ImGui::NextColumn();
          ImGui::PushID(key.c_str());
          ImGui::DragInt("##value", &value, 1.0f);
          ImGui::PopID();
          ImGui::NextColumn();
        }
      }
      ImGui::Columns(1);
    }
    ImGui::PopID();
  }
  ImGui::EndChild();
  ImGui::Text("Receiver List");
  ImGui::BeginChild("Receiver List", ImVec2(0.0f, 60.0f), true);
  ImGui::Columns(3, "receivers", false);
  for (size_t i = 0; i < h.receivers.size(); ++i) {
    EventReceiver* receiver = h.receivers[i];
    if (!receiver) continue;
    ImGui::PushID(static_cast<int>(i));
    ImGui::Text("%s", receiver->msgName.c_str());
    ImGui::NextColumn();
    ImGui::Text("%s", receiver->fnName.c_str());
    ImGui::NextColumn();
    // Receiving means registered with the event manager.
    bool receiving = Registered(receiver);
    // The box holds no state of its own: it is worked out from the event manager on each frame,
    // and a click registers or unregisters the receiver. The receiver stays in the object's list
    // either way.
    if (ImGui::Checkbox("Is Recieving", &receiving)) {
      if (receiving) {
        EventManager::RegisterReceiver(receiver->msgName, receiver);
      } else {
        EventManager::UnregisterReceiver(receiver);
      }
    }
    ImGui::NextColumn();
    ImGui::PopID();
  }
  ImGui::Columns(1);
  ImGui::EndChild();
  ImGui::Separator();
  if (ImGui::Button("Remove Component##events")) {
    FactoryInstance->RemoveComponentAt(static_cast<size_t>(selection), "EventHandler");
    PushUndoSnapshot();
  }
}

// A behaviour going away stops receiving first, so no event reaches it.
void UnbindReceivers(GameObject& object, const MonoBehaviour* behaviour) {
  if (!object.eventHandler) return;
  for (EventReceiver* receiver : object.eventHandler->receivers) {
    // Receivers are matched by the behaviour they point at, not by name. They remain in the
    // handler's list with a null target, so no pointer to the removed behaviour is left behind.
    if (receiver && receiver->target == behaviour) {
      EventManager::UnregisterReceiver(receiver);
      receiver->target = nullptr;
    }
  }
}

void DrawBehaviours(GameObject& object, int selection) {
  for (auto it = object.behaviours.begin(); it != object.behaviours.end(); ++it) {
    MonoBehaviour* behaviour = it->second;
    if (!behaviour) continue;
    // A copy, because the removal below may destroy the map entry that holds the key.
    const std::string name = it->first;
    ImGui::PushID(name.c_str());
    if (ImGui::CollapsingHeader(name.c_str())) {
      for (auto& [parameter, value] : behaviour->floatParameters) {
        Rec(ImGui::DragFloat(parameter.c_str(), &value, 0.1f, 0.0f, 0.0f, "%.3f"));
      }
      if (ImGui::Button("Remove Behaviour")) {
        // Has to come before the removal, as it compares the receivers' targets with this
        // behaviour's address.
        UnbindReceivers(object, behaviour);
        FactoryInstance->RemoveBehaviourFromObject(static_cast<size_t>(selection), name);
        PushUndoSnapshot();
        ImGui::PopID();
        // The removal may have invalidated the iterator, so the loop does not step on from it.
        break;
      }
    }
    ImGui::PopID();
  }
}

void DrawFooter(GameObject& object, int selection) {
  ImGui::Separator();
  if (ImGui::Button("Add Component...")) ImGui::OpenPopup("Component List");
  if (ImGui::BeginPopup("Component List")) {
    ImGui::Text("Components");
    ImGui::Separator();
    for (const std::string& header : FactoryInstance->GetComponentTypeNames()) {
      if (!ImGui::Selectable(header.c_str())) continue;
      FactoryInstance->AddComponentToObject(static_cast<size_t>(selection), header);
      // The names in this list end in a colon, and the comparison includes it. These two
      // components need further set-up after being added: the particle system is rebuilt, the text
      // loads its font, and both are given their owner. The pointer is tested in case the add
      // produced nothing.
      if (header == "ParticleSystem:" && object.particleSystem) {
        object.particleSystem->Rebuild();
        object.particleSystem->SetOwnerObject(&object);
      } else if (header == "SpriteText:" && object.spriteText) {
        object.spriteText->LoadFont();
        object.spriteText->SetOwnerObject(&object);
      }
      // Taken last, so the snapshot holds the component with its set-up done.
      PushUndoSnapshot();
    }
    ImGui::EndPopup();
  }
  ImGui::SameLine();
  if (ImGui::Button("Add Behaviour...")) ImGui::OpenPopup("Behaviour List");
  if (ImGui::BeginPopup("Behaviour List")) {
    ImGui::Text("Behaviours");
    ImGui::Separator();
    for (const std::string& name : FactoryInstance->GetBehaviourNames()) {
      if (ImGui::Selectable(name.c_str())) {
        FactoryInstance->AddBehaviourToObject(static_cast<size_t>(selection), name);
        PushUndoSnapshot();
      }
    }
    ImGui::EndPopup();
  }
}

}  // namespace

// Draws the whole window for one object, given by its index in liveObjects. The sections edit the
// object directly, and the same index is passed on to the factory calls that add or remove parts.
void DrawInspectorWindow(int selection) {
  if (!EditorUiVisible) return;
  const float W = static_cast<float>(WindowConfig.clientWidth), H = static_cast<float>(WindowConfig.clientHeight);
  // The hotbar is drawn after the inspector: before its first placement its
  // width is the one it is about to take.
  const float P = PrefabHotbar.place ? W * 75.0f / 100.0f : PrefabHotbar.size[0];
  // The window fills what lies right of P and below the top 50 pixels. With a client width of 1280
  // and the hotbar not yet placed, P is 960 and the inspector is 320 wide.
  ImGui::SetNextWindowPos(ImVec2(P, 50.0f));
  ImGui::SetNextWindowSize(ImVec2(W - P, H - 50.0f));
  // The window's close button clears EditorUiVisible, the flag tested at the top, so the next call
  // returns at once.
  const bool shown = ImGui::Begin("Inspector", &EditorUiVisible,
                                  ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse);
  // A negative index or one past the end, such as 3 with three live objects, draws an empty
  // window. End is still called, since ImGui wants it after every Begin, even one that returned
  // false.
  if (!shown || !FactoryInstance || selection < 0 ||
      selection >= static_cast<int>(FactoryInstance->liveObjects.size())) {
    ImGui::End();
    return;
  }
  GameObject& object = *FactoryInstance->liveObjects[static_cast<size_t>(selection)];
  InputString("Name", object.gameObjectName, 512);
  ImGui::Columns(2, "header", true);
  ImGui::SetColumnOffset(1, ImGui::GetContentRegionAvail().x / 2.0f);
  ImGui::PushItemWidth(ImGui::GetColumnWidth() * 0.6f);  // room for the labels in half the width
  InputString("Tag", object.m_TagString, 512);
  ImGui::PopItemWidth();
  ImGui::NextColumn();
  ImGui::PushItemWidth(ImGui::GetColumnWidth() * 0.6f);
  const bool layerChanged = ImGui::InputInt("Layer", &object.m_Layer, 1, 100);
  ImGui::PopItemWidth();
  // Handled after PopItemWidth so that the width stack is balanced first. The clamp precedes the
  // snapshot: a typed 40 is recorded as 31.
  if (layerChanged) {
    ClampLayer(object);
    PushUndoSnapshot();
  }
  ImGui::Columns(1);
  ImGui::Separator();

  // Each section reads the object's pointers afresh: the one before may have
  // removed or replaced a component.
  if (object.transform) DrawTransform(object);
  if (object.spriteRenderer) DrawSpriteRenderer(object, selection);
  if (object.rigidBody) DrawRigidBody(object, selection);
  if (object.collider) DrawCollider(object, selection);
  if (object.audioSource) DrawAudioSource(object, selection);
  if (object.particleSystem) DrawParticleSystem(object, selection);
  if (object.spriteText) DrawSpriteText(object, selection);
  if (object.animator) DrawAnimator(object, selection);
  if (object.eventHandler) DrawEventHandler(object, selection);
  DrawBehaviours(object, selection);
  // Drawn outside the Animator section, so the list stays up even if that section is collapsed.
  // The section may also have removed the animator this frame, which is why the pointer is tested
  // again before the animation is added.
  if (ImGui::BeginPopup("Animation List")) {
    ImGui::Text("Animations");
    ImGui::Separator();
    for (const auto& entry : FactoryInstance->animations) {
      if (ImGui::Selectable(entry.first.c_str()) && object.animator) object.animator->AddAnimation(entry.first);
    }
    ImGui::EndPopup();
  }
  DrawFooter(object, selection);
  ImGui::End();
}

}  // namespace editor
