/*
 * Builds, copies, reads and writes the data of one scene object. Reading goes one key at a time:
 * Deserialize looks the key up in a static table of setters, and the section callbacks for
 * component blocks sit in a second, process-wide table. Copying has two levels: the copy
 * constructor shares the component and behaviour pointers, and Instantiate starts from such a copy
 * and swaps them for clones. The cached pointers must be rebuilt whenever the components map is,
 * because they point into it.
 */
#include "core/game_object.h"


#include "core/mono_behaviour.h"
#include "core/read_context.h"
#include "core/tokeniser.h"
#include "core/transform.h"
#include "core/text_out.h"
#include "core/key_lookup.h"

namespace {
// Counting starts at 1 because an ObjectHandle holding 0 is the empty one.
uint64_t NextUid() {
  static uint64_t next = 1;
  return next++;
}

using Setter = void (*)(GameObject&, std::string_view);

// The setters capture nothing, so each lambda converts to a plain function pointer. The key
// strings must match those in Write, or a saved field is not read back.
const KeyLookup<Setter>& KeyTable() {
  static const KeyLookup<Setter> table = {
      {"m_ObjectHideFlags", [](GameObject& o, std::string_view l) {
         ParseIntField(ValueView(l), o.m_ObjectHideFlags, "m_ObjectHideFlags");
       }},
      {"m_Layer", [](GameObject& o, std::string_view l) { ParseIntField(ValueView(l), o.m_Layer, "m_Layer"); }},
      {"m_Name", [](GameObject& o, std::string_view l) { o.m_Name = ValueView(l); }},
      {"m_TagString", [](GameObject& o, std::string_view l) { o.m_TagString = ValueView(l); }},
      {"m_IsActive", [](GameObject& o, std::string_view l) {
         ParseIntField(ValueView(l), o.m_IsActive, "m_IsActive");
       }},
      {"gameObjectName", [](GameObject& o, std::string_view l) { o.gameObjectName = ValueView(l); }},
  };
  return table;
}

std::map<std::string, GameObject::SectionCallback, std::less<>>& Sections() {
  static std::map<std::string, GameObject::SectionCallback, std::less<>> sections;
  return sections;
}
}  // namespace

GameObject::GameObject() : uid_(NextUid()) {}

// The list is written out by hand: a new field must be added here, or copies silently get its
// default. sweepMark is left out, so a copy made during a sweep starts unmarked.
GameObject::GameObject(const GameObject& other)
    : Component(other),
      body(other.body),
      keepAcrossScenes(other.keepAcrossScenes),
      objectNumber(other.objectNumber),
      m_ObjectHideFlags(other.m_ObjectHideFlags),
      m_Layer(other.m_Layer),
      m_Name(other.m_Name),
      gameObjectName(other.gameObjectName),
      m_TagString(other.m_TagString),
      m_IsActive(other.m_IsActive),
      enabled(other.enabled),
      spriteRenderer(other.spriteRenderer),
      collider(other.collider),
      transform(other.transform),
      rigidBody(other.rigidBody),
      audioSource(other.audioSource),
      particleSystem(other.particleSystem),
      spriteText(other.spriteText),
      eventHandler(other.eventHandler),
      animator(other.animator),
      components(other.components),
      behaviours(other.behaviours),
      uid_(NextUid()) {
  // The edges in that list belong to the source's contacts; keeping the head would make two bodies
  // claim them.
  body.contactList = nullptr;
}

GameObject::~GameObject() = default;

void GameObject::Serialize(std::ostream& out) const { WriteThrough(*this, out); }

void GameObject::Write(TextOut& out) const {
  out << "m_ObjectHideFlags: " << m_ObjectHideFlags << "\n";
  out << "m_Layer: " << m_Layer << "\n";
  out.ValueLine("m_Name", m_Name);
  out.ValueLine("gameObjectName", gameObjectName);
  out.ValueLine("m_TagString", m_TagString);
  out << "m_IsActive: " << m_IsActive << "\n";
}

void GameObject::Deserialize(std::string_view key, std::string_view line) {
  auto it = KeyTable().find(key);
  // A key that is not in the table is skipped without a report.
  if (it != KeyTable().end()) it->second(*this, line);
}

void GameObject::ClearCachedPointers() {
  spriteRenderer = nullptr;
  collider = nullptr;
  transform = nullptr;
  rigidBody = nullptr;
  audioSource = nullptr;
  particleSystem = nullptr;
  spriteText = nullptr;
  eventHandler = nullptr;
  animator = nullptr;
}

void GameObject::CacheComponent(Component* component) {
  if (component) component->CacheInto(*this);
}

GameObject* GameObject::Instantiate() const {
  GameObject* copy = Clone();
  // Clone gives the copy its own uid but shared pointers. Clearing its map only forgets them; the
  // components still belong to the source.
  copy->components.clear();
  copy->ClearCachedPointers();
  for (const auto& [key, component] : components) {
    Component* clone = component->Clone();
    copy->components[key] = clone;
    copy->CacheComponent(clone);
  }
  copy->behaviours.clear();
  for (const auto& [key, behaviour] : behaviours) {
    MonoBehaviour* clone = behaviour->Clone();
    // The clone takes over the source's flag, so it is reset to make the new behaviour go through
    // its own start.
    clone->started = false;
    clone->owner = copy;
    clone->floatParameters = behaviour->floatParameters;
    copy->behaviours[key] = clone;
  }
  // Owners are set once both maps are filled, so a component that looks at its new owner sees the
  // complete object.
  for (const auto& entry : copy->components) entry.second->SetOwnerObject(copy);
  copy->SyncBounds();
  return copy;
}

void GameObject::SyncBounds() {
  // Only the cached sprite and collider keep bounds; each updates its own.
  if (!transform) return;
  for (const auto& entry : components) {
    Component* c = entry.second;
    // A component that is in the map but not the one cached for its kind is passed over.
    if (c->CachedIn(*this) == c) c->SyncBounds(*this);
  }
}

const std::map<std::string, GameObject::SectionCallback, std::less<>>& GameObject::SectionTable() {
  return Sections();
}

void GameObject::RegisterSection(const std::string& header, SectionCallback callback) {
  // Registering a header again replaces its earlier callback.
  Sections()[header] = std::move(callback);
}

void GameObject::ClearSections() { Sections().clear(); }
