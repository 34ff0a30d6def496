/*
 * Finds a clip's playing time by walking just enough of its container to reach the duration and
 * the time unit. Matroska input is read as nested elements from a block of leading bytes, while
 * MP4 boxes are visited by seeking in the file. Both walks hold each length against the end of the
 * enclosing part, and both give nullopt when the structure does not fit. clipLength picks the walk
 * by file extension.
 */
#include "engine/video/clip_header.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

namespace engine {

namespace {

// Matroska puts the segment information before the first cluster; a header
// that needs more than this is not one we made.
constexpr std::size_t kMatroskaHeadBytes = 64 * 1024;
// An MP4 whose movie header is not among its first boxes is no clip of ours.
constexpr int kMp4TopBoxes = 64;

// Ids are written with their length marker bits still in, as number() returns them when keepMarker
// is set.
constexpr std::uint64_t kEbml = 0x1A45DFA3, kSegment = 0x18538067, kInfo = 0x1549A966, kTimecodeScale = 0x2AD7B1,
                        kDuration = 0x4489, kCluster = 0x1F43B675;
constexpr std::uint64_t kUnknownSize = ~std::uint64_t{0};

// Reads the bytes as a sequence of EBML elements; every length is checked
// against what is left before it is used.
class Ebml {
 public:
  // Holds a view and no copy, so the bytes must outlive the reader.
  explicit Ebml(std::string_view bytes) : b_(bytes) {}

  struct Element {
    std::uint64_t id = 0;
    std::size_t body = 0;       // where its content starts
    std::uint64_t size = 0;     // kUnknownSize: runs to the end of its parent
  };
  // Leaves `at` at the start of the element's content, not after it: the caller either descends
  // from there or steps over it with endOf(). When the size cannot be read, `at` has already moved
  // past the id.
  std::optional<Element> next(std::size_t& at) const {
    Element e;
    auto id = number(at, true);
    if (!id) return std::nullopt;
    auto size = number(at, false);
    if (!size) return std::nullopt;
    e.id = *id;
    e.size = *size;
    e.body = at;
    return e;
  }
  // Big-endian, 1 to 8 bytes. The size test comes before the addition, so an unknown size (all
  // bits set) is refused before it could wrap the sum.
  std::optional<std::uint64_t> unsignedAt(const Element& e) const {
    if (e.size == 0 || e.size > 8 || e.body + e.size > b_.size()) return std::nullopt;
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < e.size; ++i) v = (v << 8) | static_cast<unsigned char>(b_[e.body + i]);
    return v;
  }
  // The bytes are put together as an integer first and then copied into the float, so the host's
  // byte order does not matter.
  std::optional<double> floatAt(const Element& e) const {
    auto bits = unsignedAt(e);
    if (!bits) return std::nullopt;
    if (e.size == 4) {
      auto narrow = static_cast<std::uint32_t>(*bits);
      float f;
      std::memcpy(&f, &narrow, sizeof f);
      return f;
    }
    if (e.size != 8) return std::nullopt;
    double d;
    std::memcpy(&d, &*bits, sizeof d);
    return d;
  }
  std::size_t size() const { return b_.size(); }

 private:
  // A variable-length number: its first byte's leading zeros say how many
  // bytes follow. Ids keep their marker bit, sizes do not; a size of all ones
  // is unknown.
  std::optional<std::uint64_t> number(std::size_t& at, bool keepMarker) const {
    if (at >= b_.size()) return std::nullopt;
    const auto first = static_cast<unsigned char>(b_[at]);
    int length = 1;
    unsigned marker = 0x80;
    while (length <= 8 && !(first & marker)) ++length, marker >>= 1;
    // A first byte of 0 has no marker within 8 bits and ends the loop with length 9. Ids are
    // limited to 4 bytes.
    if (length > 8 || (keepMarker && length > 4) || at + static_cast<std::size_t>(length) > b_.size())
      return std::nullopt;
    // For a size, the bytes 0x40 0x02 give length 2 and marker 0x40; the marker is masked off,
    // leaving 0, and the second byte makes the value 2. The single byte 0xFF leaves 0x7F, all
    // ones, hence unknown.
    std::uint64_t v = keepMarker ? first : (first & (marker - 1));
    bool allOnes = v == (keepMarker ? first : marker - 1);
    for (int i = 1; i < length; ++i) {
      const auto byte = static_cast<unsigned char>(b_[at + static_cast<std::size_t>(i)]);
      allOnes = allOnes && byte == 0xFF;
      v = (v << 8) | byte;
    }
    at += static_cast<std::size_t>(length);
    return !keepMarker && allOnes ? kUnknownSize : v;
  }
  std::string_view b_;
};

// Clamps to the parent's end. With body 10 and parentEnd 50, size 20 gives 30 and size 100 gives
// 50. Comparing with the remaining space avoids an overflowing sum.
std::size_t endOf(const Ebml::Element& e, std::size_t parentEnd) {
  if (e.body >= parentEnd || e.size == kUnknownSize || e.size > parentEnd - e.body) return parentEnd;
  return e.body + static_cast<std::size_t>(e.size);
}

std::uint64_t be(const unsigned char* p, int bytes) {
  std::uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  return v;
}

}  // namespace

