#pragma once
// Tweens: a value changing over time with easing, delay, loops, an id and a completion
// callback. Created tweens play from the next TweenManager::Update (the frame's Tweens phase),
// never inside the call that made them. A tween with a target dies with it, silently.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/tween/Ease.h"

namespace eng {

enum class LoopType { Restart, Yoyo };

class Tween;
class Sequence;
using TweenPtr = std::shared_ptr<Tween>;
using SequencePtr = std::shared_ptr<Sequence>;

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Begin = std::function<void()>;                        // captures start values
  using Apply = std::function<void(float eased, float raw)>;  // progress 0..1 of one loop

  virtual ~Tween() = default;
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // A tween over `duration` seconds driving `apply`; registered with TweenManager::Instance().
  static TweenPtr Create(float duration, Begin begin, Apply apply);
  // A float from its current value (read when the tween begins) to `end`.
  static TweenPtr To(std::function<float()> get, std::function<void(float)> set, float end, float duration);

  // Settings; each returns the tween for chaining.
  TweenPtr SetEase(Ease ease);
  TweenPtr SetDelay(float seconds);
  TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: forever
  TweenPtr SetId(std::string id);
  // `key` identifies the target for KillTarget; `alive` says whether it still exists.
  TweenPtr SetTarget(const void* key, std::function<bool()> alive);
  TweenPtr OnComplete(std::function<void()> callback);
  TweenPtr SetUpdate(bool ignoreTimeScale);
  TweenPtr SetAutoKill(bool autoKill);

  void Play();
  void Pause();
  void TogglePause();
  void Restart();
  // Jumps to the end (one loop for endless tweens) and runs the completion callback.
  void Complete();
  void Kill(bool complete = false);

  bool IsActive() const { return !killed_; }
  bool IsPlaying() const { return !killed_ && playing_ && !completed_; }
  bool IsComplete() const { return completed_; }
  bool IsNested() const { return nested_; }
  const std::string& Id() const { return id_; }
  const void* TargetKey() const { return targetKey_; }
  bool TargetAlive() const { return !alive_ || alive_(); }
  float Duration() const { return duration_; }
  // Delay plus every loop; an endless tween counts one loop.
  float FullDuration() const;
  float Position() const { return position_; }
  Ease GetEase() const { return ease_; }
  int Loops() const { return loops_; }
  bool IgnoresTimeScale() const { return ignoreTimeScale_; }

 protected:
  explicit Tween(float duration) : duration_(duration) {}
  virtual void OnBegin();
  // Shows the state `elapsed` seconds after the delay, inside loop `loop`.
  virtual void ShowLoop(float local, int loop);
  virtual void ResetChildren() {}
  void Register();

  float duration_;
  Ease ease_ = kDefaultEase;

 private:
  friend class TweenManager;
  friend class Sequence;
  // Advances a top-level tween; false once it is finished and should be dropped.
  bool Advance(float dt);
  // Moves to `position` seconds from the start (delay included).
  void Seek(float position);
  void ShowElapsed(float elapsed);
  void FireComplete();

  Begin begin_;
  Apply apply_;
  float delay_ = 0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  std::string id_;
  const void* targetKey_ = nullptr;
  std::function<bool()> alive_;
  std::function<void()> onComplete_;
  bool ignoreTimeScale_ = false;
  bool autoKill_ = true;

  float position_ = 0;
  int lastLoop_ = 0;
  bool playing_ = true;
  bool begun_ = false;
  bool completed_ = false;
  bool killed_ = false;
  bool nested_ = false;
};

// Tweens played one after another (Append), together (Join, Insert), with pauses and callbacks.
class Sequence : public Tween {
 public:
  static SequencePtr Create();

  SequencePtr Append(TweenPtr tween);
  SequencePtr Join(TweenPtr tween);  // starts with the last appended one
  SequencePtr Insert(float at, TweenPtr tween);
  SequencePtr AppendInterval(float seconds);
  SequencePtr AppendCallback(std::function<void()> callback);

  SequencePtr Self() { return std::static_pointer_cast<Sequence>(shared_from_this()); }

 protected:
  Sequence() : Tween(0) {}
  void ShowLoop(float local, int loop) override;
  void ResetChildren() override;

 private:
  struct Item {
    float start = 0;
    TweenPtr tween;
    std::function<void()> callback;
    bool fired = false;
  };
  void Add(float at, TweenPtr tween);
  std::vector<Item> items_;
  float lastStart_ = 0;
};

}  // namespace eng
