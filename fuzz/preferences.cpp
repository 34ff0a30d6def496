// Preference files as the store opens them. The first byte chooses between
// the bytes as a whole file and the bytes as the body under a header with the
// right checksum, so the fuzzer reaches the body's decoding too.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/storage/preferences.h"
#include "fuzz_support.h"

namespace {

std::string withHeader(std::string_view body) {
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08lx",
                crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size())));
  return std::string("playnest-preferences 1 crc32 ") + digits + "\n" + std::string(body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view bytes = fuzz::text(data + 1, size - 1);
  std::string contents = data[0] & 1 ? std::string(bytes) : withHeader(bytes);
  fuzz::emptyScratchFolder();
  auto file = fuzz::writeScratchFile("preferences", contents);

  engine::Preferences prefs(file);

  // A store either loads as it stands or is set aside whole, never half read.
  std::error_code ec;
  bool setAside = !std::filesystem::exists(file, ec);
  fuzz::require(!setAside || prefs.values().empty(), "a store set aside starts empty");
  fuzz::require(setAside || std::filesystem::exists(file.string() + ".corrupt-1", ec) == false,
                "a store that loaded is not also set aside");
  for (auto& [key, value] : prefs.values())
    fuzz::require(prefs.hasKey(key) && prefs.getInt(key, value ^ 1) == value, "every loaded key reads back");
  return 0;
}
