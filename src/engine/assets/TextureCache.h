#pragma once
#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Texture.h"

namespace eng {

class Renderer;

// Pictures by address. Files decode on a worker thread; textures are made on the main thread in
// Poll(), once a frame. A callback never runs inside Load(): at the earliest in the next Poll().
class TextureCache {
 public:
  using Callback = std::function<void(TexturePtr)>;

  static TextureCache& Get();
  ~TextureCache();

  void SetRenderer(Renderer* r);
  Renderer* GetRenderer() const { return renderer_; }

  void Load(const std::string& address, Callback cb);
  // An already loaded texture, or null.
  TexturePtr Find(const std::string& address) const;
  // Decodes and uploads at once (screenshot tool, inline text sprites); null when missing.
  TexturePtr LoadNow(const std::string& address);
  // A decoded surface kept for composing text; owned by the cache.
  SDL_Surface* SurfaceNow(const std::string& address);
  // Wraps pixels from elsewhere (a downloaded avatar) as a texture; main thread.
  TexturePtr FromSurface(SDL_Surface* surface, const std::string& name);

  // Forgets the address; widgets that still hold the texture keep it alive until they let go. A
  // decode on its way is still delivered, but not kept.
  void Release(const std::string& address);
  // Nobody wants the address any more: forgets it and drops a load on its way with its callbacks
  // (no picture is made for it). A later Load starts afresh.
  void Cancel(const std::string& address);
  void Clear();

  // Main thread, once per frame: delivers finished decodes, making textures for a few milliseconds
  // at most (the rest wait for the next frame), so many pictures arriving at once do not stall it.
  void Poll();
  // Blocks until queued decodes are done, then polls (tests, screenshots).
  void Flush();
  bool Idle() const;

 private:
  TextureCache() = default;
  struct Job {
    std::string address;
    std::string path;
    SDL_Surface* surface = nullptr;
    std::string error;
  };
  void Worker();
  void Deliver(bool all);
  static SDL_Surface* Decode(const std::string& address, std::string* error);
  static SDL_Surface* DecodeFile(const std::string& address, const std::string& path, std::string* error);

  Renderer* renderer_ = nullptr;
  std::map<std::string, TexturePtr> textures_;
  std::map<std::string, SDL_Surface*> surfaces_;
  std::map<std::string, std::vector<Callback>> waiting_;  // address -> callbacks
  std::vector<std::pair<TexturePtr, Callback>> ready_;    // cache hits, delivered next Poll
  std::set<std::string> releasedWhileLoading_, cancelled_;

  mutable std::mutex mutex_;
  std::condition_variable cv_, doneCv_;
  std::deque<Job> todo_;
  std::vector<Job> done_;
  int busy_ = 0;
  std::thread worker_;
  bool stop_ = false;
};

}  // namespace eng
