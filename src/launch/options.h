#pragma once
// The program's command line: its own flags, with the platform's settings
// flags (--data-dir, --offline, --intent, the outside addresses, ...) passed
// on to platform::Settings.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/settings.h"
#include "screens/grown_up_settings.h"

namespace launch {

struct ProgramOptions {
  std::string scene = "MenuScene";
  bool fullscreen = false;
  bool mute = false;
  bool verbose = false;  // the terminal shows every log line, not only warnings
  // Full screen, quitting only through the grown-ups' gate, outside links off.
  bool kiosk = false;
  std::optional<int> playMinutes;  // this run's play-time limit over the stored one
  // Calm mode and colour help for this run, over the stored settings.
  bool calm = false;
  bool colourHelp = false;
  bool help = false;
  // Ends the program once its first frame is on the screen (timing a start).
  bool exitAfterFirstFrame = false;
  std::optional<std::uint64_t> seed;  // none: a fresh seed per run
  // Above 0, each frame advances the game by this many seconds (a driven
  // clock for tests and recordings); 0: the real time between frames.
  float frameSeconds = 0;
  int width = 1280;
  int height = 720;
  platform::Settings settings;
};

struct ParsedOptions {
  ProgramOptions options;
  std::string error;  // empty when the command line was understood
};

// `env` supplies the PLAYNEST_* variables and the XDG folders.
ParsedOptions parseProgramOptions(const std::vector<std::string>& args, const platform::EnvLookup& env);

// "1280x720" -> {1280, 720}; sides from 16 to 8192.
std::optional<std::pair<int, int>> parseSize(const std::string& text);

const char* usageText();

// The stored values with this run's flags over them: --mute, --fullscreen,
// --play-minutes, --calm, --colour-help, and --kiosk (which is full screen).
screens::GrownUpValues withFlags(screens::GrownUpValues stored, const ProgramOptions& options);

}  // namespace launch
