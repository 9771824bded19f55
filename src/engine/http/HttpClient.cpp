/*
 * Drives HTTP transfers through one curl multi handle. Send builds a Transfer, files it in
 * transfers_ under its id and starts it; curl's hooks fill its response as data arrives. Poll
 * collects the ended transfers, has Finish set status and error, and only then runs the callbacks,
 * which may therefore send, cancel or reset. An easy handle has to leave the multi handle before
 * its Transfer is destroyed.
 */
#include "engine/http/HttpClient.h"

#include <SDL_image.h>
#include <curl/curl.h>
#include <strings.h>

#include <mutex>

#include "engine/core/Log.h"

namespace eng {
namespace {

CURLM* M(void* m) { return static_cast<CURLM*>(m); }

CURLM* NewMulti() {
  CURLM* m = curl_multi_init();
  // A few connections per host at most; one is enough for the game server.
  curl_multi_setopt(m, CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
  // Lets HTTP/2 requests to the same host share a connection.
  curl_multi_setopt(m, CURLMOPT_PIPELINING, CURLPIPE_MULTIPLEX);
  return m;
}

void FreeSurface(SDL_Surface* s) {
  if (s) SDL_FreeSurface(s);
}

void GlobalInit() {
  // curl's global set-up is per process, while several clients may be constructed.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Header lines arrive with their line end: " text/html\r\n" becomes "text/html".
std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

}  // namespace

// Header names compare without regard to case and the first match wins. The pointer refers into
// this response, so it is good only while headers stays unchanged.
const std::string* HttpResponse::Header(const std::string& name) const {
  for (auto& h : headers)
    if (strcasecmp(h.name.c_str(), name.c_str()) == 0) return &h.value;
  return nullptr;
}

// curl keeps raw pointers to this object, its error buffer, header list and request body. It is
// therefore held by unique_ptr: moving the owner into the map or out of it leaves the address
// unchanged.
struct HttpClient::Transfer {
  HttpRequestId id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  HttpRequest request;
  HttpResponse response;
  Callback done;
  size_t maxBody = 0;
  bool tooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (headers) curl_slist_free_all(headers);
    if (easy) curl_easy_cleanup(easy);
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    // Tested before appending, so the body never exceeds maxBody: with a limit of 100 and 90 bytes
    // stored, a chunk of 20 is refused whole.
    if (t->response.body.size() + size * count > t->maxBody) {
      t->tooLarge = true;
      return 0;  // curl ends the transfer with a write error
    }
    t->response.body.append(data, size * count);
    return size * count;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
      t->response.headers.clear();  // a new answer (after 100-continue or a redirect)
    } else if (auto colon = line.find(':'); colon != std::string::npos) {
      // Splits at the first colon, so "X: a:80" gives the name "X" and the value "a:80". The blank
      // line ending the headers has no colon and is skipped.
      t->response.headers.push_back({Trim(line.substr(0, colon)), Trim(line.substr(colon + 1))});
    }
    return size * count;
  }
};

HttpClient::HttpClient(HttpSettings settings) : settings_(std::move(settings)) {
  GlobalInit();
  multi_ = NewMulti();
}

HttpClient::~HttpClient() {
  for (auto& [id, t] : transfers_) curl_multi_remove_handle(M(multi_), t->easy);
  transfers_.clear();
  curl_multi_cleanup(M(multi_));
}

void HttpClient::Reset() {
  for (auto& [id, t] : transfers_) curl_multi_remove_handle(M(multi_), t->easy);
  transfers_.clear();
  // These belong to the Poll now running, so they can't be freed here; clearing done keeps their
  // callbacks from being called.
  for (Transfer* t : delivering_) t->done = nullptr;
  curl_multi_cleanup(M(multi_));
  multi_ = NewMulti();
}

HttpClient& HttpClient::Shared() {
  static HttpClient client;
  return client;
}

// Send reads the settings for each request, so transfers already started keep the old ones.
void HttpClient::Configure(HttpSettings settings) { settings_ = std::move(settings); }

// The callback never runs in here, even when the request fails at once; it waits for a Poll.
HttpRequestId HttpClient::Send(HttpRequest request, Callback done) {
  auto t = std::make_unique<Transfer>();
  t->id = nextId_++;
  t->request = std::move(request);
  t->done = std::move(done);
  t->maxBody = settings_.maxBodyBytes;
  CURL* e = curl_easy_init();
  t->easy = e;
  curl_easy_setopt(e, CURLOPT_URL, t->request.url.c_str());
  // Poll uses this pointer to get from a finished easy handle back to its Transfer.
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  // Keeps curl from using signals for timeouts, which doesn't go well with threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  // The first URL may be http, but a redirect to anything other than https fails the transfer.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  // curl then decompresses the body before OnBody, so maxBody counts decoded bytes.
  if (!settings_.acceptEncoding.empty()) curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, settings_.acceptEncoding.c_str());
  // Certificates are always checked; the setting only adds a trust anchor.
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings_.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, settings_.caFile.c_str());
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, settings_.connectTimeoutMs);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, settings_.totalTimeoutMs);
  curl_easy_setopt(e, CURLOPT_USERAGENT, settings_.userAgent.c_str());
  curl_easy_setopt(e, CURLOPT_TCP_KEEPALIVE, 1L);

  const std::string& m = t->request.method;
  if (m == "GET") {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  } else {
    if (m == "POST")
      curl_easy_setopt(e, CURLOPT_POST, 1L);
    else
      curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, m.c_str());
    // curl doesn't copy the body, so it must stay untouched in the Transfer. For methods such as
    // PUT, this option makes curl send a body as for POST, with only the method word replaced. The
    // explicit size lets bodies contain zero bytes.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->request.body.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->request.body.size()));
  }
  // A caller's own Expect header is kept. Otherwise "Expect:" without a value is added, which
  // makes curl leave that header out.
  bool hasExpect = false;
  for (auto& h : t->request.headers) {
    if (strcasecmp(h.name.c_str(), "Expect") == 0) hasExpect = true;
    // "Name;" is curl's way to send a header with an empty value.
    std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
    t->headers = curl_slist_append(t->headers, line.c_str());
  }
  // No 100-continue round trip for large bodies.
  if (!hasExpect) t->headers = curl_slist_append(t->headers, "Expect:");
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

  HttpRequestId id = t->id;
  CURLMcode rc = curl_multi_add_handle(M(multi_), e);
  if (rc != CURLM_OK) {
    // Deliver the failure on a later Poll like any other answer.
    t->response.transportFailed = true;
    t->response.error = curl_multi_strerror(rc);
  }
  transfers_.emplace(id, std::move(t));
  // Put the request on the wire now rather than at the next frame's poll: on a kept connection
  // the answer is then usually there by that poll. Finished transfers still wait for Poll.
  if (rc == CURLM_OK) {
    int running = 0;
    curl_multi_perform(M(multi_), &running);
  }
  return id;
}

