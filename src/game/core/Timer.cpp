/*
 * Runs a static table of named callbacks from one hook in the Update phase. The first Timer to
 * start takes the hook and holds it until it is destroyed; a Timer started meanwhile does nothing.
 * Callbacks can be added before a Timer runs and wait in the table until then.
 */
#include "game/core/Timer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

void Timer::AddUpdate(const std::string& name, std::function<void()> callback) {
  if (HasUpdate(name)) return;
  actDict.emplace_back(name, std::make_shared<std::function<void()>>(std::move(callback)));
}

void Timer::RemoveUpdate(const std::string& name) {
  auto it = std::find_if(actDict.begin(), actDict.end(), [&](const Entry& e) { return e.first == name; });
  if (it == actDict.end()) return;
  *it->second = nullptr;  // a pass under way skips it: its owner may be gone already
  actDict.erase(it);
}

bool Timer::HasUpdate(const std::string& name) {
  return std::any_of(actDict.begin(), actDict.end(), [&](const Entry& e) { return e.first == name; });
}

size_t Timer::UpdateCount() { return actDict.size(); }

void Timer::Start() {
  if (running_) return;
  running_ = this;
  engine_ = eng::Engine::Current();
  if (engine_) hook_ = engine_->AddPhaseHook(eng::Phase::Update, [this] { Pass(); });
}

void Timer::OnDestroy() {
  if (running_ != this) return;
  // The stored engine is used only while it is still the current one, as it may have been replaced
  // since Start.
  if (engine_ && eng::Engine::Current() == engine_) engine_->RemovePhaseHook(hook_);
  running_ = nullptr;
}

void Timer::Pass() {
  if (!IsActiveAndEnabled()) return;
  // The table as it stood when the pass began; additions count from the next pass.
  std::vector<std::shared_ptr<std::function<void()>>> entries;
  entries.reserve(actDict.size());
  for (auto& e : actDict) entries.push_back(e.second);
  for (auto& fn : entries) {
    if (!*fn) continue;
    // A copy is called because a callback may remove itself, which sets *fn to null while it is
    // still running.
    auto call = *fn;
    call();
  }
}
