/*
 * Passes load requests to the engine's loaders and returns the results through callbacks. Picture
 * loads also carry a ticket: Ask records it for the widget at the request, Answer checks it on
 * arrival, and only the newest one may change the picture. The widget itself is held by a Ref and
 * looked up again on arrival, since it may be gone by then.
 */
#include "game/core/resource/ResourceManager.h"

#include <unordered_map>

#include "engine/assets/AssetLoader.h"
#include "engine/assets/TextureCache.h"
#include "engine/audio/AudioLoader.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"

namespace {

// The newest picture asked for per widget: a recycled list cell asks again before the first
// picture arrived, and the older answer must not overwrite the newer one.
std::unordered_map<const void*, uint64_t>& Latest() {
  static std::unordered_map<const void*, uint64_t> latest;
  return latest;
}

// One counter serves all widgets, so a new widget at a destroyed one's address still gets a fresh
// ticket. Say one image asks twice and gets 1 and 2. If 1 arrives first it does not match and the
// entry stays for 2; if 2 arrives first it is shown and the entry removed, so 1 finds nothing and
// is refused.
uint64_t Ask(const void* widget) {
  static uint64_t next = 0;
  return Latest()[widget] = ++next;
}

// True when `ticket` is still the newest for the widget; forgets the widget once answered.
bool Answer(const void* widget, uint64_t ticket) {
  auto it = Latest().find(widget);
  if (it == Latest().end() || it->second != ticket) return false;
  Latest().erase(it);
  return true;
}

}  // namespace

void ResourceManager::GetImageAndSet(const std::string& resName, eng::Image* image, ImageCallback callback, int index) {
  if (!image) return;
  eng::Ref<eng::Image> ref(image);
  uint64_t ticket = Ask(image);
  eng::TextureCache::Get().Load(resName,
                                [ref, ticket, resName, callback, index, key = (const void*)image](eng::TexturePtr tex) {
                                  // Comes before the widget check so that the entry of a destroyed
                                  // widget is removed too. The key is only compared as an address,
                                  // never followed.
                                  bool newest = Answer(key, ticket);
                                  eng::Image* img = ref.Get();
                                  if (!img || img->Owner()->IsDestroying()) return;
                                  img->Owner()->SetActive(true);
                                  if (!tex) eng::Log::Warning("ResourceManager: no picture at " + resName);
                                  // A failed load keeps what the image showed rather than a blank box.
                                  if (tex && newest) img->SetSprite(tex);
                                  // Also runs after a failed or outdated load, so being called
                                  // does not prove that this picture is showing.
                                  if (callback) callback(index, img->Owner());
                                });
}

// Follows the same ticket rules as the Image form, but leaves the object's active state alone and
// calls back without arguments.
void ResourceManager::GetImageAndSet(const std::string& resName, eng::SpriteRenderer* sprite,
                                     std::function<void()> callback) {
  if (!sprite) return;
  eng::Ref<eng::SpriteRenderer> ref(sprite);
  uint64_t ticket = Ask(sprite);
  eng::TextureCache::Get().Load(resName,
                                [ref, ticket, resName, callback, key = (const void*)sprite](eng::TexturePtr tex) {
                                  bool newest = Answer(key, ticket);
                                  eng::SpriteRenderer* s = ref.Get();
                                  if (!s || s->Owner()->IsDestroying()) return;
                                  if (!tex) eng::Log::Warning("ResourceManager: no picture at " + resName);
                                  if (tex && newest) s->SetSprite(tex);
                                  if (callback) callback();
                                });
}

void ResourceManager::InstantiateTemplate(const std::string& resName, std::function<void(eng::SceneObject*)> callback) {
  eng::AssetLoader::Instantiate(resName, nullptr, [callback](eng::SceneObject* obj) {
    // An empty callback is allowed; the object is made all the same.
    if (callback) callback(obj);
  });
}

void ResourceManager::LoadMusicAsset(const std::string& resName,
                                     std::function<void(std::shared_ptr<eng::AudioClip>)> callback) {
  eng::AudioLoader::Instance().LoadMusic(resName, [callback](std::shared_ptr<eng::AudioClip> clip) {
    if (callback) callback(std::move(clip));
  });
}

void ResourceManager::LoadAudioAsset(const std::string& resName,
                                     std::function<void(std::shared_ptr<eng::AudioClip>)> callback) {
  eng::AudioLoader::Instance().Load(resName, [callback](std::shared_ptr<eng::AudioClip> clip) {
    if (callback) callback(std::move(clip));
  });
}
