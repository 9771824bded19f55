/*
 * Turns the asynchronous client into a blocking call for tests: CallOnce sends, then pumps the
 * client until the answer arrives or 15 seconds pass. The sink is handed over as a type, so its
 * records are static; they are cleared at the start of a call and copied into the Outcome at its
 * end, which means calls must not overlap.
 */
#pragma once
// Sends one request through the real HTTP client and hands the answer to the transport's answer
// handling, recording what reached the callbacks and the bus.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "engine/http/HttpClient.h"
#include "game/net/NetTools.h"

namespace nettest {

struct RecordingSink {
  static inline int broadcasts = 0;
  static inline std::vector<std::pair<int, std::string>> protocolErrors;
  template <class T>
  static void Broadcast(const T&) {
    ++broadcasts;
  }
  static void ProtocolError(int status, const std::string& message) { protocolErrors.emplace_back(status, message); }
  static void Reset() {
    broadcasts = 0;
    protocolErrors.clear();
  }
};

template <class T>
struct Outcome {
  bool finished = false;
  int callbacks = 0;
  T record{};
  int failures = 0;
  std::string failText;
  std::vector<std::pair<int, std::string>> protocolErrors;
  int broadcasts = 0;
  // CallOnce passes no refusal callback, so a refusal shows only through what the sink recorded.
  bool Refused() const { return !protocolErrors.empty(); }
};

template <class T>
Outcome<T> CallOnce(eng::HttpClient& client, eng::HttpRequest request, AnswerForm form = AnswerForm::Enveloped) {
  RecordingSink::Reset();
  Outcome<T> out;
  // The request is moved into Send below, so its URL is copied out first.
  const std::string url = request.url;
  client.Send(std::move(request), [&](eng::HttpResponse& r) {
    out.finished = true;
    NetTools::Deliver<T, RecordingSink>(
        form, url, r,
        [&](const T& rec) {
          ++out.callbacks;
          out.record = rec;
        },
        [&](const std::string& text) {
          ++out.failures;
          out.failText = text;
        });
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!out.finished && std::chrono::steady_clock::now() < deadline) {
    client.Wait(20);
    client.Poll();
  }
  // A fatal ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(out.finished) << url;
  out.protocolErrors = RecordingSink::protocolErrors;
  out.broadcasts = RecordingSink::broadcasts;
  return out;
}

}  // namespace nettest
