/*
 * Converts between mono float samples and 16-bit PCM WAV bytes. Reading loads the whole file into
 * memory, then walks its chunks until a data chunk follows an accepted format chunk. Writing
 * streams a fixed 44-byte header and the samples to a sibling ".part" file, then renames it over
 * the target.
 */
#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <stdexcept>

namespace tools {
namespace {

void put16(std::ofstream& out, uint16_t v) {
  const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  out.write(b, 2);
}

void put32(std::ofstream& out, uint32_t v) {
  put16(out, static_cast<uint16_t>(v & 0xffff));
  put16(out, static_cast<uint16_t>(v >> 16));
}

// Assembles a little-endian value from the highest byte down: 0x80 0x3E gives 0x3E80, 16000. The
// unsigned cast stops bytes above 0x7F sign-extending. Callers check bounds first.
uint32_t get(const std::vector<char>& b, std::size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

}  // namespace

bool readWav(const std::filesystem::path& path, WavSamples& out) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || std::string(b.data(), 4) != "RIFF" || std::string(b.data() + 8, 4) != "WAVE") return false;
  bool format = false;
  // Chunks one after another; "fmt " must say 16-bit PCM mono before "data" counts.
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id(b.data() + at, 4);
    const std::size_t size = get(b, at + 4, 4), body = at + 8;
    if (body + size > b.size()) return false;
    if (id == "fmt ") {
      if (size < 16 || get(b, body, 2) != 1 || get(b, body + 2, 2) != 1 || get(b, body + 14, 2) != 16) return false;
      out.sampleRate = static_cast<int>(get(b, body + 4, 4));
      format = true;
    } else if (id == "data" && format) {
      out.samples.clear();
      for (std::size_t i = body; i + 1 < body + size; i += 2)
        out.samples.push_back(static_cast<float>(static_cast<int16_t>(get(b, i, 2))) / 32768.0f);
      return true;
    }
    // Chunks are padded to even length, so a size of 5 advances 6 bytes past the body.
    at = body + size + (size & 1);
  }
  return false;
}

void writeWav(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate) {
  const auto part = std::filesystem::path(path).concat(".part");
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + part.string());
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // Counts everything after this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // header.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<uint32_t>(sampleRate));
    put32(out, static_cast<uint32_t>(sampleRate * 2));
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (float s : samples) {
      const float clipped = std::clamp(s, -1.0f, 1.0f);
      // Scaling by 32767 keeps 1.0 within int16_t; readWav divides by 32768, so it returns as
      // about 0.99997.
      put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clipped * 32767.0f))));
    }
    if (!out) throw std::runtime_error("cannot write " + part.string());
  }
  // The inner scope has closed the stream by now. A throw above leaves any existing target
  // untouched.
  std::filesystem::rename(part, path);
}

}  // namespace tools
