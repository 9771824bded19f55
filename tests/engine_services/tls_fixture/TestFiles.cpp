/*
 * Writes a small playable WAV, header first and then generated samples, creating the parent folder
 * when it is absent.
 */
#include "TestFiles.h"

#include <cstdint>
#include <fstream>

namespace hstest {

void WriteWav(const std::filesystem::path& path, float seconds, int rate) {
  std::filesystem::create_directories(path.parent_path());
  uint32_t samples = uint32_t(seconds * float(rate));
  uint32_t data = samples * 2;
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36.
  u32(36 + data);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(uint32_t(rate));
  u32(uint32_t(rate) * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(data);
  // A sawtooth from 0 to 14700 repeating every 50 samples, which is 441 Hz at a rate of 22050.
  for (uint32_t i = 0; i < samples; ++i) u16(uint16_t((i % 50) * 300));
}

}  // namespace hstest
