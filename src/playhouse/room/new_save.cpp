#include "playhouse/room/new_save.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/storage/durable_file.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace playhouse {

namespace fs = std::filesystem;

namespace {

// Numbers kept as float, so the file shows the shortest text that reads back
// as the same float (1.1, not 1.100000023841858).
using FloatJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// 4 * 2^20 = 4194304 bytes; Load tests the file against this before reading it into memory.
constexpr std::uintmax_t kMaxSaveBytes = 4u << 20;

float coordinate(const nlohmann::json& entry, const char* member, std::size_t index) {
  auto it = entry.find(member);
  if (it == entry.end() || !it->is_number())
    throw std::invalid_argument("positions[" + std::to_string(index) + "] has no number \"" + member + "\"");
  // Judged as a double: converting one beyond the float range is undefined.
  // The text written for the largest float (3.4028235e+38) reads as a double
  // a little above it; everything below the midpoint to 2^128 stands for it.
  constexpr double kRoundsToLargest = 0x1.ffffffp+127;
  constexpr double kLargest = std::numeric_limits<float>::max();
  double v = it->get<double>();
  if (!std::isfinite(v) || std::fabs(v) >= kRoundsToLargest)
    throw std::invalid_argument("positions[" + std::to_string(index) + "]." + member + " is out of range");
  // The clamp brings a value just above the largest float back to it before the conversion, while
  // 3.5e38 has already been refused above.
  return static_cast<float>(std::clamp(v, -kLargest, kLargest));
}

}  // namespace

// One object at (1.1, 0, -2) gives {"positions":[{"x":1.1,"y":0.0,"z":-2.0}]}.
std::string NewSave::SaveData::toJson() const {
  FloatJson list = FloatJson::array();
  for (const engine::Vec3& p : positions) list.push_back(FloatJson{{"x", p.x}, {"y", p.y}, {"z", p.z}});
  FloatJson record = FloatJson::object();
  record["positions"] = std::move(list);
  return record.dump();
}

// Throws std::invalid_argument for any malformed part, the one exception type Load catches. The
// parser's own exceptions are switched off, so bad syntax arrives as a discarded value.
NewSave::SaveData NewSave::SaveData::fromJson(const std::string& text) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) throw std::invalid_argument("not valid JSON");
  if (!j.is_object()) throw std::invalid_argument("not a JSON object");
  auto list = j.find("positions");
  if (list == j.end() || !list->is_array()) throw std::invalid_argument("no list \"positions\"");
  SaveData data;
  data.positions.reserve(list->size());
  for (std::size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& entry = (*list)[i];
    if (!entry.is_object()) throw std::invalid_argument("positions[" + std::to_string(i) + "] is not an object");
    data.positions.push_back({coordinate(entry, "x", i), coordinate(entry, "y", i), coordinate(entry, "z", i)});
  }
  return data;
}

// With an empty data folder this would be a relative "save.txt", which is why Save and Load both
// test for that before touching the file.
fs::path NewSave::savePath() const { return runtime().config().dataFolder / "save.txt"; }

bool NewSave::collectPositions(SaveData& data) const {
  for (std::size_t i = 0; i < Transforms.size(); ++i) {
    engine::SceneObject* o = Transforms[i].tryGet();
    if (!o) {
      // Skipping the entry instead would shift every later position onto the wrong object at the
      // next load.
      engine::log("NewSave: Transforms entry " + std::to_string(i) + " is empty; the arrangement was not saved");
      return false;
    }
    data.positions.push_back(o->transform().localPosition());
  }
  return true;
}

void NewSave::Save() {
  if (runtime().config().dataFolder.empty()) {
    engine::log("NewSave: no data folder is set; the arrangement was not saved");
    return;
  }
  SaveData data;
  if (!collectPositions(data)) return;
  std::string error;
  engine::DurableWrite written;
  std::error_code ec;
  // The program made the data folder at start; its absence now means it was removed.
  if (!fs::exists(runtime().config().dataFolder, ec))
    engine::log("NewSave: the data folder " + runtime().config().dataFolder.string() + " had gone; making it again");
  if (engine::makeFolders(runtime().config().dataFolder, error)) {
    engine::removeStaleTemporaries(savePath());
    written = engine::replaceFileDurably(savePath(), data.toJson());
    error = written.failure;
  }
  if (!error.empty())
    engine::log("NewSave: could not write " + savePath().string() + " (" + error + "); the previous arrangement is kept");
  else if (!written.syncFailure.empty())
    engine::log("NewSave: saved " + savePath().string() + " but could not make it durable (" + written.syncFailure + ")");
}

void NewSave::Load() {
  fs::path file = savePath();
  std::error_code ec;
  if (runtime().config().dataFolder.empty() || !fs::exists(file, ec)) return;
  auto refuse = [&](const std::string& why) {
    engine::log("NewSave: " + file.string() + " " + why + "; nothing was loaded");
  };
  std::uintmax_t size = fs::file_size(file, ec);
  if (ec) return refuse("cannot be read (" + ec.message() + ")");
  if (size > kMaxSaveBytes) return refuse("is larger than " + std::to_string(kMaxSaveBytes) + " bytes");
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // This catches a file that could not be opened. An empty one gets past it and is then refused as
  // invalid JSON.
  if (!in.good() && !in.eof()) return refuse("cannot be read");
  SaveData data;
  try {
    data = SaveData::fromJson(text.str());
  } catch (const std::invalid_argument& e) {
    return refuse(std::string("is not a saved arrangement (") + e.what() + ")");
  }
  // A shorter file places the first objects; extra positions are ignored.
  std::size_t n = std::min(Transforms.size(), data.positions.size());
  // An empty entry is passed over but keeps its index, so the objects after it still receive their
  // own positions.
  for (std::size_t i = 0; i < n; ++i)
    if (engine::SceneObject* o = Transforms[i].tryGet()) o->transform().setLocalPosition(data.positions[i]);
}

}  // namespace playhouse
