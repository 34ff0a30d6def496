#include "engine/storage/ogg_vorbis.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>

// The decoder is one C file in a header, compiled here once; its folder is a
// system include folder, so its own warnings stay quiet. Its functions take
// names of our own: a sound library may link its own copy of the same file
// (the browser build's SDL_mixer does).
#define stb_vorbis_close playnest_stb_vorbis_close
#define stb_vorbis_decode_filename playnest_stb_vorbis_decode_filename
#define stb_vorbis_decode_frame_pushdata playnest_stb_vorbis_decode_frame_pushdata
#define stb_vorbis_decode_memory playnest_stb_vorbis_decode_memory
#define stb_vorbis_flush_pushdata playnest_stb_vorbis_flush_pushdata
#define stb_vorbis_get_comment playnest_stb_vorbis_get_comment
#define stb_vorbis_get_error playnest_stb_vorbis_get_error
#define stb_vorbis_get_file_offset playnest_stb_vorbis_get_file_offset
#define stb_vorbis_get_frame_float playnest_stb_vorbis_get_frame_float
#define stb_vorbis_get_frame_short playnest_stb_vorbis_get_frame_short
#define stb_vorbis_get_frame_short_interleaved playnest_stb_vorbis_get_frame_short_interleaved
#define stb_vorbis_get_info playnest_stb_vorbis_get_info
#define stb_vorbis_get_sample_offset playnest_stb_vorbis_get_sample_offset
#define stb_vorbis_get_samples_float playnest_stb_vorbis_get_samples_float
#define stb_vorbis_get_samples_float_interleaved playnest_stb_vorbis_get_samples_float_interleaved
#define stb_vorbis_get_samples_short playnest_stb_vorbis_get_samples_short
#define stb_vorbis_get_samples_short_interleaved playnest_stb_vorbis_get_samples_short_interleaved
#define stb_vorbis_open_file playnest_stb_vorbis_open_file
#define stb_vorbis_open_file_section playnest_stb_vorbis_open_file_section
#define stb_vorbis_open_filename playnest_stb_vorbis_open_filename
#define stb_vorbis_open_memory playnest_stb_vorbis_open_memory
#define stb_vorbis_open_pushdata playnest_stb_vorbis_open_pushdata
#define stb_vorbis_seek playnest_stb_vorbis_seek
#define stb_vorbis_seek_frame playnest_stb_vorbis_seek_frame
#define stb_vorbis_seek_start playnest_stb_vorbis_seek_start
#define stb_vorbis_stream_length_in_samples playnest_stb_vorbis_stream_length_in_samples
#define stb_vorbis_stream_length_in_seconds playnest_stb_vorbis_stream_length_in_seconds
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_STDIO
#include <stb_vorbis.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kPageHeader = 27;
// An Ogg page holds at most 255 segments of 255 bytes after its header.
constexpr std::size_t kMaxPage = kPageHeader + 255 + 255 * 255;
// A packaged sound is a few hundred kilobytes; anything far past that is not one.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;
// Vorbis frames are at most 8192 samples: a stream whose decoded length
// differs from its last page by more than that is not what its pages say.
constexpr std::uint64_t kMaxFrameSlack = 8192;
// At most ten minutes of 48 kHz stereo once decoded.
constexpr std::uint64_t kMaxSamples = 48000ull * 2 * 600;
// What the decoder needs for a packaged sound (its codebooks and buffers) with
// room to spare; measured at under a fifth of this for the packed set.
constexpr std::size_t kDecoderArena = 1u << 20;
// A packaged sound names its encoder and a few tags.
constexpr std::uint64_t kMaxComments = 64;
constexpr std::uint64_t kMaxCommentBytes = 4096;

std::uint64_t le(std::string_view b, std::size_t at, int bytes) {
  std::uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

bool pageAt(std::string_view b, std::size_t at) {
  return b.size() - at >= kPageHeader && b.substr(at, 4) == "OggS" && b[at + 4] == 0;
}

// The sample position of the last whole page of the stream `serial` in `tail`.
std::optional<std::uint64_t> lastGranule(std::string_view tail, std::uint32_t serial) {
  for (std::size_t at = tail.size() < kPageHeader ? 0 : tail.size() - kPageHeader + 1; at-- > 0;) {
    if (!pageAt(tail, at) || le(tail, at + 14, 4) != serial) continue;
    const std::size_t segments = static_cast<unsigned char>(tail[at + 26]);
    if (tail.size() - at - kPageHeader < segments) continue;
    std::size_t body = 0;
    for (std::size_t s = 0; s < segments; ++s) body += static_cast<unsigned char>(tail[at + kPageHeader + s]);
    if (tail.size() - at - kPageHeader - segments < body) continue;
    const std::uint64_t granule = le(tail, at + 6, 8);
    if (granule == ~std::uint64_t{0}) continue;  // a page where no packet ends
    return granule;
  }
  return std::nullopt;
}

std::string readRange(std::ifstream& in, std::uintmax_t from, std::size_t count) {
  std::string s(count, '\0');
  in.seekg(static_cast<std::streamoff>(from));
  in.read(s.data(), static_cast<std::streamsize>(count));
  s.resize(static_cast<std::size_t>(in.gcount()));
  return s;
}

// The comment packet opens the second page. The packaged decoder frees a
// comment list it failed to allocate as if it had one, so a count or a length
// out of all proportion is refused here, before it reaches the decoder.
bool saneComments(std::string_view b) {
  const std::size_t first = kPageHeader + static_cast<unsigned char>(b[26]);
  std::size_t at = first;
  for (std::size_t s = 0; s < static_cast<unsigned char>(b[26]); ++s) at += static_cast<unsigned char>(b[kPageHeader + s]);
  if (!pageAt(b, at)) return false;
  std::size_t pos = at + kPageHeader + static_cast<unsigned char>(b[at + 26]);
  auto room = [&](std::size_t n) { return b.size() >= pos && b.size() - pos >= n; };
  if (!room(11) || b[pos] != 3 || b.substr(pos + 1, 6) != "vorbis") return false;
  pos += 7;
  const std::uint64_t vendor = le(b, pos, 4);
  pos += 4;
  if (vendor > kMaxCommentBytes || !room(static_cast<std::size_t>(vendor) + 4)) return false;
  pos += static_cast<std::size_t>(vendor);
  const std::uint64_t count = le(b, pos, 4);
  pos += 4;
  if (count > kMaxComments) return false;
  for (std::uint64_t i = 0; i < count; ++i) {
    if (!room(4)) return false;
    const std::uint64_t length = le(b, pos, 4);
    pos += 4;
    if (length > kMaxCommentBytes || !room(static_cast<std::size_t>(length))) return false;
    pos += static_cast<std::size_t>(length);
  }
  return true;
}

}  // namespace

