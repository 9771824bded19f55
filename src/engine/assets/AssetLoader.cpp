/*
 * Turns template files into live scene objects. LoadTemplate and Instantiate only queue a request;
 * Poll serves the queue through LoadTemplateNow, which caches parsed templates by address, and
 * InstantiateNow. Build does the real work in two passes: BuildNode creates objects and components
 * recursively, then the binding callbacks gathered on the way run against the finished tree. A
 * failure in either pass destroys the whole tree, so callers get a complete object or null. The
 * cache, the queue and the last error are shared by all calls without a lock, so they must be used
 * from one thread.
 */
#include "engine/assets/AssetLoader.h"

#include <deque>
#include <map>

#include "engine/assets/JsonRead.h"
#include "engine/core/Log.h"
#include "engine/render/RectTransform.h"

namespace eng {

namespace {

struct Request {
  std::string address;
  bool instantiate = false;
  // Kept apart from the reference because a null parent may have been asked for, while a parent
  // that has died since also reads as null. Poll drops only the second case.
  bool hasParent = false;
  Ref<SceneObject> parent;
  AssetLoader::ObjectCallback onObject;
  AssetLoader::TemplateCallback onTemplate;
};

// This and the two holders below are created on first use, so they also work when called during
// static initialisation elsewhere.
std::map<std::string, TemplatePtr>& Cache() {
  static std::map<std::string, TemplatePtr> c;
  return c;
}
std::deque<Request>& Queue() {
  static std::deque<Request> q;
  return q;
}
std::string& LastErrorRef() {
  static std::string e;
  return e;
}

struct AnchorPreset {
  const char* name;
  Point2 min, max;
};
constexpr AnchorPreset kPresets[] = {
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}}, {"top", {0.5f, 1}, {0.5f, 1}},
    {"bottom", {0.5f, 0}, {0.5f, 0}},       {"left", {0, 0.5f}, {0, 0.5f}},
    {"right", {1, 0.5f}, {1, 0.5f}},        {"top-left", {0, 1}, {0, 1}},
    {"top-right", {1, 1}, {1, 1}},          {"bottom-left", {0, 0}, {0, 0}},
    {"bottom-right", {1, 0}, {1, 0}},       {"stretch", {0, 0}, {1, 1}},
    {"stretch-h", {0, 0.5f}, {1, 0.5f}},    {"stretch-v", {0.5f, 0}, {0.5f, 1}},
    {"stretch-top", {0, 1}, {1, 1}},        {"stretch-bottom", {0, 0}, {1, 0}},
    {"stretch-left", {0, 0}, {0, 1}},       {"stretch-right", {1, 0}, {1, 1}},
};

// A named anchor is applied first, and anchorMin or anchorMax given beside it override its
// corners. Returns false with a reason in why only for an unknown anchor name.
bool ApplyRect(RectTransform& rt, Transform& t, const nlohmann::json& r, std::string* why) {
  using namespace json_read;
  if (auto a = r.find("anchor"); a != r.end()) {
    bool found = false;
    for (const auto& p : kPresets) {
      if (a->is_string() && a->get<std::string>() == p.name) {
        rt.rectShape.anchorMin = p.min;
        rt.rectShape.anchorMax = p.max;
        found = true;
      }
    }
    if (!found) {
      *why = "unknown anchor " + a->dump();
      return false;
    }
  }
  rt.rectShape.anchorMin = Vec2(r, "anchorMin", rt.rectShape.anchorMin);
  rt.rectShape.anchorMax = Vec2(r, "anchorMax", rt.rectShape.anchorMax);
  rt.rectShape.pivot = Vec2(r, "pivot", rt.rectShape.pivot);
  rt.rectShape.anchoredPosition = Vec2(r, "pos", rt.rectShape.anchoredPosition);
  bool stretchX = rt.rectShape.anchorMin.x != rt.rectShape.anchorMax.x,
       stretchY = rt.rectShape.anchorMin.y != rt.rectShape.anchorMax.y;
  // On a stretched axis sizeDelta is added to the span between the anchors, so 0 fills it;
  // otherwise it is the size itself. "stretch-top" without a size gives {0, 100}: full width, 100
  // high.
  Point2 defSize{stretchX ? 0.f : 100.f, stretchY ? 0.f : 100.f};
  rt.rectShape.sizeDelta = Vec2(r, "size", r.contains("size") ? rt.rectShape.sizeDelta : defSize);
  if (!r.contains("size")) rt.rectShape.sizeDelta = defSize;
  Point2 s = Vec2(r, "scale", {1, 1});
  t.localScale = {s.x, s.y, 1};
  if (auto rot = r.find("rotation"); rot != r.end()) {
    // A single number turns around z, in the plane of the UI; an array of three sets all axes.
    // Other shapes are ignored.
    if (rot->is_number()) {
      t.localEulerAngles = {0, 0, rot->get<float>()};
    } else if (rot->is_array() && rot->size() == 3) {
      t.localEulerAngles = {(*rot)[0].get<float>(), (*rot)[1].get<float>(), (*rot)[2].get<float>()};
    }
  }
  return true;
}

