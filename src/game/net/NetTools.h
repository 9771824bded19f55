#pragma once
// Every exchange with the game server: a request is a task that sends one HTTPS request, decodes the
// answer into a record, hands it to the caller's callback and then broadcasts it on the event bus.
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/http/HttpAwait.h"
#include "engine/http/HttpTypes.h"
#include "game/core/EventManager.h"
#include "game/net/Envelope.h"
#include "game/net/HttpHeaderSet.h"
#include "game/net/SessionRenewal.h"

enum class AnswerForm { Enveloped, Plain };

// Where answers go after the caller's callback: the event bus, under the exact record type.
struct NetBus {
  template <class T>
  static void Broadcast(const T& record) {
    EventManager::SprotoBroadcastMessage<T>(record);
  }
  static void ProtocolError(int status, const std::string& message) {
    EventManager::OnNetProtocolError.BroadcastMessage(status, message);
  }
};

template <class T>
using NetCallback = std::function<void(const T&)>;
using NetFailCallback = std::function<void(const std::string&)>;
// The request's own refusal (envelope status, message), heard before the bus hears it.
using NetRefusedCallback = std::function<void(int, const std::string&)>;

class NetTools {
 public:
  static constexpr const char* head = "https://";

  // head + the game server's host (AppConfig's uri) + path.
  static std::string Address(const std::string& path);
  // Sets every header of the set on the request, in the set's order (replacing same-named ones).
  static void SetHttpHeader(eng::HttpRequest& request, const HttpHeaderSet& headers);
  // True when the HTTP client reports neither a connection failure nor an HTTP error status.
  static bool IsSuccess(const eng::HttpResponse& response) { return response.IsSuccess(); }

  // A POST with `body` as UTF-8 JSON, or a GET without a body; the run's header set on both.
  static eng::HttpRequest MakeRequest(const char* method, const std::string& path, std::string body);
  // Points the shared HTTP client at AppConfig's CA file; re-applied when the setting changes.
  static void ApplyTrustSettings();

  // Hands a finished request over: failure callback, or decoding, callback and broadcast through
  // `Sink` (Sink::Broadcast<T>(record), Sink::ProtocolError(status, message)). A refusal goes to
  // `refusedCallback` first, then to the sink like any other.
  template <class T, class Sink>
  static void Deliver(AnswerForm form, const std::string& path, const eng::HttpResponse& response,
                      const NetCallback<T>& callback, const NetFailCallback& failCallback,
                      const NetRefusedCallback& refusedCallback = nullptr);

  // ---- request tasks (start them in the Net work group: CoroutineMgr::StartCoroutine) ----
  // Enveloped POST of `postJson`; the answer's data decodes into T.
  template <class T, class Sink = NetBus>
  static eng::Task HttpPostConnectEx(std::string url, std::string postJson, NetCallback<T> callback = nullptr,
                                     NetFailCallback failCallback = nullptr,
                                     NetRefusedCallback refusedCallback = nullptr) {
    return Run<T, Sink>("POST", AnswerForm::Enveloped, std::move(url), std::move(postJson), std::move(callback),
                        std::move(failCallback), std::move(refusedCallback));
  }
  // Enveloped POST of a request record.
  template <class T, class Sink = NetBus, class Request>
  requires rec::IsRecordV<Request>
  static eng::Task HttpPostConnectEx(std::string url, const Request& request, NetCallback<T> callback = nullptr,
                                     NetFailCallback failCallback = nullptr,
                                     NetRefusedCallback refusedCallback = nullptr) {
    return HttpPostConnectEx<T, Sink>(std::move(url), rec::ToJsonText(request), std::move(callback),
                                      std::move(failCallback), std::move(refusedCallback));
  }
  // Enveloped GET.
  template <class T, class Sink = NetBus>
  static eng::Task HttpGetConnectEx(std::string url, NetCallback<T> callback = nullptr,
                                    NetFailCallback failCallback = nullptr,
                                    NetRefusedCallback refusedCallback = nullptr) {
    return Run<T, Sink>("GET", AnswerForm::Enveloped, std::move(url), {}, std::move(callback), std::move(failCallback),
                        std::move(refusedCallback));
  }
  // Plain POST: the whole body decodes into T.
  template <class T, class Sink = NetBus>
  static eng::Task HttpPostConnect(std::string url, std::string postJson, NetCallback<T> callback = nullptr,
                                   NetFailCallback failCallback = nullptr) {
    return Run<T, Sink>("POST", AnswerForm::Plain, std::move(url), std::move(postJson), std::move(callback),
                        std::move(failCallback));
  }
  template <class T, class Sink = NetBus, class Request>
  requires rec::IsRecordV<Request>
  static eng::Task HttpPostConnect(std::string url, const Request& request, NetCallback<T> callback = nullptr,
                                   NetFailCallback failCallback = nullptr) {
    return HttpPostConnect<T, Sink>(std::move(url), rec::ToJsonText(request), std::move(callback),
                                    std::move(failCallback));
  }
  // Plain GET.
  template <class T, class Sink = NetBus>
  static eng::Task HttpGetConnect(std::string url, NetCallback<T> callback = nullptr,
                                  NetFailCallback failCallback = nullptr) {
    return Run<T, Sink>("GET", AnswerForm::Plain, std::move(url), {}, std::move(callback), std::move(failCallback));
  }

