#pragma once
#include <filesystem>
#include <vector>

namespace tools {

// Writes 16-bit PCM mono samples (-1..1, clipped) through a temporary file, so
// a reader never sees half a clip.
void writeWav(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate);

struct WavSamples {
  std::vector<float> samples;  // -1..1
  int sampleRate = 0;
};

// Reads a 16-bit PCM mono file as writeWav and sox write it; false for any
// other layout or a short file.
bool readWav(const std::filesystem::path& path, WavSamples& out);

}  // namespace tools
