// The program's command line and the launch intent it carries: the bytes
// are the arguments, separated by NUL; the environment is empty.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/scene_catalogue.h"
#include "fuzz_support.h"
#include "launch/options.h"
#include "platform/launch_intent.h"

// Cuts the input into arguments and parses them as the program would, stopping at a refusal.
// Accepted options must hold a valid scene name and a window size and play time within their
// ranges; then the intent extras are looked up for a scene to open, whose name may be any text and
// only has to be judged without a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes = fuzz::text(data, size);
  std::vector<std::string> args;
  for (std::size_t at = 0; at <= bytes.size() && args.size() < 64;) {
    std::size_t end = bytes.find('\0', at);
    if (end == std::string_view::npos) end = bytes.size();
    args.emplace_back(bytes.substr(at, end - at));
    at = end + 1;
  }

  launch::ParsedOptions parsed = launch::parseProgramOptions(args, [](const char*) -> const char* { return nullptr; });

  if (!parsed.error.empty()) return 0;
  const launch::ProgramOptions& o = parsed.options;
  fuzz::require(engine::SceneCatalogue::validName(o.scene), "the start scene is a scene name");
  fuzz::require(o.width >= 16 && o.width <= 8192 && o.height >= 16 && o.height <= 8192, "the window size is in range");
  fuzz::require(!o.playMinutes || (*o.playMinutes >= 0 && *o.playMinutes <= 240), "the play time is in range");
  platform::LaunchIntent intent(o.settings.intentExtras);
  if (auto scene = intent.getStringExtra("sceneToOpen")) (void)engine::SceneCatalogue::validName(*scene);
  return 0;
}
