/*
 * Runs the game server process, or hands over to the review command when the first argument is
 * "review". Settings are parsed first, then the stop signals are blocked, then the server binds
 * and serves on its own thread while the main thread waits for SIGTERM or SIGINT. Either signal
 * leads to Stop, a join and exit code 0.
 */
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <thread>

#include "server/Log.h"
#include "server/Review.h"
#include "server/Server.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "review")
    return hsrv::RunReviewCommand(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
  hsrv::Settings settings;
  bool help = false;
  if (auto err = hsrv::ParseSettings(std::vector<std::string>(argv + 1, argv + argc), settings, help)) {
    std::fprintf(stderr, "homestead-server: %s\n%s", err->c_str(), hsrv::SettingsHelp().c_str());
    return 2;
  }
  if (help) {
    std::fputs(hsrv::SettingsHelp().c_str(), stdout);
    return 0;
  }
  // Termination signals are taken by sigwait below, so every worker thread inherits the block.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);
  // A write to a connection the peer has closed then fails with EPIPE instead of killing the
  // process.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    hsrv::Server server(settings);
    server.Bind();
    std::thread serving([&] { server.Serve(); });
    int sig = 0;
    sigwait(&stop, &sig);
    hsrv::Log::Message(sig == SIGTERM ? "SIGTERM: finishing open requests" : "interrupted: finishing open requests");
    server.Stop();
    serving.join();
    hsrv::Log::Message("stopped");
  } catch (const std::exception& e) {
    hsrv::Log::Error(std::string("cannot start: ") + e.what());
    return 1;
  }
  return 0;
}
