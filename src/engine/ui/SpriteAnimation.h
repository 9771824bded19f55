#pragma once
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Texture.h"

namespace eng {

// Flip-book: cycles the pictures of the sprite (or UI image) on the same object, e.g. a customer's
// two-frame walk. Runs on game time, so it pauses with the time scale.
class SpriteAnimation : public Component {
 public:
  std::vector<std::string> frames;  // addresses
  float fps = 6;
  bool loop = true;

  void Play() { playing_ = true; }
  void Stop() { playing_ = false; }
  bool Playing() const { return playing_; }
  // Shows frame i now (0-based; out of range is clamped).
  void ShowFrame(int i);
  int CurrentFrame() const { return current_; }

  void Start() override;
  void Update() override;
  void OnEnable() override { time_ = 0; }

 private:
  std::vector<TexturePtr> loaded_;
  float time_ = 0;
  int current_ = -1;
  bool playing_ = true;
};

}  // namespace eng