 private:
  // The request is built when the task starts, so it carries the header set as it is then. The
  // answer is handled as soon as the HTTP poll has it, ahead of the frame's updates, so whoever
  // polls for it in this frame (the task queue) already sees it; the task owns the request until
  // then, and stopping it drops the answer.
  // A request refused with HTTP 401 while it carried a session waits for one new login and is sent
  // again once with the new session; when the login fails it fails like a lost answer.
  template <class T, class Sink>
  static eng::Task Run(const char* method, AnswerForm form, std::string url, std::string body, NetCallback<T> callback,
                       NetFailCallback failCallback, NetRefusedCallback refusedCallback = nullptr) {
    for (bool mayRenew = true;; mayRenew = false) {
      eng::HttpRequest request = MakeRequest(method, url, body);
      const bool renewable = mayRenew && CarriesSession(request) && SessionRenewal::Available();
      auto renew = std::make_shared<bool>(false);
      auto op = eng::StartHttp(std::move(request), [renewable, renew, form, url, callback, failCallback,
                                                    refusedCallback](eng::HttpResponse& response) {
        if (renewable && response.status == 401) {
          *renew = true;
          return;
        }
        Deliver<T, Sink>(form, url, response, callback, failCallback, refusedCallback);
      });
      co_await eng::WaitFor(op);
      if (!*renew) co_return;
      std::shared_ptr<const SessionRenewal::State> renewal = SessionRenewal::Join();
      eng::WaitUntil renewed([renewal] { return renewal->done; });
      co_await renewed;
      if (!renewal->ok) {
        eng::Log::Warning("request " + url + " failed: the session could not be renewed");
        if (failCallback) failCallback("HTTP 401");
        co_return;
      }
    }
  }
  static bool CarriesSession(const eng::HttpRequest& request);
};

template <class T, class Sink>
void NetTools::Deliver(AnswerForm form, const std::string& path, const eng::HttpResponse& response,
                       const NetCallback<T>& callback, const NetFailCallback& failCallback,
                       const NetRefusedCallback& refusedCallback) {
  if (!IsSuccess(response)) {
    eng::Log::Warning("request " + path + " failed: " + response.error);
    if (failCallback) failCallback(response.error);
    return;
  }
  if (response.body.empty()) {
    eng::Log::Warning("request " + path + " answered with an empty body");
    if (failCallback) failCallback(response.error);
    return;
  }
  rec::Answer<T> a =
      form == AnswerForm::Enveloped ? rec::DecodeEnveloped<T>(response.body) : rec::DecodePlain<T>(response.body);
  switch (a.kind) {
    case rec::AnswerKind::DecodeFailed:
      // Reported like a lost answer, so every retry and box offered for those covers it too.
      eng::Log::Error("request " + path + ": undecodable answer: " + a.error);
      if (failCallback) failCallback("undecodable answer: " + a.error);
      return;
    case rec::AnswerKind::ProtocolError:
      eng::Log::Warning("request " + path + " refused: status " + std::to_string(a.status) + " " + a.message);
      if (refusedCallback) refusedCallback(a.status, a.message);
      Sink::ProtocolError(a.status, a.message);
      return;
    case rec::AnswerKind::Record:
      break;
  }
  if (callback) callback(a.record);
  Sink::template Broadcast<T>(a.record);
}
