/*
 * Splits an answer body into its status and its payload or message. The kind starts as
 * DecodeFailed, so an early return only has to fill in the error; the two complete paths change
 * it. DecodeEnveloped then turns the payload into a record.
 */
#include "game/net/Envelope.h"

namespace rec {

EnvelopeHead ReadEnvelope(std::string_view body, nlohmann::json& data) {
  EnvelopeHead h;
  nlohmann::json doc;
  if (auto e = ParseJson(body, doc)) {
    h.error = std::move(*e);
    return h;
  }
  if (!doc.is_object()) {
    h.error = Expected("object");
    return h;
  }
  // Mutable access, so the payload can be moved out of doc below rather than copied.
  auto& obj = doc.get_ref<nlohmann::json::object_t&>();
  auto st = obj.find("status");
  if (st == obj.end()) {
    h.error = DecodeError{"status", "missing"};
    return h;
  }
  // Success is judged on the text form, so 200 and "200" both count.
  const bool ok = st->second.is_string() ? st->second.get_ref<const std::string&>() == "200"
                                         : (st->second.is_number_integer() && st->second.dump() == "200");
  if (ok) {
    h.status = 200;
    auto d = obj.find("data");
    if (d == obj.end()) {
      h.error = DecodeError{"data", "missing"};
      return h;
    }
    if (d->second.is_null()) {
      h.error = DecodeError{"data", "null"};
      return h;
    }
    data = std::move(d->second);
    h.kind = AnswerKind::Record;
    return h;
  }
  // A refusal needs a status that ReadInt accepts; message is optional and stays empty when
  // absent.
  if (auto e = ReadInt(st->second, h.status)) {
    PrefixPath(*e, "status");
    h.error = std::move(*e);
    return h;
  }
  if (auto m = obj.find("message"); m != obj.end()) {
    if (auto e = ReadString(m->second, h.message)) {
      PrefixPath(*e, "message");
      h.error = std::move(*e);
      return h;
    }
  }
  h.kind = AnswerKind::ProtocolError;
  return h;
}

}  // namespace rec
