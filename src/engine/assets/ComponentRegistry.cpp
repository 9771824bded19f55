/*
 * Keeps the factories that build components by type name, and finds the nodes that a Binder
 * attaches to fields. Node settles which name to look for and where, FindNode walks that subtree,
 * and Fail records the reason when nothing matches.
 */
#include "engine/assets/ComponentRegistry.h"

#include <map>

namespace eng {

namespace {
// A local static, so the map exists even when Register runs from another file's static
// initializer.
std::map<std::string, ComponentFactory>& Map() {
  static std::map<std::string, ComponentFactory> m;
  return m;
}
}  // namespace

void ComponentRegistry::Register(const std::string& type, ComponentFactory f) { Map()[type] = std::move(f); }

// The pointer survives later registrations because map entries don't move; registering the same
// type again replaces the factory behind it.
const ComponentFactory* ComponentRegistry::Find(const std::string& type) {
  auto it = Map().find(type);
  return it == Map().end() ? nullptr : &it->second;
}

namespace {
ComponentFactory& Unknown() {
  static ComponentFactory f;
  return f;
}
}  // namespace

void ComponentRegistry::SetUnknownTypeFactory(ComponentFactory f) { Unknown() = std::move(f); }
// An empty std::function means unset, so setting nullptr turns the fallback off again.
const ComponentFactory* ComponentRegistry::UnknownTypeFactory() { return Unknown() ? &Unknown() : nullptr; }

std::vector<std::string> ComponentRegistry::Types() {
  std::vector<std::string> out;
  for (auto& [k, v] : Map()) out.push_back(k);
  return out;
}

// A parent is tested before its children, so with duplicate names the first in that order wins.
SceneObject* Binder::FindNode(SceneObject* scope, std::string_view name) {
  if (!scope) return nullptr;
  if (scope->Name() == name) return scope;
  for (SceneObject* c : scope->Children()) {
    if (auto* f = FindNode(c, name)) return f;
  }
  return nullptr;
}

SceneObject* Binder::Node(const std::string& fieldName, SceneObject* scope, const nlohmann::json& data) {
  std::string nodeName = fieldName;
  if (data.is_object()) {
    if (auto f = data.find("fields"); f != data.end() && f->is_object()) {
      // With {"fields": {"a_btn": "Ok"}} the field a_btn looks for node "Ok"; an entry that isn't
      // text leaves the field's own name in use.
      if (auto n = f->find(fieldName); n != f->end() && n->is_string()) nodeName = n->get<std::string>();
    }
  }
  SceneObject* node = FindNode(scope ? scope : root_, nodeName);
  if (!node) Fail(fieldName, "no node named \"" + nodeName + "\"");
  return node;
}

bool Binder::BindObject(Ref<SceneObject>& field, const std::string& fieldName, SceneObject* scope,
                        const nlohmann::json& data) {
  SceneObject* node = Node(fieldName, scope, data);
  if (!node) return false;
  field = Ref<SceneObject>(node);
  return true;
}

bool Binder::Fail(const std::string& field, const std::string& what) {
  if (error_.empty()) error_ = "template \"" + address_ + "\", field \"" + field + "\": " + what;
  return false;
}

}  // namespace eng
