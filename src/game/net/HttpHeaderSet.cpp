/*
 * Keeps request headers as a flat list searched linearly, so order is preserved and a name appears
 * once. New entries come in through Set, which FillDefaults and SetSessionToken use as well.
 * Lookup compares names exactly, while the masking test ignores case.
 */
#include "game/net/HttpHeaderSet.h"

#include <algorithm>
#include <cctype>

#include "game/net/AppConfig.h"

namespace {
// std::tolower is undefined for negative values other than EOF, hence the casts where char is
// signed.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

void HttpHeaderSet::Set(std::string_view name, std::string value) {
  for (auto& e : entries_) {
    if (e.first == name) {
      e.second = std::move(value);
      return;
    }
  }
  entries_.emplace_back(std::string(name), std::move(value));
}

void HttpHeaderSet::Remove(std::string_view name) {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == name; }),
                 entries_.end());
}

const std::string* HttpHeaderSet::Get(std::string_view name) const {
  for (const auto& e : entries_)
    if (e.first == name) return &e.second;
  return nullptr;
}

// Overwrites these five headers and leaves others, such as Authorization, as they are.
void HttpHeaderSet::FillDefaults(const AppConfig& config) {
  Set("productId", config.productId);
  Set("channel", config.channel);
  Set("versions", config.versions);
  Set("Content-Type", "application/json");
  Set("userId", "7979");
}

void HttpHeaderSet::SetSessionToken(const std::string& token) {
  if (token.empty()) {
    Remove("Authorization");
  } else {
    Set("Authorization", "Bearer " + token);
  }
}

bool HttpHeaderSet::IsSecret(std::string_view name) {
  return SameNameIgnoringCase(name, "Authorization") || SameNameIgnoringCase(name, "Cookie") ||
         SameNameIgnoringCase(name, "access_token");
}

std::vector<std::string> HttpHeaderSet::LogLines() const {
  std::vector<std::string> lines;
  lines.reserve(entries_.size());
  // An empty secret prints as empty, so the log still tells a set token from a blank one:
  // "Authorization , ***" against "Authorization , ".
  for (const auto& [name, value] : entries_)
    lines.push_back(name + " , " + (IsSecret(name) ? std::string(value.empty() ? "" : "***") : value));
  return lines;
}
