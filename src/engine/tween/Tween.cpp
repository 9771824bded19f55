/*
 * Moves tweens along their timelines and turns a position into a visible state. The manager calls
 * Advance on top-level tweens; Advance calls Seek, which handles the delay, the one-time begin and
 * completion, then ShowElapsed picks the loop and ShowLoop applies the progress. A Sequence
 * overrides ShowLoop to seek its children instead, so nested tweens follow the parent's clock.
 * Killing only sets a flag, which the manager and the sequences check.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace eng {

TweenPtr Tween::Create(float duration, Begin begin, Apply apply) {
  TweenPtr t(new Tween(std::max(0.0f, duration)));
  t->begin_ = std::move(begin);
  t->apply_ = std::move(apply);
  // Register calls shared_from_this, so it has to wait until a shared_ptr owns the tween; the
  // constructor could not do it.
  t->Register();
  return t;
}

TweenPtr Tween::To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
  // Shared by both lambdas, so the start value that the begin step stores is the one the apply
  // step reads.
  auto from = std::make_shared<float>(0.0f);
  return Create(
      duration, [get, from] { *from = get ? get() : 0.0f; },
      [set, from, end](float e, float) {
        if (set) set(*from + (end - *from) * e);
      });
}

void Tween::Register() { TweenManager::Instance().Add(shared_from_this()); }

TweenPtr Tween::SetEase(Ease ease) {
  ease_ = ease;
  return shared_from_this();
}

TweenPtr Tween::SetDelay(float seconds) {
  delay_ = std::max(0.0f, seconds);
  return shared_from_this();
}

TweenPtr Tween::SetLoops(int loops, LoopType type) {
  // Any negative count means endless and is stored as -1; 0 becomes 1.
  loops_ = loops < 0 ? -1 : std::max(1, loops);
  loopType_ = type;
  return shared_from_this();
}

TweenPtr Tween::SetId(std::string id) {
  id_ = std::move(id);
  return shared_from_this();
}

TweenPtr Tween::SetTarget(const void* key, std::function<bool()> alive) {
  targetKey_ = key;
  alive_ = std::move(alive);
  return shared_from_this();
}

TweenPtr Tween::OnComplete(std::function<void()> callback) {
  onComplete_ = std::move(callback);
  return shared_from_this();
}

TweenPtr Tween::SetUpdate(bool ignoreTimeScale) {
  ignoreTimeScale_ = ignoreTimeScale;
  return shared_from_this();
}

TweenPtr Tween::SetAutoKill(bool autoKill) {
  autoKill_ = autoKill;
  return shared_from_this();
}

// A delay of 0.5 with three loops of 2 seconds gives 6.5; endless gives 2.5.
float Tween::FullDuration() const { return delay_ + duration_ * float(loops_ > 0 ? loops_ : 1); }

void Tween::Play() { playing_ = true; }
void Tween::Pause() { playing_ = false; }
void Tween::TogglePause() { playing_ = !playing_; }

// Leaves begun_ set, so a tween that has run replays from its first captured start value. The
// delay is waited out again because the position returns to 0.
void Tween::Restart() {
  if (killed_) return;
  if (begun_ && TargetAlive()) {
    ResetChildren();
    lastLoop_ = 0;
    ShowLoop(0, 0);
  }
  position_ = 0;
  lastLoop_ = 0;
  completed_ = false;
  playing_ = true;
}

void Tween::Complete() {
  if (killed_ || completed_) return;
  if (loops_ < 0) {
    Seek(delay_ + duration_ * float(lastLoop_ + 1) - 1e-6f);
    ShowLoop(duration_, lastLoop_);
    // Seek marks completion only for finite loop counts, so an endless tween is finished by hand
    // here.
    completed_ = true;
    FireComplete();
  } else {
    Seek(FullDuration());
  }
  // A nested tween stays unkilled because its sequence skips killed children and could not replay
  // it.
  if (autoKill_ && !nested_) killed_ = true;
}

void Tween::Kill(bool complete) {
  if (killed_) return;
  // Has to come before the flag is set, since Complete does nothing on a killed tween.
  if (complete) Complete();
  killed_ = true;
}

void Tween::OnBegin() {
  if (begin_) begin_();
}

void Tween::ShowLoop(float local, int loop) {
  float p = duration_ > 0 ? std::clamp(local / duration_, 0.0f, 1.0f) : 1.0f;
  // Mirrored before easing, so the way back retraces the same curve: a quarter into an odd loop
  // evaluates at 0.75.
  if (loopType_ == LoopType::Yoyo && loop % 2 == 1) p = 1.0f - p;
  if (apply_) apply_(Evaluate(ease_, p), p);
}

void Tween::ShowElapsed(float elapsed) {
  int loop = 0;
  float local = 0;
  if (duration_ <= 0) {
    loop = loops_ > 0 ? loops_ - 1 : 0;
    local = 0;
  } else {
    loop = int(std::floor((elapsed + 1e-5f) / duration_));
    // At the exact end of three 2-second loops the division gives 3; capping it to loop 2 leaves
    // local at 2, the full end state.
    if (loops_ > 0 && loop >= loops_) loop = loops_ - 1;
    local = std::min(duration_, elapsed - float(loop) * duration_);
  }
  // Yoyo rounds skip the reset, so sequence callbacks that have already fired stay silent on later
  // rounds.
  if (loop != lastLoop_) {
    // A new round starts from the beginning: children go back to their start.
    if (loopType_ == LoopType::Restart) ResetChildren();
    lastLoop_ = loop;
  }
  ShowLoop(local, loop);
}

void Tween::Seek(float position) {
  position_ = position;
  if (!TargetAlive()) return;
  if (position < delay_) return;
  // Start values are captured once, at the first seek past the delay, not when the tween is
  // created.
  if (!begun_) {
    begun_ = true;
    OnBegin();
  }
  float elapsed = position - delay_;
  // Frame times summed in float fall a hair short of the end; that still counts as the end.
  constexpr float kSlack = 1e-4f;
  if (loops_ > 0 && elapsed >= duration_ * float(loops_) - kSlack) {
    ShowElapsed(duration_ * float(loops_));
    // A sequence keeps seeking children that have ended; this check stops their callback from
    // running again until a reset clears the flag.
    if (!completed_) {
      completed_ = true;
      FireComplete();
    }
  } else {
    ShowElapsed(elapsed);
  }
}

void Tween::FireComplete() {
  if (!onComplete_ || !TargetAlive()) return;
  auto callback = onComplete_;  // the callback may replace or kill this tween
  callback();
}

bool Tween::Advance(float dt) {
  if (killed_) return false;
  if (!TargetAlive()) {
    killed_ = true;  // the target is gone: no more changes, no callback
    return false;
  }
  // A paused tween, or a finished one with auto-kill off, stays registered so that Play or Restart
  // can resume it.
  if (!playing_ || completed_) return !(completed_ && autoKill_);
  Seek(position_ + dt);
  if (killed_) return false;
  // Tested after Seek because a completion callback may call Restart, which clears completed_ and
  // keeps the tween running.
  if (completed_ && autoKill_) {
    killed_ = true;
    return false;
  }
  return true;
}

SequencePtr Sequence::Create() {
  SequencePtr s(new Sequence());
  s->ease_ = Ease::Linear;
  s->Register();
  return s;
}

void Sequence::Add(float at, TweenPtr tween) {
  if (!tween) {
    Log::Error("Sequence: null tween added");
    return;
  }
  if (tween->nested_ || tween.get() == this) {
    Log::Error("Sequence: a tween can belong to one sequence only");
    return;
  }
  tween->nested_ = true;
  // Takes the child off the manager's lists; otherwise both the manager and the sequence would
  // advance it.
  TweenManager::Instance().Nest(tween.get());
  Item item;
  item.start = at;
  item.tween = tween;
  items_.push_back(std::move(item));
  // The child's length is read now, so set its delay and loops before adding it. Joining 3 seconds
  // to an appended 2 makes the next Append start at 3.
  duration_ = std::max(duration_, at + tween->FullDuration());
}

SequencePtr Sequence::Append(TweenPtr tween) {
  // Saved before Add extends duration_, so a following Join starts beside this tween and not after
  // it.
  lastStart_ = duration_;
  Add(duration_, std::move(tween));
  return Self();
}

SequencePtr Sequence::Join(TweenPtr tween) {
  Add(lastStart_, std::move(tween));
  return Self();
}

SequencePtr Sequence::Insert(float at, TweenPtr tween) {
  Add(std::max(0.0f, at), std::move(tween));
  return Self();
}

SequencePtr Sequence::AppendInterval(float seconds) {
  // A Join after an interval starts together with the pause.
  lastStart_ = duration_;
  duration_ += std::max(0.0f, seconds);
  return Self();
}

SequencePtr Sequence::AppendCallback(std::function<void()> callback) {
  Item item;
  item.start = duration_;
  item.callback = std::move(callback);
  items_.push_back(std::move(item));
  return Self();
}

void Sequence::ShowLoop(float local, int loop) {
  // Odd yoyo rounds run the play head backwards: 0.5 into a 3-second round is 2.5.
  float at = (loopType_ == LoopType::Yoyo && loop % 2 == 1) ? duration_ - local : local;
  // By index: a callback may append items or kill the sequence.
  size_t count = items_.size();
  for (size_t i = 0; i < count && !killed_; ++i) {
    if (items_[i].callback) {
      if (!items_[i].fired && at >= items_[i].start) {
        items_[i].fired = true;
        // Copied because an append inside the callback may reallocate items_ and destroy the
        // function while it runs.
        auto callback = items_[i].callback;
        callback();
      }
      continue;
    }
    TweenPtr t = items_[i].tween;
    float childAt = at - items_[i].start;
    // Children not reached yet keep what the round's reset gave them.
    if (t->killed_ || childAt < 0) continue;
    t->Seek(childAt);
  }
  if (at < duration_ && loopType_ == LoopType::Yoyo) {
    // Playing backwards: children after the play head go back to their start, the
    // earliest last so its start value wins.
    for (size_t i = items_.size(); i-- > 0 && !killed_;) {
      TweenPtr t = items_[i].tween;
      // Callback items have no tween, and a child that never began has no start value to return
      // to.
      if (t && !t->killed_ && t->begun_ && at < items_[i].start) t->Seek(0);
    }
  }
}

void Sequence::ResetChildren() {
  // Runs backwards so that when children drive the same value, the first one added writes last and
  // its start value stands.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    it->fired = false;
    if (!it->tween) continue;
    Tween& t = *it->tween;
    if (t.begun_ && t.TargetAlive()) {
      t.ResetChildren();
      t.lastLoop_ = 0;
      t.ShowLoop(0, 0);
    }
    // Lets the completion callback fire again next round; begun_ stays set, so start values are
    // not captured anew.
    t.completed_ = false;
    t.position_ = 0;
  }
}

}  // namespace eng
