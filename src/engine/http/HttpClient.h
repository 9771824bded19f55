#pragma once
// HTTPS client on one libcurl multi handle, advanced by Poll() once a frame on the main thread.
// Poll never blocks and the client starts no threads; connections are kept and reused.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/http/HttpTypes.h"

struct SDL_Surface;

namespace eng {

struct HttpSettings {
  std::string caFile;             // extra trust anchor (e.g. the local server's certificate); empty = system store
  long connectTimeoutMs = 10000;  // the "platform" connect limit
  long totalTimeoutMs = 120000;   // generous overall limit per request
  std::string userAgent = "Homestead/1.0";
  // Compressed answers save mobile data on the large configuration tables; empty asks for none.
  std::string acceptEncoding = "gzip";
  // An answer larger than this is cut off and reported as a transport failure.
  size_t maxBodyBytes = 64u << 20;
};

using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

class HttpClient {
 public:
  using Callback = std::function<void(HttpResponse&)>;
  using PictureCallback = std::function<void(HttpResponse&, SurfacePtr)>;

  explicit HttpClient(HttpSettings settings = {});
  ~HttpClient();  // drops everything in flight; no callback runs
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  static HttpClient& Shared();

  void Configure(HttpSettings settings);  // applies to requests sent afterwards
  const HttpSettings& Settings() const { return settings_; }

  // Starts a transfer; the callback runs from a later Poll(), never inside Send.
  HttpRequestId Send(HttpRequest request, Callback done);
  // GET of a picture; the body is decoded (PNG/JPEG) into pixels on success, else null.
  HttpRequestId GetPicture(const std::string& url, PictureCallback done);
  // The callback of a cancelled request never runs. Unknown or finished ids are ignored.
  void Cancel(HttpRequestId id);
  bool IsInFlight(HttpRequestId id) const { return transfers_.count(id) != 0; }

  // Advances transfers and runs the callbacks of those that finished. Non-blocking.
  void Poll();
  // Blocks up to timeoutMs for socket activity (tools, benchmarks and tests; never in a frame).
  void Wait(int timeoutMs);
  size_t InFlight() const { return transfers_.size(); }
  // Drops every transfer (no callbacks) and every kept connection.
  void Reset();
  // Connections opened so far (new TCP connections; reused ones are not counted).
  long ConnectionsOpened() const { return connectionsOpened_; }

 private:
  struct Transfer;
  void Finish(Transfer& t, int curlCode);

  HttpSettings settings_;
  void* multi_ = nullptr;  // CURLM*
  HttpRequestId nextId_ = 1;
  long connectionsOpened_ = 0;
  std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> transfers_;
  std::vector<Transfer*> delivering_;  // finished, callbacks running in this Poll
};

// Owns one request: cancels it when destroyed, so an answer that arrives after its owner died
// is dropped. Movable.
class HttpCall {
 public:
  HttpCall() = default;
  HttpCall(HttpClient& client, HttpRequestId id) : client_(&client), id_(id) {}
  HttpCall(HttpCall&& o) noexcept : client_(o.client_), id_(o.id_) { o.id_ = 0; }
  HttpCall& operator=(HttpCall&& o) noexcept {
    if (this != &o) {
      Cancel();
      client_ = o.client_;
      id_ = o.id_;
      o.id_ = 0;
    }
    return *this;
  }
  ~HttpCall() { Cancel(); }
  void Cancel() {
    if (client_ && id_) client_->Cancel(id_);
    id_ = 0;
  }
  bool Pending() const { return client_ && id_ && client_->IsInFlight(id_); }
  HttpRequestId Id() const { return id_; }

 private:
  HttpClient* client_ = nullptr;
  HttpRequestId id_ = 0;
};

}  // namespace eng
