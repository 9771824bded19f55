/*
 * Starts HTTP requests and ties each to an operation that a task can await. Each starter sends
 * with a callback that completes the operation, then stores the call and a cancel hook in it.
 * Callbacks and hooks hold the operation weakly: a strong pointer in its own hook would keep it
 * alive forever.
 */
#include "engine/http/HttpAwait.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace eng {

std::shared_ptr<HttpOperation> StartHttp(HttpRequest request, HttpClient& client) {
  auto op = std::make_shared<HttpOperation>();
  std::weak_ptr<HttpOperation> weak = op;
  HttpRequestId id = client.Send(std::move(request), [weak](HttpResponse& r) {
    if (auto o = weak.lock()) o->Complete(std::move(r));
  });
  op->call = HttpCall(client, id);
  op->SetOnCancel([weak] {
    if (auto o = weak.lock()) o->call.Cancel();
  });
  return op;
}

namespace {
// Carries no response, since the handler consumes the answer during the client's poll.
class HandledHttp : public Operation {
 public:
  HttpCall call;
};
}  // namespace

std::shared_ptr<Operation> StartHttp(HttpRequest request, AnswerHandler onAnswer, HttpClient& client) {
  auto op = std::make_shared<HandledHttp>();
  std::weak_ptr<HandledHttp> weak = op;
  // Copied before the request is moved away, for the log messages.
  const std::string url = request.url;
  HttpRequestId id = client.Send(std::move(request), [weak, url, onAnswer = std::move(onAnswer)](HttpResponse& r) {
    auto o = weak.lock();
    if (!o) return;
    try {
      if (onAnswer) onAnswer(r);
    } catch (const std::exception& e) {
      Log::Error("HTTP: the handler of " + url + " failed: " + e.what());
    } catch (...) {
      Log::Error("HTTP: the handler of " + url + " failed");
    }
    // Also reached after a caught exception, so the awaiting task goes on either way.
    o->Complete();
  });
  op->call = HttpCall(client, id);
  op->SetOnCancel([weak] {
    if (auto o = weak.lock()) o->call.Cancel();
  });
  return op;
}

std::shared_ptr<PictureOperation> StartPicture(const std::string& url, HttpClient& client) {
  auto op = std::make_shared<PictureOperation>();
  std::weak_ptr<PictureOperation> weak = op;
  HttpRequestId id = client.GetPicture(url, [weak](HttpResponse& r, SurfacePtr pixels) {
    if (auto o = weak.lock()) {
      // Both fields are filled before Complete, because the task may read them once the operation
      // is done.
      o->response = std::move(r);
      o->pixels = std::move(pixels);
      o->Complete();
    }
  });
  op->call = HttpCall(client, id);
  op->SetOnCancel([weak] {
    if (auto o = weak.lock()) o->call.Cancel();
  });
  return op;
}

}  // namespace eng