std::optional<double> matroskaLength(std::string_view bytes) {
  Ebml ebml(bytes);
  std::size_t at = 0;
  auto header = ebml.next(at);
  // The EBML header must lie wholly within the bytes, since the segment is looked for right behind
  // it.
  if (!header || header->id != kEbml || header->size == kUnknownSize || header->size > bytes.size() - at)
    return std::nullopt;
  at = endOf(*header, bytes.size());
  auto segment = ebml.next(at);
  if (!segment || segment->id != kSegment) return std::nullopt;
  const std::size_t segmentEnd = endOf(*segment, bytes.size());
  while (at < segmentEnd) {
    auto e = ebml.next(at);
    if (!e || e->id == kCluster) return std::nullopt;
    const std::size_t end = endOf(*e, segmentEnd);
    if (e->id == kInfo) {
      std::uint64_t scale = 1000000;  // nanoseconds per tick unless the file says
      std::optional<double> ticks;
      // Scale and duration may come in either order, so they are combined after the loop.
      for (std::size_t in = e->body; in < end;) {
        auto field = ebml.next(in);
        if (!field || field->size == kUnknownSize) break;
        // An unreadable scale becomes 0 and is refused below, instead of silently falling back to
        // the default.
        if (field->id == kTimecodeScale) scale = ebml.unsignedAt(*field).value_or(0);
        if (field->id == kDuration) ticks = ebml.floatAt(*field);
        in = endOf(*field, end);
      }
      if (!ticks || !std::isfinite(*ticks) || *ticks < 0 || scale == 0) return std::nullopt;
      // 5000 ticks at the default scale of 1000000 are 5e9 nanoseconds, so 5 seconds.
      return *ticks * static_cast<double>(scale) / 1e9;
    }
    // Without a size there is no telling where the next sibling starts.
    if (e->size == kUnknownSize) return std::nullopt;
    at = end;
  }
  return std::nullopt;
}

std::optional<double> mp4Length(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::error_code ec;
  const std::uintmax_t total = std::filesystem::file_size(file, ec);
  if (ec) return std::nullopt;
  // Top-level boxes up to the movie box, then its boxes up to the movie header.
  std::uintmax_t at = 0, end = total;
  bool inMovie = false;
  // The box limit counts both levels together, because the same loop goes on inside the movie box.
  for (int box = 0; box < kMp4TopBoxes && at + 8 <= end; ++box) {
    unsigned char head[16];
    in.seekg(static_cast<std::streamoff>(at));
    if (!in.read(reinterpret_cast<char*>(head), 8)) return std::nullopt;
    std::uint64_t size = be(head, 4);
    std::size_t headBytes = 8;
    // Size 1 means the real size follows as 64 bits; size 0 means the box runs to the end of what
    // encloses it.
    if (size == 1) {
      if (!in.read(reinterpret_cast<char*>(head + 8), 8)) return std::nullopt;
      size = be(head + 8, 8);
      headBytes = 16;
    } else if (size == 0) {
      size = end - at;
    }
    // A box smaller than its own head would keep the walk from moving past that head.
    if (size < headBytes || size > end - at) return std::nullopt;
    const std::string type(reinterpret_cast<const char*>(head + 4), 4);
    if (!inMovie && type == "moov") {
      inMovie = true;
      // Entering the box narrows `end` to it and steps over its head alone, so the next round
      // reads its first child.
      end = at + size;
      at += headBytes;
      continue;
    }
    if (inMovie && type == "mvhd") {
      unsigned char body[32];
      if (size < headBytes + 32 || !in.read(reinterpret_cast<char*>(body), 32)) return std::nullopt;
      // Version 1 has 64-bit times, which moves the scale from byte 12 to 20 and the duration from
      // 16 to 24. A scale of 1000 and a duration of 12500 give 12.5 seconds.
      const bool wide = body[0] == 1;
      const std::uint64_t scale = be(body + (wide ? 20 : 12), 4);
      const std::uint64_t duration = wide ? be(body + 24, 8) : be(body + 16, 4);
      if (scale == 0) return std::nullopt;
      return static_cast<double>(duration) / static_cast<double>(scale);
    }
    at += size;
  }
  return std::nullopt;
}

std::optional<double> clipLength(const std::filesystem::path& file) {
  const std::string ext = file.extension().string();
  if (ext == ".mp4") return mp4Length(file);
  if (ext != ".webm" && ext != ".mkv") return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string head(kMatroskaHeadBytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // A file shorter than the block is normal; cutting to the count read keeps the zero padding from
  // being parsed.
  head.resize(static_cast<std::size_t>(in.gcount()));
  return matroskaLength(head);
}

}  // namespace engine
