#pragma once
// Ogg Vorbis sound files, the small form of the packaged sounds a browser
// downloads. The header read takes the rate and channels from the first page
// and the length from the last page's sample position, without decoding.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/assets.h"

namespace engine {

// Rate, channels and length; nullopt when the bytes are not one Vorbis stream.
std::optional<AudioClip> readOggHeader(const std::filesystem::path& file, const std::string& name);
// The same and the decoded 16-bit samples, exactly as many frames as the header says.
std::optional<AudioClip> readOgg(const std::filesystem::path& file, const std::string& name);

// The same from bytes in memory (the file's first and last pages suffice for the header).
std::optional<AudioClip> oggHeader(std::string_view head, std::string_view tail, const std::string& name);
std::optional<AudioClip> decodeOgg(std::string_view bytes, const std::string& name);

}  // namespace engine
