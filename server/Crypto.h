#pragma once
#include <string>
#include <string_view>

namespace hsrv::Crypto {
std::string HmacSha256Hex(std::string_view key, std::string_view message);
std::string Sha256Hex(std::string_view data);
std::string RandomHex(size_t bytes);
// Compares without an early exit so a forged signature learns nothing from timing.
bool ConstantTimeEqual(std::string_view a, std::string_view b);
}  // namespace hsrv::Crypto
