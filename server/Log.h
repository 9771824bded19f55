#pragma once
#include <string_view>

namespace hsrv::Log {
// One line per call on stderr with a UTC timestamp; lines from several threads never interleave.
void Message(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void SetQuiet(bool quiet);  // tests silence the per-request lines
}  // namespace hsrv::Log
