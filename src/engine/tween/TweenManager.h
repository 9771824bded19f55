#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/tween/Tween.h"

namespace eng {

// Runs every top-level tween once a frame, in the Tweens phase.
class TweenManager {
 public:
  static TweenManager& Instance();

  // dt is scaled game time, unscaledDt real frame time (for tweens that ignore the time scale).
  void Update(float dt, float unscaledDt);

  // By id: the number of tweens affected.
  int Play(const std::string& id);
  int Pause(const std::string& id);
  int Kill(const std::string& id, bool complete = false);
  int KillTarget(const void* targetKey, bool complete = false);
  bool IsTweening(const std::string& id) const;  // a playing tween has the id

  size_t Count() const { return active_.size() + added_.size(); }
  void Clear();  // drops every tween without callbacks

 private:
  friend class Tween;
  friend class Sequence;
  void Add(TweenPtr tween);
  void Nest(const Tween* tween);  // a sequence took it over
  template <class F>
  int ForEach(F&& f);

  std::vector<TweenPtr> active_;
  std::vector<TweenPtr> added_;  // start on the next Update
};

}  // namespace eng
