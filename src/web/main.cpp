// playnest in a browser. The page passes its address's query as arguments:
// `?replay=SCRIPT` runs a replay script of the packed files headless and
// prints its trace; otherwise the program's flags (`?scene=NAME&seed=N`, ...)
// open the canvas on the hub. The data folder is the browser's storage.
#include <emscripten.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/replay_command.h"
#include "engine/core/log.h"
#include "shell/options.h"
#include "web/web_loop.h"

namespace {

constexpr const char* kDataFolder = "/data";

void animationFrame(void* program) { static_cast<web::WebProgram*>(program)->animationFrame(); }

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "replay") {
    const int rc = cli::runReplay(argc - 2, argv + 2);
    std::printf("replay finished: %d\n", rc);
    return rc;
  }
  // The page's log lines: the console shows every one.
  engine::addLogSink([](std::string_view line) { std::printf("%.*s\n", static_cast<int>(line.size()), line.data()); });
  std::vector<std::string> args(argv + 1, argv + argc);
  args.insert(args.begin(), {"--data-dir", kDataFolder});
  shell::ParsedOptions parsed = shell::parseProgramOptions(args, [](const char*) -> const char* { return nullptr; });
  if (!parsed.error.empty()) {
    std::printf("playnest: %s\n", parsed.error.c_str());
    return 2;
  }
  // Lives as long as the page: the browser's animation frames call it.
  auto* program = new web::WebProgram(parsed.options);
  if (!program->ok()) return 1;
  emscripten_set_main_loop_arg(animationFrame, program, 0, false);
  return 0;
}
