#pragma once
// Pictures, sounds and object templates by address, handed over through callbacks. Every load
// completes on a later frame; a callback whose widget is gone by then does nothing.
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/SceneObject.h"
#include "game/core/SingletonTemplate.h"

namespace eng {
class Image;
class SpriteRenderer;
}  // namespace eng

class ResourceManager : public SingletonTemplate<ResourceManager> {
 public:
  using ImageCallback = std::function<void(int index, eng::SceneObject* obj)>;

  // Loads the picture; on arrival activates the image's object, sets the picture, then calls
  // back with index and the object. Of several loads for one image the last asked for wins.
  void GetImageAndSet(const std::string& resName, eng::Image* image, ImageCallback callback, int index = 0);
  void GetImageAndSet(const std::string& resName, eng::SpriteRenderer* sprite, std::function<void()> callback);
  // A new top-level object from the template at resName (null to the callback on failure).
  void InstantiateTemplate(const std::string& resName, std::function<void(eng::SceneObject*)> callback);
  // The clip (null on failure).
  void LoadAudioAsset(const std::string& resName, std::function<void(std::shared_ptr<eng::AudioClip>)> callback);
  // Music: streamed from its file while it plays.
  void LoadMusicAsset(const std::string& resName, std::function<void(std::shared_ptr<eng::AudioClip>)> callback);
};
