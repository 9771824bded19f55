#pragma once
// Sound clips by address ("Audio/Buttons.ogg" is assets/Audio/Buttons.ogg), decoded once and kept
// for the run; music is streamed from its file instead (LoadMusic). A load never completes inside
// the call: callbacks run from Poll() (Net phase).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

namespace eng {

class AudioLoader {
 public:
  using Callback = std::function<void(std::shared_ptr<AudioClip>)>;  // null when the load failed

  static AudioLoader& Instance();
  void Load(const std::string& address, Callback done);
  // A clip streamed from its file while it plays (long music): the file stays open, its sound is
  // never decoded whole.
  void LoadMusic(const std::string& address, Callback done);
  std::shared_ptr<AudioClip> Find(const std::string& address) const;
  void Release(const std::string& address);
  void Clear();
  void Poll();
  bool Idle() const { return queue_.empty(); }

 private:
  struct Request {
    std::string address;
    Callback done;
    bool stream = false;
  };
  std::map<std::string, std::shared_ptr<AudioClip>> clips_, streams_;
  std::vector<Request> queue_;
};

}  // namespace eng
