/*
 * Starts the server fixture on construction and turns a failed start into an exception.
 */
#include "ServerProcess.h"

#include <stdexcept>

namespace nettest {

ServerProcess::ServerProcess() {
  hstest::LocalServerOptions options("hsnet");
  options.extraArgs = {"--sync", "normal"};
  std::string error;
  if (!server_.Start(options, &error)) throw std::runtime_error(error);
}

}  // namespace nettest