// Decodes during Poll, before the caller's callback. The callback also runs after a failure, then
// with null pixels; an undecodable picture sets error but not transportFailed.
HttpRequestId HttpClient::GetPicture(const std::string& url, PictureCallback done) {
  HttpRequest req;
  req.url = url;
  return Send(std::move(req), [done = std::move(done)](HttpResponse& r) {
    SurfacePtr pixels(nullptr, &FreeSurface);
    if (r.IsSuccess() && !r.body.empty()) {
      // Reads the body in place without copying it; the 1 passed to IMG_Load_RW makes it close rw.
      SDL_RWops* rw = SDL_RWFromConstMem(r.body.data(), static_cast<int>(r.body.size()));
      pixels.reset(IMG_Load_RW(rw, 1));
      if (!pixels) {
        r.error = std::string("picture not decodable: ") + IMG_GetError();
        Log::Warning("HTTP: " + r.error);
      }
    }
    if (done) done(r, std::move(pixels));
  });
}

void HttpClient::Cancel(HttpRequestId id) {
  // Answers of the current Poll have left transfers_, so they are silenced here instead of
  // removed.
  for (Transfer* t : delivering_)
    if (t->id == id) t->done = nullptr;
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return;
  curl_multi_remove_handle(M(multi_), it->second->easy);
  transfers_.erase(it);
}

void HttpClient::Finish(Transfer& t, int code) {
  auto& r = t.response;
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  r.status = status;
  long connects = 0;
  // Counts new connections only; a transfer on a kept one adds 0.
  if (curl_easy_getinfo(t.easy, CURLINFO_NUM_CONNECTS, &connects) == CURLE_OK) connectionsOpened_ += connects;
  if (code != CURLE_OK) {
    r.transportFailed = true;
    r.timedOut = code == CURLE_OPERATION_TIMEDOUT;
    // The size limit comes first because curl itself would report just a write error. Next comes
    // the detailed text, then the generic one for the code.
    r.error = t.tooLarge       ? "answer larger than " + std::to_string(t.maxBody) + " bytes"
              : t.errorText[0] ? t.errorText
                               : curl_easy_strerror(static_cast<CURLcode>(code));
    if (t.tooLarge) r.body.clear();
  } else if (status >= 400) {
    // An HTTP error is still an answer: a 404 sets error to "HTTP 404", keeps the body and leaves
    // transportFailed unset.
    r.error = "HTTP " + std::to_string(status);
  }
}

void HttpClient::Poll() {
  if (transfers_.empty()) return;
  int running = 0;
  curl_multi_perform(M(multi_), &running);

  // Collect first: callbacks may send or cancel requests.
  std::vector<std::unique_ptr<Transfer>> finished;
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(M(multi_), &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
    // Copied before the handle is removed, since removal invalidates msg.
    CURLcode code = msg->data.result;
    curl_multi_remove_handle(M(multi_), msg->easy_handle);
    auto it = transfers_.find(t->id);
    if (it == transfers_.end()) continue;
    Finish(*t, code);
    finished.push_back(std::move(it->second));
    transfers_.erase(it);
  }
  // Requests that never reached the multi handle.
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    // Transfers that Finish marked as failed are already out of the map, so this finds just those
    // curl refused in Send.
    if (it->second->response.transportFailed) {
      finished.push_back(std::move(it->second));
      it = transfers_.erase(it);
    } else {
      ++it;
    }
  }
  // The whole batch is listed before the first callback, so that one can cancel a later answer.
  for (auto& t : finished) delivering_.push_back(t.get());
  for (auto& t : finished) {
    if (!t->done) continue;
    // Moved to a local so that a callback cancelling its own request doesn't destroy itself while
    // running.
    auto done = std::move(t->done);
    t->done = nullptr;
    done(t->response);
  }
  delivering_.clear();
}

// Sleeps until there is socket activity or the time is up, and delivers nothing; a Poll has to
// follow. With no transfers it returns at once.
void HttpClient::Wait(int timeoutMs) {
  if (transfers_.empty()) return;
  int fds = 0;
  curl_multi_poll(M(multi_), nullptr, 0, timeoutMs, &fds);
}

}  // namespace eng
