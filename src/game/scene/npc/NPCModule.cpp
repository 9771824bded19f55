/*
 * Binds an NPCController to its template nodes and gathers the sprite renderers below its root.
 */
#include "game/scene/npc/NPCModule.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/scene/npc/NPCController.h"

namespace {

// Walks depth first, so a parent's renderer lands in the list before those of its children.
void CollectSprites(eng::SceneObject* obj, std::vector<eng::Ref<eng::SpriteRenderer>>& out) {
  if (auto* s = obj->GetComponent<eng::SpriteRenderer>()) out.emplace_back(s);
  for (eng::SceneObject* child : obj->Children()) CollectSprites(child, out);
}

}  // namespace

void RegisterNPC() {
  static bool done = false;
  if (done) return;
  done = true;
  eng::RegisterBound<NPCController>("NPCController", [](NPCController& c, eng::Binder& b, const nlohmann::json& data) {
    eng::SceneObject* root = c.Owner();
    HS_BIND_IN(c, b, root, data, walkAnimObj, buyAnimObj, fillSprite);
    if (c.fillSprite && !c.fillSprite->Owner()->Parent()) b.Fail("fillSprite", "the ring needs a holder node above it");
    // Cleared first so that binding the same controller again does not list its sprites twice.
    c.renderers.clear();
    CollectSprites(root, c.renderers);
  });
}
