#pragma once
// A session the server has ended (HTTP 401) is renewed once by logging in again; every request
// refused meanwhile waits for the same renewal and is then sent again once.
#include <functional>
#include <memory>
#include <vector>

class SessionRenewal {
 public:
  // Logs in again and calls `done` with whether a new session is in place. Set by the login.
  using Renewer = std::function<void(std::function<void(bool ok)> done)>;
  static void SetRenewer(Renewer renewer);
  static bool Available();

  struct State {
    bool done = false;
    bool ok = false;
  };
  // While held, an ended session is not renewed: Join answers "not renewed" at once. Held while the
  // player's account is being deleted, where a new login would bring the deleted player back.
  static void Hold(bool held);
  // Starts a renewal, or joins the one under way.
  static std::shared_ptr<const State> Join();
  static bool Running();
  static void ResetForTests();
};
