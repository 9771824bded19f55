/*
 * Starts the desktop's opener program for web addresses and passes on quit requests. OpenUrl
 * checks the address, spawns the opener and leaves a detached thread to wait for it. Quit raises
 * an atomic flag that QuitRequested can read from any thread.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

extern char** environ;

namespace eng::Platform {
namespace {
std::atomic<bool> g_quit{false};
std::string& Opener() {
  static std::string program = "xdg-open";
  return program;
}

bool IsWebAddress(const std::string& url) {
  auto colon = url.find("://");
  if (colon == std::string::npos) return false;
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  if (scheme != "http" && scheme != "https") return false;
  // Control characters never belong in an address.
  return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; }) &&
         url.size() > colon + 3;
}
}  // namespace

bool OpenUrl(const std::string& url) {
  if (!IsWebAddress(url)) {
    Log::Warning("OpenUrl: refused a non-web address");
    return false;
  }
  std::string program = Opener();
  std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  // posix_spawnp searches PATH and returns the error code itself, so rc is tested rather than
  // errno.
  int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (rc != 0) {
    Log::Warning("OpenUrl: cannot start " + program);
    return false;
  }
  // Reap the opener without holding up the frame.
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
  return true;
}

void Quit() {
  g_quit = true;
  if (Engine* e = Engine::Current()) e->Quit();
  // Events can only be queued once SDL's event subsystem is up; before that the flag alone carries
  // the request.
  if (SDL_WasInit(SDL_INIT_EVENTS)) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
  }
}

bool QuitRequested() { return g_quit.load(); }
void ResetQuitForTest() { g_quit = false; }
void SetUrlOpenerForTest(const std::string& program) { Opener() = program; }

}  // namespace eng::Platform
