#pragma once
// Record mapping between wire records and JSON.
//
// A record declares its fields once, in wire order, with HS_FIELDS:
//
//   struct CropListData {
//     HS_FIELDS(CropListData,
//       (int, shouhuo_id),
//       (int, crop_id))
//   };
//
// That declares the members (zero / false / "" / empty by default) and the field table from which
// the writer (ToJson / ToJsonText) and the strict reader (FromJson / DecodeRecordText) are made.
// Field forms: int (JSON integer, 32-bit), double (any number), bool, std::string (string or null),
// another record (object), std::vector of any of these (array).
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace rec {

template <class R, class M>
struct Field {
  std::string_view name;
  M R::*member;
};

template <class R, class M>
constexpr Field<R, M> MakeField(std::string_view name, M R::*member) {
  return {name, member};
}

// A decoding failure: the member path (e.g. "list[3].end_time") and what was wrong.
struct DecodeError {
  std::string path;
  std::string what;
  std::string Text() const { return path.empty() ? what : path + ": " + what; }
};

// Prefixes a member path segment ("name" or "[3]") onto an error raised deeper down.
void PrefixPath(DecodeError& e, std::string_view segment);
void PrefixIndex(DecodeError& e, std::size_t index);

template <class T, class = void>
struct IsRecord : std::false_type {};
template <class T>
struct IsRecord<T, std::void_t<decltype(HsRecordFields(static_cast<const T*>(nullptr)))>> : std::true_type {};
template <class T>
inline constexpr bool IsRecordV = IsRecord<T>::value;

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
constexpr auto FieldsOf() {
  return HsRecordFields(static_cast<const T*>(nullptr));
}

// ---- writer ----

template <class T>
nlohmann::ordered_json ToJson(const T& record);

template <class V>
nlohmann::ordered_json ValueToJson(const V& v) {
  if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, int> || std::is_same_v<V, double> ||
                std::is_same_v<V, std::int64_t> || std::is_same_v<V, std::string>) {
    return nlohmann::ordered_json(v);
  } else if constexpr (IsVector<V>::value) {
    auto arr = nlohmann::ordered_json::array();
    for (const auto& e : v) arr.push_back(ValueToJson(e));
    return arr;
  } else {
    static_assert(IsRecordV<V>, "field form not supported by the record mapping");
    return ToJson(v);
  }
}

template <class T>
nlohmann::ordered_json ToJson(const T& record) {
  auto obj = nlohmann::ordered_json::object();
  std::apply([&](const auto&... f) { ((obj[std::string(f.name)] = ValueToJson(record.*(f.member))), ...); },
             FieldsOf<T>());
  return obj;
}

// The request body: one member per field, declaration order.
template <class T>
std::string ToJsonText(const T& record) {
  return ToJson(record).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// ---- strict reader ----

std::optional<DecodeError> ReadInt(const nlohmann::json& j, int& out);
std::optional<DecodeError> ReadInt64(const nlohmann::json& j, std::int64_t& out);
std::optional<DecodeError> ReadDouble(const nlohmann::json& j, double& out);
std::optional<DecodeError> ReadBool(const nlohmann::json& j, bool& out);
std::optional<DecodeError> ReadString(nlohmann::json& j, std::string& out);
DecodeError Expected(const char* form);

template <class T>
std::optional<DecodeError> FromJson(nlohmann::json& j, T& out);

// Reads one value; `j` may be consumed (strings are moved out of it).
template <class V>
std::optional<DecodeError> ReadValue(nlohmann::json& j, V& out) {
  if constexpr (std::is_same_v<V, int>) {
    return ReadInt(j, out);
  } else if constexpr (std::is_same_v<V, std::int64_t>) {
    return ReadInt64(j, out);
  } else if constexpr (std::is_same_v<V, double>) {
    return ReadDouble(j, out);
  } else if constexpr (std::is_same_v<V, bool>) {
    return ReadBool(j, out);
  } else if constexpr (std::is_same_v<V, std::string>) {
    return ReadString(j, out);
  } else if constexpr (IsVector<V>::value) {
    if (!j.is_array()) return Expected("array");
    auto& arr = j.get_ref<nlohmann::json::array_t&>();
    out.clear();
    out.resize(arr.size());
    for (std::size_t i = 0; i < arr.size(); ++i) {
      if (auto e = ReadValue(arr[i], out[i])) {
        PrefixIndex(*e, i);
        out.clear();
        return e;
      }
    }
    return std::nullopt;
  } else {
    static_assert(IsRecordV<V>, "field form not supported by the record mapping");
    return FromJson(j, out);
  }
}

// Decodes an object member by member: unknown members are ignored, absent ones keep their default.
template <class T>
std::optional<DecodeError> FromJson(nlohmann::json& j, T& out) {
  if (!j.is_object()) return Expected("object");
  auto& obj = j.get_ref<nlohmann::json::object_t&>();
  std::optional<DecodeError> err;
  std::apply(
      [&](const auto&... f) {
        // Stops at the first bad field: the fold over || short-circuits.
        (void)(... || [&](const auto& field) {
          auto it = obj.find(field.name);
          if (it == obj.end()) return false;
          if (auto e = ReadValue(it->second, out.*(field.member))) {
            PrefixPath(*e, field.name);
            err = std::move(e);
            return true;
          }
          return false;
        }(f));
      },
      FieldsOf<T>());
  return err;
}

template <class T>
std::optional<DecodeError> FromJson(const nlohmann::json& j, T& out) {
  nlohmann::json copy = j;
  return FromJson(copy, out);
}

// Parses text as JSON; a syntax error is reported as a DecodeError without a path.
std::optional<DecodeError> ParseJson(std::string_view text, nlohmann::json& out);

// Whole-body decoding (the plain answer kind).
template <class T>
std::optional<DecodeError> DecodeRecordText(std::string_view text, T& out) {
  nlohmann::json j;
  if (auto e = ParseJson(text, j)) return e;
  return FromJson(j, out);
}

}  // namespace rec

