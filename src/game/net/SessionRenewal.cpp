/*
 * Keeps one shared renewal: while it runs, Join hands callers the same State, and the renewer's
 * answer fills that State in for them to see.
 */
#include "game/net/SessionRenewal.h"

#include "engine/core/Log.h"

namespace {
struct Shared {
  SessionRenewal::Renewer renewer;
  std::shared_ptr<SessionRenewal::State> running;
  bool held = false;
};
Shared& S() {
  static Shared s;
  return s;
}
}  // namespace

void SessionRenewal::SetRenewer(Renewer renewer) { S().renewer = std::move(renewer); }
bool SessionRenewal::Available() { return bool(S().renewer); }
bool SessionRenewal::Running() { return S().running != nullptr; }
void SessionRenewal::Hold(bool held) { S().held = held; }

std::shared_ptr<const SessionRenewal::State> SessionRenewal::Join() {
  if (S().running) return S().running;
  auto state = std::make_shared<State>();
  if (!S().renewer || S().held) {
    state->done = true;
    return state;
  }
  // Set before the renewer is called, so that one answering at once still finds and clears it.
  S().running = state;
  eng::Log::Warning("session ended by the server: logging in again");
  S().renewer([state](bool ok) {
    if (state->done) return;
    state->done = true;
    state->ok = ok;
    if (S().running == state) S().running.reset();
  });
  return state;
}

void SessionRenewal::ResetForTests() { S() = Shared{}; }
