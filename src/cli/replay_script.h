#pragma once
// Replay scripts read from bytes: the JSON under the scene files' size and
// depth limits, every top-level member and every step checked for its type
// and range before anything runs (docs/replay.md has the format).
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace cli {

struct ReplayScript {
  std::string scene;
  int fps = 60;
  std::uint64_t seed = 1;
  std::optional<std::pair<int, int>> screen;
  // The launch intent's extras, there before the first frame.
  std::map<std::string, std::string> intent;
  // A folder copied into the data folder before the first frame, as written
  // in the script (relative paths are taken from the script's folder).
  std::filesystem::path data;
  // What the platform reports: the development environment, or a device.
  bool developmentEnvironment = true;
  std::optional<std::string> testDeviceId;
  // The wall clock from the start, "YYYY-MM-DDTHH:MM:SSZ".
  std::optional<std::string> clock;
  // Event kinds traced only on request: "audio", "particles", "buttons".
  std::vector<std::string> watch;
  // Each a checked one-key object.
  nlohmann::json steps = nlohmann::json::array();
};

// A script, or the one line that says why there is none.
struct ParsedReplayScript {
  std::optional<ReplayScript> script;
  std::string error;
};

// Never throws, whatever the bytes. Without `needsScene` a script may leave
// "scene" out (the screenshot command takes it from its flags), and then
// holds an empty one.
ParsedReplayScript parseReplayScript(std::string_view bytes, bool needsScene = true);
// The same checks on JSON already parsed.
ParsedReplayScript checkReplayScript(const nlohmann::json& script, bool needsScene = true);

// Seconds since the epoch of "YYYY-MM-DDTHH:MM:SSZ"; nothing for any other text
// or a date that is not in the calendar.
std::optional<std::int64_t> parseUtcMoment(const std::string& text);

// The kinds `watch` accepts.
inline constexpr const char* kWatchKinds[] = {"audio", "particles", "buttons"};

}  // namespace cli
