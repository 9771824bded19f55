/*
 * Provides temporary folders, a throwaway certificate and a loopback server for tests that need
 * real connections. The constructor prepares the folder, certificate and server object, Start
 * binds a port and serves on a background thread, and Stop ends that thread. The destructor stops
 * the server before it deletes the folder.
 */
#include "TlsFixture.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace hstest {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "hs-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs a writable buffer, and path_ is taken
  // from it afterwards.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload does not throw on a file system error, which matters in a destructor.
  std::filesystem::remove_all(path_, ec);
}

void MakeSelfSignedCert(const std::filesystem::path& folder) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  if (!key) throw std::runtime_error("key generation failed");
  X509* cert = X509_new();
  // Versions count from zero, so 2 means X.509 v3, the version that allows the extensions added
  // below.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), static_cast<long>(::getpid()) ^ std::rand());
  // Starts a minute in the past, so a small clock difference does not make the certificate not yet
  // valid.
  X509_gmtime_adj(X509_getm_notBefore(cert), -60);
  X509_gmtime_adj(X509_getm_notAfter(cert), 3600L * 24);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
  // The issuer is the subject itself, which together with signing by its own key makes it
  // self-signed.
  X509_set_issuer_name(cert, name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  // Clients check the host against the alternative names, and BaseUrl uses the IP address, so that
  // entry is needed too. CA:TRUE lets the same file serve as the client's CA.
  for (auto [nid, value] : {std::pair{NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1"},
                            std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
  }
  // Signing comes last, because the signature covers the fields and extensions set above.
  X509_sign(cert, key, EVP_sha256());
  FILE* f = std::fopen((folder / "cert.pem").c_str(), "w");
  PEM_write_X509(f, cert);
  std::fclose(f);
  f = std::fopen((folder / "key.pem").c_str(), "w");
  PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(f);
  X509_free(cert);
  EVP_PKEY_free(key);
}

LoopbackServer::LoopbackServer(bool tls) : tls_(tls) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "hs-tls-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  dir_ = tmpl;
  if (tls_) {
    MakeSelfSignedCert(dir_);
    server_ = std::make_unique<httplib::SSLServer>(CaFile().c_str(), (dir_ / "key.pem").c_str());
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  server_->set_socket_options([this](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  });
  server_->set_keep_alive_max_count(100000);
  server_->set_keep_alive_timeout(5);
}

LoopbackServer::~LoopbackServer() {
  Stop();
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void LoopbackServer::Start() {
  // A new client port means a new connection.
  server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
    // Request handlers run on the server's worker threads, so the set needs the lock.
    std::lock_guard lock(portsMutex_);
    // insert reports whether the port is new: two requests over one kept-alive connection count
    // once.
    if (ports_.insert(req.remote_port).second) ++accepted_;
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // Binding happens before the thread starts, so port_ is settled and a failure is thrown to the
  // caller.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("cannot bind loopback port");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void LoopbackServer::Stop() {
  // After a join the thread is no longer joinable, so calling Stop again, as the destructor does,
  // has no effect.
  if (thread_.joinable()) {
    server_->stop();
    thread_.join();
  }
}

std::string LoopbackServer::BaseUrl() const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

}  // namespace hstest
