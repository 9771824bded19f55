#pragma once
// The identity headers every game-server request carries, in the order they were first set.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class AppConfig;

class HttpHeaderSet {
 public:
  using Entry = std::pair<std::string, std::string>;

  // Replaces the value in place (the header keeps its position) or appends a new header.
  void Set(std::string_view name, std::string value);
  void Remove(std::string_view name);
  // The value, or nullptr when the header is not set. Names compare exactly.
  const std::string* Get(std::string_view name) const;
  const std::vector<Entry>& Entries() const { return entries_; }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  std::size_t size() const { return entries_.size(); }
  void Clear() { entries_.clear(); }

  // "productId", "channel", "versions", "Content-Type", "userId" (the guest id until the SDK login).
  void FillDefaults(const AppConfig& config);

  // The session token from the server login, sent as "Authorization: Bearer <token>"; empty removes it.
  void SetSessionToken(const std::string& token);

  // "name , value" per header for the log; credentials are masked.
  std::vector<std::string> LogLines() const;
  static bool IsSecret(std::string_view name);

 private:
  std::vector<Entry> entries_;
};
