/*
 * Writes each message to stderr as one line, behind a tag that tells its level.
 */
#pragma once
// Stand-in until the engine logger lands.
#include <cstdio>
#include <string>
namespace eng::svclog {
inline void Message(const std::string& s) { std::fprintf(stderr, "[msg] %s\n", s.c_str()); }
inline void Warning(const std::string& s) { std::fprintf(stderr, "[warn] %s\n", s.c_str()); }
inline void Error(const std::string& s) { std::fprintf(stderr, "[error] %s\n", s.c_str()); }
}
