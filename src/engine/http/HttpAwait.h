#pragma once
// HTTP requests awaited by resumable tasks:
//
//   eng::HttpResponse r = co_await eng::HttpAwait(request);
//
// The answer arrives in the Net phase and the task goes on in the same frame's Tasks phase. When
// the task is stopped first (its host died, its work group was cleared) the request is cancelled.
// Build the request as a named local before co_await: GCC 12 copies brace-built temporaries in a
// co_await operand bytewise into the coroutine frame, which corrupts their strings.
#include <functional>
#include <memory>

#include "engine/core/Task.h"
#include "engine/http/HttpClient.h"

namespace eng {

class HttpOperation : public Pending<HttpResponse> {
 public:
  HttpCall call;  // cancels the transfer when the operation goes away
};

class PictureOperation : public Operation {
 public:
  HttpResponse response;
  SurfacePtr pixels{nullptr, nullptr};
  HttpCall call;
};

// Sends at once; the operation completes with the answer (also a failed one).
std::shared_ptr<HttpOperation> StartHttp(HttpRequest request, HttpClient& client = HttpClient::Shared());
// Sends at once; `onAnswer` handles the answer inside HttpClient::Poll (the Net phase, ahead of the
// frame's updates), then the operation completes. A cancelled request never calls it. An exception
// from `onAnswer` is logged and does not reach the other answers of that poll.
using AnswerHandler = std::function<void(HttpResponse&)>;
std::shared_ptr<Operation> StartHttp(HttpRequest request, AnswerHandler onAnswer,
                                     HttpClient& client = HttpClient::Shared());
std::shared_ptr<PictureOperation> StartPicture(const std::string& url, HttpClient& client = HttpClient::Shared());

struct HttpAwait {
  explicit HttpAwait(HttpRequest request, HttpClient& client = HttpClient::Shared())
      : op(StartHttp(std::move(request), client)), wait(op) {}
  bool await_ready() noexcept { return wait.await_ready(); }
  void await_suspend(Task::Handle h) noexcept { wait.await_suspend(h); }
  HttpResponse await_resume() { return std::move(op->Value()); }

  std::shared_ptr<HttpOperation> op;
  WaitFor wait;
};

struct PictureResult {
  HttpResponse response;
  SurfacePtr pixels{nullptr, nullptr};  // null when the download or decoding failed
};

struct PictureAwait {
  explicit PictureAwait(const std::string& url, HttpClient& client = HttpClient::Shared())
      : op(StartPicture(url, client)), wait(op) {}
  bool await_ready() noexcept { return wait.await_ready(); }
  void await_suspend(Task::Handle h) noexcept { wait.await_suspend(h); }
  PictureResult await_resume() { return {std::move(op->response), std::move(op->pixels)}; }

  std::shared_ptr<PictureOperation> op;
  WaitFor wait;
};

}  // namespace eng
