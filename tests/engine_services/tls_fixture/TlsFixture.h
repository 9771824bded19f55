#pragma once
// Loopback HTTPS (or plain HTTP) server on a free port, with a self-signed certificate made
// at run time. Handlers are registered before Start().
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace hstest {

// Writes cert.pem and key.pem (EC P-256, CN=localhost, SAN localhost/127.0.0.1) into folder.
void MakeSelfSignedCert(const std::filesystem::path& folder);

class LoopbackServer {
 public:
  explicit LoopbackServer(bool tls = true);
  ~LoopbackServer();
  httplib::Server& Http() { return *server_; }
  void Start();
  void Stop();
  int Port() const { return port_; }
  std::string BaseUrl() const;  // https://127.0.0.1:<port>
  std::string CaFile() const { return (dir_ / "cert.pem").string(); }
  // TCP connections accepted so far.
  int Accepted() const { return accepted_.load(); }

 private:
  bool tls_;
  std::filesystem::path dir_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<int> accepted_{0};
  std::mutex portsMutex_;
  std::set<int> ports_;
};

// A fresh empty temporary folder, removed by the destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace hstest
