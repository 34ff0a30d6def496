// playnest: the desktop program. With no subcommand it opens the window on
// the hub; `check`, `replay`, `progress` and `screenshot` run headless.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/check_command.h"
#include "cli/progress_command.h"
#include "cli/replay_command.h"
#include "launch/options.h"
#include "shell/screenshot_command.h"
#include "shell/window_loop.h"

// Treats the first argument as a possible subcommand and hands that command everything after the
// word, its result becoming the exit code. A first argument that matches none of the four goes to
// the option parser with the rest, so the parser judges a mistyped command.
int main(int argc, char** argv) {
  if (argc > 1) {
    const std::string sub = argv[1];
    if (sub == "check") return cli::runCheck(argc - 2, argv + 2);
    if (sub == "replay") return cli::runReplay(argc - 2, argv + 2);
    if (sub == "progress") return cli::runProgress(argc - 2, argv + 2);
    if (sub == "screenshot") return shell::runScreenshot(argc - 2, argv + 2);
  }
  launch::ParsedOptions parsed =
      launch::parseProgramOptions(std::vector<std::string>(argv + 1, argv + argc), [](const char* n) { return std::getenv(n); });
  // Errors are handled before help, so a bad flag beside a help request still ends with 2.
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "playnest: %s\n\n%s", parsed.error.c_str(), launch::usageText());
    return 2;
  }
  if (parsed.options.help) {
    std::printf("%s", launch::usageText());
    return 0;
  }
  return shell::runWindow(parsed.options);
}