std::optional<AudioClip> oggHeader(std::string_view head, std::string_view tail, const std::string& name) {
  // The first page holds only the identification packet: type 1, "vorbis",
  // version, channels, rate.
  if (!pageAt(head, 0)) return std::nullopt;
  const std::size_t segments = static_cast<unsigned char>(head[26]);
  const std::size_t packet = kPageHeader + segments;
  if (segments == 0 || head.size() < packet + 16) return std::nullopt;
  if (head[packet] != 1 || head.substr(packet + 1, 6) != "vorbis" || le(head, packet + 7, 4) != 0) return std::nullopt;
  const int channels = static_cast<unsigned char>(head[packet + 11]);
  const std::uint64_t rate = le(head, packet + 12, 4);
  if (channels < 1 || channels > 8 || rate < 1000 || rate > 192000) return std::nullopt;
  auto frames = lastGranule(tail, static_cast<std::uint32_t>(le(head, 14, 4)));
  if (!frames || *frames == 0 || *frames > rate * 3600) return std::nullopt;
  AudioClip clip;
  clip.name = name;
  clip.channels = channels;
  clip.sampleRate = static_cast<int>(rate);
  clip.length = static_cast<float>(*frames) / static_cast<float>(rate);
  return clip;
}

std::optional<AudioClip> decodeOgg(std::string_view bytes, const std::string& name) {
  auto clip = oggHeader(bytes.substr(0, std::min(bytes.size(), kMaxPage)), bytes, name);
  if (!clip || bytes.size() > kMaxFileBytes) return std::nullopt;
  const std::uint64_t frames = static_cast<std::uint64_t>(
      static_cast<double>(clip->length) * clip->sampleRate + 0.5);
  const std::size_t channels = static_cast<std::size_t>(clip->channels);
  if (frames * channels > kMaxSamples || !saneComments(bytes)) return std::nullopt;
  // Every allocation of the decoder comes from this arena: a damaged setup
  // header asking for more fails the open instead of reaching the heap.
  std::vector<char> arena(kDecoderArena);
  stb_vorbis_alloc alloc{arena.data(), static_cast<int>(arena.size())};
  int error = 0;
  stb_vorbis* v = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                         static_cast<int>(bytes.size()), &error, &alloc);
  if (!v) return std::nullopt;
  std::unique_ptr<stb_vorbis, decltype(&stb_vorbis_close)> owned(v, &stb_vorbis_close);
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  if (info.channels != clip->channels || static_cast<int>(info.sample_rate) != clip->sampleRate) return std::nullopt;
  // Exactly the frames the last page names, so a clip's length read from its
  // header and from its samples agree; a stream that ends far short of them
  // is not what its pages say.
  clip->samples.assign(static_cast<std::size_t>(frames) * channels, 0);
  std::uint64_t got = 0;
  while (got < frames) {
    const int n = stb_vorbis_get_samples_short_interleaved(
        v, clip->channels, clip->samples.data() + got * channels, static_cast<int>((frames - got) * channels));
    if (n <= 0) break;
    got += static_cast<std::uint64_t>(n);
  }
  if (got + kMaxFrameSlack < frames) return std::nullopt;
  return clip;
}

std::optional<AudioClip> readOggHeader(const fs::path& file, const std::string& name) {
  std::error_code ec;
  const std::uintmax_t total = fs::file_size(file, ec);
  std::ifstream in(file, std::ios::binary);
  if (ec || !in || total > kMaxFileBytes) return std::nullopt;
  const std::size_t tailBytes = static_cast<std::size_t>(std::min<std::uintmax_t>(total, kMaxPage));
  std::string head = readRange(in, 0, static_cast<std::size_t>(std::min<std::uintmax_t>(total, 4096)));
  std::string tail = readRange(in, total - tailBytes, tailBytes);
  return oggHeader(head, tail, name);
}

std::optional<AudioClip> readOgg(const fs::path& file, const std::string& name) {
  std::error_code ec;
  const std::uintmax_t total = fs::file_size(file, ec);
  std::ifstream in(file, std::ios::binary);
  if (ec || !in || total > kMaxFileBytes) return std::nullopt;
  return decodeOgg(readRange(in, 0, static_cast<std::size_t>(total)), name);
}

}  // namespace engine
