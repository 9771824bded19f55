/*
 * Loads the frame pictures at Start and picks the one to show from accumulated time. Pictures may
 * arrive in any order, so ShowFrame records the wanted index even when its picture is missing, and
 * the load callback shows it on arrival.
 */
#include "engine/ui/SpriteAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/TextureCache.h"
#include "engine/core/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteRenderer.h"

namespace eng {

void SpriteAnimation::Start() {
  loaded_.assign(frames.size(), nullptr);
  Ref<SpriteAnimation> self(this);
  for (size_t i = 0; i < frames.size(); ++i) {
    TextureCache::Get().Load(frames[i], [self, i](TexturePtr t) {
      SpriteAnimation* a = self.Get();
      if (!a || i >= a->loaded_.size()) return;
      a->loaded_[i] = std::move(t);
      // current_ is -1 until a frame has been asked for; that counts as frame 0.
      if (static_cast<int>(i) == std::max(a->current_, 0)) a->ShowFrame(static_cast<int>(i));
    });
  }
}

void SpriteAnimation::ShowFrame(int i) {
  if (loaded_.empty()) return;
  i = std::clamp(i, 0, static_cast<int>(loaded_.size()) - 1);
  current_ = i;
  const TexturePtr& t = loaded_[i];
  if (!t) return;
  if (auto* s = Owner()->GetComponent<SpriteRenderer>())
    s->SetSprite(t);
  else if (auto* img = Owner()->GetComponent<Image>())
    img->SetSprite(t);
}

void SpriteAnimation::Update() {
  if (!playing_ || loaded_.empty() || fps <= 0) return;
  time_ += static_cast<float>(Time::deltaTime());
  int n = static_cast<int>(loaded_.size());
  int step = static_cast<int>(std::floor(time_ * fps));
  // With 4 frames at 6 fps, one second gives step 6: frame 2 when looping, otherwise the last
  // frame, 3, is held.
  int frame = loop ? step % n : std::min(step, n - 1);
  if (frame != current_) ShowFrame(frame);
}

}  // namespace eng