void ApplyTransform(Transform& t, const nlohmann::json& j) {
  // Each component is taken on its own, so [5] changes x and keeps the current y and z, and an
  // entry that is not a number is passed over.
  auto vec3 = [&](const char* key, Vec3 def) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return def;
    Vec3 v = def;
    if (it->size() > 0 && (*it)[0].is_number()) v.x = (*it)[0].get<float>();
    if (it->size() > 1 && (*it)[1].is_number()) v.y = (*it)[1].get<float>();
    if (it->size() > 2 && (*it)[2].is_number()) v.z = (*it)[2].get<float>();
    return v;
  };
  t.localPosition = vec3("position", t.localPosition);
  t.localEulerAngles = vec3("rotation", t.localEulerAngles);
  t.localScale = vec3("scale", t.localScale);
}

// A node without a rect of its own still gets a stretched one below a UI parent, so that the chain
// of rectangles has no gap.
bool UnderUI(SceneObject* parent) { return parent && RectOf(parent); }

SceneObject* BuildNode(const TemplatePtr& tpl, const TemplateNode& node, SceneObject* parent,
                       std::vector<BuildContext>& contexts, std::string* error);

}  // namespace

// Friend access to BuildContext lives in this class; the helpers below use it through these.
struct BuildAccess {
  static BuildContext Make(const TemplatePtr& tpl, const TemplateNode& node) {
    BuildContext c;
    c.address_ = tpl->address;
    c.node_ = &node;
    c.source_ = tpl;
    return c;
  }
  static std::vector<std::function<void(Binder&)>>& After(BuildContext& c) { return c.after_; }
  static const std::set<std::string>& Skip(BuildContext& c) { return c.skip_; }
  static const std::string& Error(BuildContext& c) { return c.error_; }
};

namespace {

// Builds one node and its children. A non-empty error is the signal to stop: every level returns
// at once, and Build destroys what was made so far. The object returned on failure is therefore
// incomplete.
SceneObject* BuildNode(const TemplatePtr& tpl, const TemplateNode& node, SceneObject* parent,
                       std::vector<BuildContext>& contexts, std::string* error) {
  SceneObject* obj = SceneObject::Create(node.name, parent);
  auto* src = obj->AddComponent<TemplateSource>();
  src->source = tpl;
  // Points into the template named by source. Clone needs the two together, so they are set here
  // for every node, before anything can fail.
  src->node = &node;
  if (node.hasRect || UnderUI(parent)) {
    auto* rt = obj->AddComponent<RectTransform>();
    if (!node.hasRect) rt->Stretch();
    std::string why;
    if (node.hasRect && !ApplyRect(*rt, obj->GetTransform(), node.rect, &why)) {
      *error = "template \"" + tpl->address + "\", node \"" + node.name + "\": " + why;
      return obj;
    }
  }
  // Comes after the rect so that a scale, rotation or position given here replaces the one set by
  // ApplyRect.
  if (node.transform.is_object()) ApplyTransform(obj->GetTransform(), node.transform);
  BuildContext ctx = BuildAccess::Make(tpl, node);
  for (const auto& c : node.components) {
    // Expects each entry to hold a string "type"; that is not checked at this point.
    std::string type = c["type"].get<std::string>();
    const ComponentFactory* f = ComponentRegistry::Find(type);
    // An installed fallback factory takes over unknown types; without one, the type is an error.
    if (!f) f = ComponentRegistry::UnknownTypeFactory();
    if (!f) {
      *error = "template \"" + tpl->address + "\", node \"" + node.name + "\": unknown component type \"" + type + "\"";
      return obj;
    }
    Component* made = (*f)(*obj, c, ctx);
    // A factory may fail by returning null or by leaving a message in the context. Null without a
    // message is reported as "invalid data".
    if (!made || !BuildAccess::Error(ctx).empty()) {
      *error = "template \"" + tpl->address + "\", node \"" + node.name + "\", component \"" + type +
               "\": " + (BuildAccess::Error(ctx).empty() ? "invalid data" : BuildAccess::Error(ctx));
      return obj;
    }
  }
  for (const auto& child : node.children) {
    // Components can name children that should not be built with the node, which is why they are
    // made before this loop.
    if (BuildAccess::Skip(ctx).count(child.name)) continue;
    BuildNode(tpl, child, obj, contexts, error);
    if (!error->empty()) return obj;
  }
  obj->SetActive(node.active);
  // Added after the children, so the list runs from the inside out: for A with children B and D,
  // and C below B, it is C, B, D, A.
  contexts.push_back(std::move(ctx));
  return obj;
}

}  // namespace

