#pragma once
// A packaged clip's length, read from its container's header without a
// decoder: the Matroska / WebM segment information, or the MP4 movie header.
// Headless runs (tests, replays) need it so that clips end; the desktop's
// decoder reports the same length when it opens the clip.
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// Seconds, from the first bytes of a Matroska / WebM file; nullopt when they
// hold no segment duration before the first cluster.
std::optional<double> matroskaLength(std::string_view bytes);
// Seconds, from an MP4 file's movie header; nullopt without one.
std::optional<double> mp4Length(const std::filesystem::path& file);
// The length of a clip file by its extension (.webm, .mkv, .mp4); nullopt
// when the header does not say or the file cannot be read.
std::optional<double> clipLength(const std::filesystem::path& file);

}  // namespace engine
