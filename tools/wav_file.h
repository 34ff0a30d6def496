#pragma once
#include <filesystem>
#include <vector>

namespace tools {

// Writes 16-bit PCM mono samples (-1..1, clipped) through a temporary file, so
// a reader never sees half a clip.
void writeWav(const std::filesystem::path& path, const std::vector<float>& samples, int sampleRate);

}  // namespace tools