// The error pointer may be null and is written only on failure. LastError keeps the latest failure
// and is not cleared by a later success.
SceneObject* AssetLoader::Build(const TemplatePtr& tpl, const TemplateNode& node, SceneObject* parent,
                                std::string* error) {
  std::string err;
  std::vector<BuildContext> contexts;
  SceneObject* root = BuildNode(tpl, node, parent, contexts, &err);
  if (err.empty()) {
    Binder binder(tpl->address, root);
    // Inner nodes first, so a holder on the root sees its children's components bound.
    for (auto& ctx : contexts) {
      for (auto& fn : BuildAccess::After(ctx)) {
        fn(binder);
        // The first failed binding ends both loops, so its message is the one reported.
        if (binder.Failed()) break;
      }
      if (binder.Failed()) break;
    }
    if (binder.Failed()) err = binder.Error();
  }
  if (!err.empty()) {
    if (error) *error = err;
    LastErrorRef() = err;
    Log::Error(err);
    SceneObject::Destroy(root);
    return nullptr;
  }
  return root;
}

// Only successful loads are cached. A failed address is read again next time, so a file that has
// been put right loads without clearing the cache.
TemplatePtr AssetLoader::LoadTemplateNow(const std::string& address, std::string* error) {
  if (auto it = Cache().find(address); it != Cache().end()) return it->second;
  std::string err;
  TemplatePtr t = LoadTemplateFile(address, &err);
  if (!t) {
    if (error) *error = err;
    LastErrorRef() = err;
    Log::Error(err);
    return nullptr;
  }
  Cache()[address] = t;
  return t;
}

SceneObject* AssetLoader::InstantiateNow(const std::string& address, SceneObject* parent, std::string* error) {
  TemplatePtr t = LoadTemplateNow(address, error);
  if (!t) return nullptr;
  SceneObject* obj = Build(t, t->root, parent, error);
  if (obj) {
    // Renamed after Build, so the binding callbacks still see the name given in the template.
    obj->SetName(address + "(Clone)");
    obj->GetComponent<TemplateSource>()->root = true;
  }
  return obj;
}

// Builds afresh from the template node instead of copying the live object. Only the name and the
// root flag are carried over; values or children changed since obj was made are not.
SceneObject* AssetLoader::Clone(SceneObject* obj, SceneObject* parent, std::string* error) {
  auto* src = obj ? obj->GetComponent<TemplateSource>() : nullptr;
  if (!src || !src->node) {
    if (error) *error = "object was not made from a template";
    return nullptr;
  }
  SceneObject* copy = Build(src->source, *src->node, parent, error);
  if (copy) {
    copy->SetName(obj->Name());
    copy->GetComponent<TemplateSource>()->root = src->root;
  }
  return copy;
}

// The callback waits for Poll even when the template is already cached, so it does not run inside
// this call. It receives null on failure.
void AssetLoader::LoadTemplate(const std::string& address, TemplateCallback cb) {
  Request r;
  r.address = address;
  r.onTemplate = std::move(cb);
  Queue().push_back(std::move(r));
}

void AssetLoader::Instantiate(const std::string& address, SceneObject* parent, ObjectCallback cb) {
  Request r;
  r.address = address;
  r.instantiate = true;
  r.hasParent = parent != nullptr;
  r.parent = Ref<SceneObject>(parent);
  r.onObject = std::move(cb);
  Queue().push_back(std::move(r));
}

void AssetLoader::Poll() {
  // Requests made while these run wait for the next frame.
  std::deque<Request> batch;
  batch.swap(Queue());
  for (Request& r : batch) {
    if (!r.instantiate) {
      TemplatePtr t = LoadTemplateNow(r.address, nullptr);
      if (r.onTemplate) r.onTemplate(t);
      continue;
    }
    SceneObject* parent = r.parent.Get();
    // The parent went away (or is going at the end of this frame) while loading.
    if (r.hasParent && (!parent || parent->IsDestroying())) continue;
    SceneObject* obj = InstantiateNow(r.address, parent, nullptr);
    // Also called with null when the template could not be loaded or built; the error itself has
    // been logged by then.
    if (r.onObject) r.onObject(obj);
  }
}

// Looks only at the queue. Poll empties that before serving its batch, so a callback may see true
// while later requests of the batch are still to come.
bool AssetLoader::Idle() { return Queue().empty(); }

void AssetLoader::Release(SceneObject* instance) {
  if (instance) SceneObject::Destroy(instance);
}

// Drops the cached entry only; objects already built stay, and the next load reads the file again.
void AssetLoader::ReleaseTemplate(const std::string& address) { Cache().erase(address); }
void AssetLoader::ClearCache() { Cache().clear(); }
const std::string& AssetLoader::LastError() { return LastErrorRef(); }

}  // namespace eng
