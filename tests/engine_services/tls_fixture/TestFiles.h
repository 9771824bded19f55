#pragma once
#include <filesystem>

namespace hstest {
// A mono 16-bit PCM WAV of the given length (the mixer reads it by content, whatever its name).
void WriteWav(const std::filesystem::path& path, float seconds, int rate = 22050);
}  // namespace hstest
