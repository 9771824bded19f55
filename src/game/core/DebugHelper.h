#pragma once
// Log lines with rich-text colour tags, and composite formatting ("{0} of {1}").
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/render/Color.h"

class DebugHelper {
 public:
  template <class M>
  static void Log(const M& message) {
    LogText(ToText(message));
  }
  template <class M>
  static void Log(const M& message, const eng::Color& color) {
    LogText(ColorTag(color) + ToText(message) + "</color>");
  }
  template <class M, class... A>
  requires(sizeof...(A) > 0) static void Log(const M& msg, const eng::Color& color, const A&... args) {
    Log(_format(msg, args...), color);
  }

  // msg used as a composite format filled with args; the plain text of msg without args.
  template <class M, class... A>
  static std::string _format(const M& msg, const A&... args) {
    std::string text = ToText(msg);
    if constexpr (sizeof...(A) == 0 || !IsString<M>()) {
      return text;
    } else {
      if (text.empty()) return text;
      return Format(text, {ToText(args)...});
    }
  }

  // "<color=#RRGGBB>", alpha left out.
  static std::string ColorTag(const eng::Color& color);
  // "{0}", "{1}"…; "{{" and "}}" are braces; an index without an argument stays as written.
  static std::string Format(std::string_view format, const std::vector<std::string>& args);

  template <class T>
  static std::string ToText(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
      return v ? "True" : "False";
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      return std::string(std::string_view(v));
    } else {
      std::ostringstream os;
      os << v;
      return os.str();
    }
  }

 private:
  template <class M>
  static constexpr bool IsString() {
    return std::is_convertible_v<const M&, std::string_view>;
  }
  static void LogText(const std::string& text);
};
