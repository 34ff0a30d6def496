// The room's save file as Load reads it; what it accepts must write back
// and read again as the same positions.
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "fuzz_support.h"
#include "playhouse/room/new_save.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using SaveData = playhouse::NewSave::SaveData;
  SaveData read;
  try {
    read = SaveData::fromJson(std::string(fuzz::text(data, size)));
  } catch (const std::invalid_argument&) {
    return 0;
  }

  SaveData again = SaveData::fromJson(read.toJson());

  fuzz::require(again.positions.size() == read.positions.size(), "a save reads back with as many positions");
  for (std::size_t i = 0; i < read.positions.size(); ++i) {
    const engine::Vec3& a = read.positions[i];
    const engine::Vec3& b = again.positions[i];
    fuzz::require(std::memcmp(&a.x, &b.x, sizeof a.x) == 0 && std::memcmp(&a.y, &b.y, sizeof a.y) == 0 &&
                      std::memcmp(&a.z, &b.z, sizeof a.z) == 0,
                  "a save reads back as the same positions");
  }
  return 0;
}
