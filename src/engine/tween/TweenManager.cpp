/*
 * Holds the top-level tweens in two lists and advances them once per Update. New tweens wait in
 * added_ and move to active_ when the next Update begins. Kills and nesting are recorded as flags
 * on the tween, and each Update ends by sweeping flagged entries out of active_. Calls by id or
 * target look at both lists, so they also reach tweens that have not started.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace eng {

TweenManager& TweenManager::Instance() {
  static TweenManager manager;
  return manager;
}

void TweenManager::Add(TweenPtr tween) { added_.push_back(std::move(tween)); }

void TweenManager::Nest(const Tween* tween) {
  auto same = [tween](const TweenPtr& t) { return t.get() == tween; };
  added_.erase(std::remove_if(added_.begin(), added_.end(), same), added_.end());
  active_.erase(std::remove_if(active_.begin(), active_.end(), same), active_.end());
}

void TweenManager::Update(float dt, float unscaledDt) {
  // Tweens killed or nested before their first frame are not moved, so the clear below drops them.
  for (auto& t : added_)
    if (!t->nested_ && !t->killed_) active_.push_back(std::move(t));
  added_.clear();
  // By index over the tweens present at the start: callbacks may add (to added_) or kill.
  size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    TweenPtr t = active_[i];
    if (t->nested_) continue;
    // The result is not needed, since the sweep below goes by killed_.
    t->Advance(t->ignoreTimeScale_ ? unscaledDt : dt);
  }
  active_.erase(
      std::remove_if(active_.begin(), active_.end(), [](const TweenPtr& t) { return t->killed_ || t->nested_; }),
      active_.end());
}

template <class F>
int TweenManager::ForEach(F&& f) {
  // Copies: Kill(complete) runs callbacks that may touch the lists.
  std::vector<TweenPtr> all = active_;
  all.insert(all.end(), added_.begin(), added_.end());
  int n = 0;
  for (auto& t : all)
    if (!t->killed_ && !t->nested_ && f(*t)) ++n;
  return n;
}

int TweenManager::Play(const std::string& id) {
  return ForEach([&](Tween& t) {
    if (t.Id() != id) return false;
    t.Play();
    return true;
  });
}

int TweenManager::Pause(const std::string& id) {
  return ForEach([&](Tween& t) {
    if (t.Id() != id) return false;
    t.Pause();
    return true;
  });
}

int TweenManager::Kill(const std::string& id, bool complete) {
  return ForEach([&](Tween& t) {
    if (t.Id() != id) return false;
    t.Kill(complete);
    return true;
  });
}

int TweenManager::KillTarget(const void* targetKey, bool complete) {
  // Tweens without a target store a null key, so a null argument would otherwise match all of
  // them.
  if (!targetKey) return 0;
  return ForEach([&](Tween& t) {
    if (t.TargetKey() != targetKey) return false;
    t.Kill(complete);
    return true;
  });
}

bool TweenManager::IsTweening(const std::string& id) const {
  // Paused and finished tweens do not count, but ones still waiting for their first Update do.
  auto match = [&](const TweenPtr& t) { return !t->killed_ && !t->nested_ && t->Id() == id && t->IsPlaying(); };
  return std::any_of(active_.begin(), active_.end(), match) || std::any_of(added_.begin(), added_.end(), match);
}

void TweenManager::Clear() {
  // Sets the flag directly because Kill could run completion callbacks; pointers held elsewhere
  // then report the tween as inactive.
  for (auto& t : active_) t->killed_ = true;
  for (auto& t : added_) t->killed_ = true;
  active_.clear();
  added_.clear();
}

}  // namespace eng
