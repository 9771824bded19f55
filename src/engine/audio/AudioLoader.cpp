/*
 * Queues clip requests and answers them in Poll, from a cache or by loading the file on the
 * calling thread. Decoded sounds and streams are cached apart, so one address can exist in both
 * forms, and Find sees only the decoded ones.
 */
#include "engine/audio/AudioLoader.h"

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"

namespace eng {

AudioLoader& AudioLoader::Instance() {
  static AudioLoader loader;
  return loader;
}

void AudioLoader::Load(const std::string& address, Callback done) {
  queue_.push_back({address, std::move(done), false});
}

void AudioLoader::LoadMusic(const std::string& address, Callback done) {
  queue_.push_back({address, std::move(done), true});
}

std::shared_ptr<AudioClip> AudioLoader::Find(const std::string& address) const {
  auto it = clips_.find(address);
  return it == clips_.end() ? nullptr : it->second;
}

// Drops the loader's reference only; players holding the clip keep it alive.
void AudioLoader::Release(const std::string& address) {
  clips_.erase(address);
  streams_.erase(address);
}

void AudioLoader::Clear() {
  clips_.clear();
  streams_.clear();
  queue_.clear();
}

void AudioLoader::Poll() {
  if (queue_.empty()) return;
  // Loads queued by the callbacks below wait for the next frame.
  auto batch = std::move(queue_);
  queue_.clear();
  for (auto& [address, done, stream] : batch) {
    auto& cache = stream ? streams_ : clips_;
    std::shared_ptr<AudioClip> clip;
    if (auto it = cache.find(address); it != cache.end()) clip = it->second;
    // Failures are not cached: the callback gets null and a later request tries the file again.
    if (!clip) {
      std::string error;
      auto path = AssetPaths::Resolve(address, &error);
      if (path.empty()) {
        Log::Warning("Audio: bad address '" + address + "': " + error);
      } else if ((clip = stream ? AudioClip::Stream(path.string()) : AudioClip::Load(path.string()))) {
        cache[address] = clip;
      }
    }
    if (done) done(clip);
  }
}

}  // namespace eng
