#include "engine/audio/AudioLoader.h"

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"

namespace eng {

AudioLoader& AudioLoader::Instance() {
  static AudioLoader loader;
  return loader;
}

void AudioLoader::Load(const std::string& address, Callback done) { queue_.emplace_back(address, std::move(done)); }

std::shared_ptr<AudioClip> AudioLoader::Find(const std::string& address) const {
  auto it = clips_.find(address);
  return it == clips_.end() ? nullptr : it->second;
}

void AudioLoader::Release(const std::string& address) { clips_.erase(address); }

void AudioLoader::Clear() {
  clips_.clear();
  queue_.clear();
}

void AudioLoader::Poll() {
  if (queue_.empty()) return;
  // Loads queued by the callbacks below wait for the next frame.
  auto batch = std::move(queue_);
  queue_.clear();
  for (auto& [address, done] : batch) {
    auto clip = Find(address);
    if (!clip) {
      std::string error;
      auto path = AssetPaths::Resolve(address, &error);
      if (path.empty()) {
        Log::Warning("Audio: bad address '" + address + "': " + error);
      } else if ((clip = AudioClip::Load(path.string()))) {
        clips_[address] = clip;
      }
    }
    if (done) done(clip);
  }
}

}  // namespace eng
