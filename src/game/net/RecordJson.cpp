/*
 * Holds the non-template half of the record mapping: leaf readers for single JSON values, the
 * parser wrapper and the building of error paths. The templates in the header walk a record and
 * call a reader for each value. A reader that fails returns an error with an empty path, and each
 * enclosing level puts its own segment in front as the error travels outwards.
 */
#include "game/net/RecordJson.h"

namespace rec {

// For a bad end_time in the fourth row of list, the path grows from "end_time" to "[3].end_time"
// and then "list[3].end_time": a dot joins two names, but none goes before a bracket.
void PrefixPath(DecodeError& e, std::string_view segment) {
  if (e.path.empty()) {
    e.path = std::string(segment);
  } else if (e.path.front() == '[') {
    e.path.insert(0, segment);
  } else {
    e.path.insert(0, ".");
    e.path.insert(0, segment);
  }
}

// Nested arrays join without a dot, so index 1 put before "[2]" gives "[1][2]".
void PrefixIndex(DecodeError& e, std::size_t index) {
  std::string seg = "[" + std::to_string(index) + "]";
  if (e.path.empty() || e.path.front() == '[') {
    e.path.insert(0, seg);
  } else {
    e.path.insert(0, seg + ".");
  }
}

DecodeError Expected(const char* form) { return DecodeError{{}, std::string("expected ") + form}; }

std::optional<DecodeError> ReadInt(const nlohmann::json& j, int& out) {
  // The unsigned case must come first, because is_number_integer is also true for unsigned values.
  // 3000000000 is refused here, since the limit is 2147483647; 5.0 is stored as a float and fails
  // both tests.
  if (j.is_number_unsigned()) {
    auto v = j.get_ref<const nlohmann::json::number_unsigned_t&>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
      return DecodeError{{}, "integer out of 32-bit range"};
    out = static_cast<int>(v);
    return std::nullopt;
  }
  if (j.is_number_integer()) {
    auto v = j.get_ref<const nlohmann::json::number_integer_t&>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
      return DecodeError{{}, "integer out of 32-bit range"};
    out = static_cast<int>(v);
    return std::nullopt;
  }
  return Expected("integer");
}

std::optional<DecodeError> ReadInt64(const nlohmann::json& j, std::int64_t& out) {
  if (j.is_number_unsigned()) {
    auto v = j.get_ref<const nlohmann::json::number_unsigned_t&>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      return DecodeError{{}, "integer out of 64-bit range"};
    out = static_cast<std::int64_t>(v);
    return std::nullopt;
  }
  if (j.is_number_integer()) {
    out = j.get_ref<const nlohmann::json::number_integer_t&>();
    return std::nullopt;
  }
  return Expected("integer");
}

std::optional<DecodeError> ReadDouble(const nlohmann::json& j, double& out) {
  if (!j.is_number()) return Expected("number");
  out = j.get<double>();
  return std::nullopt;
}

std::optional<DecodeError> ReadBool(const nlohmann::json& j, bool& out) {
  if (!j.is_boolean()) return Expected("true or false");
  out = j.get_ref<const nlohmann::json::boolean_t&>();
  return std::nullopt;
}

std::optional<DecodeError> ReadString(nlohmann::json& j, std::string& out) {
  // Null and "" give the same result, so a caller can't tell them apart.
  if (j.is_null()) {
    out.clear();
    return std::nullopt;
  }
  if (!j.is_string()) return Expected("string");
  out = std::move(j.get_ref<nlohmann::json::string_t&>());
  return std::nullopt;
}

namespace {
// The parser quotes the text it was reading; that may be part of a token, so it stays out of logs.
std::string WithoutQuotedInput(std::string message) {
  // "bad; last read: 'abc'; expected ']'" becomes "bad; expected ']'".
  const auto quoted = message.find("; last read: ");
  if (quoted == std::string::npos) return message;
  const auto tail = message.rfind("; expected ");
  return message.substr(0, quoted) + (tail != std::string::npos && tail > quoted ? message.substr(tail) : "");
}
}  // namespace

std::optional<DecodeError> ParseJson(std::string_view text, nlohmann::json& out) {
  // Parse with exceptions: even in non-throwing mode the parser throws on a number that overflows
  // a double (e.g. 1e2000000), so every parse error is caught here.
  try {
    out = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& e) {
    // A failed parse leaves null here, not a half-built value.
    out = nullptr;
    return DecodeError{{}, "invalid JSON: " + WithoutQuotedInput(e.what())};
  }
  return std::nullopt;
}

}  // namespace rec
