#include "ServerProcess.h"

#include "TlsFixture.h"

#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace nettest {

namespace {
std::string Hex(const unsigned char* p, size_t n) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += digits[p[i] >> 4];
    s += digits[p[i] & 15];
  }
  return s;
}
}  // namespace

ServerProcess::ServerProcess() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "hsnet-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  dir_ = tmpl;
  hstest::MakeSelfSignedCert(dir_);
  unsigned char raw[32];
  RAND_bytes(raw, sizeof raw);
  secret_ = Hex(raw, sizeof raw);
  std::ofstream(dir_ / "sdk-token.key") << secret_ << "\n";

  const std::string exe = std::string(HS_BINARY_DIR) + "/server/homestead-server";
  const std::string portFile = (dir_ / "port").string();
  std::vector<std::string> args = {exe,
                                   "--dev",
                                   "--quiet",
                                   "--port", "0",
                                   "--port-file", portFile,
                                   "--db", (dir_ / "game.db").string(),
                                   "--cert", (dir_ / "cert.pem").string(),
                                   "--key", (dir_ / "key.pem").string(),
                                   "--token-secret", (dir_ / "sdk-token.key").string(),
                                   "--data", std::string(HS_SOURCE_DIR) + "/server/data",
                                   "--sync", "normal"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // The server must not outlive a test run that crashed.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(1);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(portFile);
    if (in >> port_ && port_ > 0) return;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      throw std::runtime_error("homestead-server exited at start (" + exe + ")");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  throw std::runtime_error("homestead-server did not report its port");
}

ServerProcess::~ServerProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 500 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (waitpid(pid_, &status, WNOHANG) == 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::string ServerProcess::SdkToken(long long uid, long long expiresInSeconds) const {
  const std::string body = std::to_string(uid) + "." + std::to_string(std::time(nullptr) + expiresInSeconds);
  unsigned char mac[32];
  unsigned int len = 0;
  HMAC(EVP_sha256(), secret_.data(), static_cast<int>(secret_.size()),
       reinterpret_cast<const unsigned char*>(body.data()), body.size(), mac, &len);
  return body + "." + Hex(mac, len);
}

}  // namespace nettest