// ---- declaration macro ----

#define HS_REC_EXPAND(x) x
#define HS_REC_TYPE_(t, n) t
#define HS_REC_NAME_(t, n) n
#define HS_REC_TYPE(p) HS_REC_TYPE_ p
#define HS_REC_NAME(p) HS_REC_NAME_ p
#define HS_REC_MEMBER(R, p) HS_REC_TYPE(p) HS_REC_NAME(p){};
#define HS_REC_STR_(x) #x
#define HS_REC_STR(x) HS_REC_STR_(x)
#define HS_REC_FIELD_N(R, p) , ::rec::MakeField<R, HS_REC_TYPE(p)>(HS_REC_STR(HS_REC_NAME(p)), &R::HS_REC_NAME(p))

#define HS_REC_FE_1(M, R, a) M(R, a)
#define HS_REC_FE_2(M, R, a, ...) M(R, a) HS_REC_EXPAND(HS_REC_FE_1(M, R, __VA_ARGS__))
#define HS_REC_FE_3(M, R, a, ...) M(R, a) HS_REC_EXPAND(HS_REC_FE_2(M, R, __VA_ARGS__))
#define HS_REC_FE_4(M, R, a, ...) M(R, a) HS_REC_EXPAND(HS_REC_FE_3(M, R, __VA_ARGS__))
#define HS_REC_FE_5(M, R, a, ...) M(R, a) HS_REC_EXPAND(HS_REC_FE_4(M, R, __VA_ARGS__))
#define HS_REC_FE_6(M, R, a, ...) M(R, a) HS_REC_EXPAND(HS_REC_FE_5(M, R, __VA_ARGS__))
#define HS_REC_FE_7(M, R, a, ...) M(R, a) HS_REC_EXPAND(HS_REC_FE_6(M, R, __VA_ARGS__))
#define HS_REC_FE_8(M, R, a, ...) M(R, a) HS_REC_EXPAND(HS_REC_FE_7(M, R, __VA_ARGS__))
#define HS_REC_FE_9(M, R, a, ...) M(R, a) HS_REC_EXPAND(HS_REC_FE_8(M, R, __VA_ARGS__))
#define HS_REC_FE_10(M, R, a, ...) M(R, a) HS_REC_EXPAND(HS_REC_FE_9(M, R, __VA_ARGS__))
#define HS_REC_FE_11(M, R, a, ...) M(R, a) HS_REC_EXPAND(HS_REC_FE_10(M, R, __VA_ARGS__))
#define HS_REC_FE_12(M, R, a, ...) M(R, a) HS_REC_EXPAND(HS_REC_FE_11(M, R, __VA_ARGS__))
#define HS_REC_FE_13(M, R, a, ...) M(R, a) HS_REC_EXPAND(HS_REC_FE_12(M, R, __VA_ARGS__))
#define HS_REC_FE_14(M, R, a, ...) M(R, a) HS_REC_EXPAND(HS_REC_FE_13(M, R, __VA_ARGS__))
#define HS_REC_FE_15(M, R, a, ...) M(R, a) HS_REC_EXPAND(HS_REC_FE_14(M, R, __VA_ARGS__))
#define HS_REC_FE_16(M, R, a, ...) M(R, a) HS_REC_EXPAND(HS_REC_FE_15(M, R, __VA_ARGS__))
#define HS_REC_FE_17(M, R, a, ...) M(R, a) HS_REC_EXPAND(HS_REC_FE_16(M, R, __VA_ARGS__))
#define HS_REC_FE_18(M, R, a, ...) M(R, a) HS_REC_EXPAND(HS_REC_FE_17(M, R, __VA_ARGS__))
#define HS_REC_FE_19(M, R, a, ...) M(R, a) HS_REC_EXPAND(HS_REC_FE_18(M, R, __VA_ARGS__))
#define HS_REC_FE_20(M, R, a, ...) M(R, a) HS_REC_EXPAND(HS_REC_FE_19(M, R, __VA_ARGS__))
#define HS_REC_COUNT_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, N, \
                      ...)                                                                                          \
  N
#define HS_REC_COUNT(...) \
  HS_REC_EXPAND(HS_REC_COUNT_(__VA_ARGS__, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1))
#define HS_REC_CAT_(a, b) a##b
#define HS_REC_CAT(a, b) HS_REC_CAT_(a, b)
#define HS_REC_FOR_EACH(M, R, ...) HS_REC_EXPAND(HS_REC_CAT(HS_REC_FE_, HS_REC_COUNT(__VA_ARGS__))(M, R, __VA_ARGS__))

// Declares the record's members and its field table, inside the record's body.
#define HS_FIELDS(R, ...)                                                                                \
  HS_REC_FOR_EACH(HS_REC_MEMBER, R, __VA_ARGS__)                                                         \
  friend constexpr auto HsRecordFields(const R*) {                                                       \
    return ::rec::detail::DropFirst(std::make_tuple(0 HS_REC_FOR_EACH(HS_REC_FIELD_N, R, __VA_ARGS__))); \
  }

// A record without fields (an answer whose content nobody reads).
#define HS_NO_FIELDS(R) \
  friend constexpr auto HsRecordFields(const R*) { return std::tuple<>{}; }

namespace rec::detail {
template <class First, class... Rest>
constexpr std::tuple<Rest...> DropFirst(std::tuple<First, Rest...> t) {
  return std::apply([](auto&&, auto&&... rest) { return std::tuple<Rest...>{rest...}; }, t);
}
}  // namespace rec::detail
