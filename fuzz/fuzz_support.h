#pragma once
// What the fuzz targets share: a quiet log, a scratch folder of their own,
// and a way to say that a property of the code under test does not hold.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// The bytes as text.
std::string_view text(const std::uint8_t* data, std::size_t size);

// A folder only this process writes to, created on first use and emptied
// of what an earlier input left in it.
const std::filesystem::path& scratchFolder();
void emptyScratchFolder();
// Writes `bytes` to scratchFolder()/name and returns the path.
std::filesystem::path writeScratchFile(const std::string& name, std::string_view bytes);

// Stops the run with a message when `holds` is false: a finding, like a crash.
void require(bool holds, const char* what);

// The bundled asset folders of the source tree and the build.
std::filesystem::path assetsFolder();
std::filesystem::path generatedFolder();

}  // namespace fuzz
