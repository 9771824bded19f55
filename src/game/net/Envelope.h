#pragma once
// Unwrapping of the server's answers: the enveloped kind {status, data, message} and the plain kind.
#include <string>
#include <string_view>

#include "game/net/RecordJson.h"

namespace rec {

enum class AnswerKind {
  Record,         // decoded; `record` is filled
  ProtocolError,  // envelope status other than "200"; `status` and `message` are filled
  DecodeFailed,   // not JSON, or members that do not fit; `error` is filled
};

template <class T>
struct Answer {
  AnswerKind kind = AnswerKind::DecodeFailed;
  T record{};
  int status = 0;
  std::string message;
  std::string error;
};

struct EnvelopeHead {
  AnswerKind kind = AnswerKind::DecodeFailed;
  int status = 0;
  std::string message;
  DecodeError error;
};

// Parses the envelope. On AnswerKind::Record, `data` holds the payload (present, not null).
EnvelopeHead ReadEnvelope(std::string_view body, nlohmann::json& data);

template <class T>
Answer<T> DecodeEnveloped(std::string_view body) {
  Answer<T> a;
  nlohmann::json data;
  EnvelopeHead head = ReadEnvelope(body, data);
  a.kind = head.kind;
  a.status = head.status;
  a.message = std::move(head.message);
  if (head.kind == AnswerKind::DecodeFailed) {
    a.error = head.error.Text();
  } else if (head.kind == AnswerKind::Record) {
    if (auto e = FromJson(data, a.record)) {
      PrefixPath(*e, "data");
      a.kind = AnswerKind::DecodeFailed;
      a.error = e->Text();
      a.record = T{};
    }
  }
  return a;
}

template <class T>
Answer<T> DecodePlain(std::string_view body) {
  Answer<T> a;
  if (auto e = DecodeRecordText(body, a.record)) {
    a.error = e->Text();
    a.record = T{};
  } else {
    a.kind = AnswerKind::Record;
  }
  return a;
}

}  // namespace rec
