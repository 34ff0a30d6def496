#pragma once
#include <filesystem>
#include <iosfwd>
#include <vector>
#include <nlohmann/json.hpp>

#include "cli/replay_script.h"

namespace engine {
class Runtime;
}

namespace cli {
// `playnest replay SCRIPT.json [--assets DIR]... [--assets-add DIR]...
// [--data-dir DIR]`: runs a scene headless under a script of steps and
// prints one JSON line per event (the format is in docs/replay.md). Exit
// code 0 when the script ran to its end, 2 when it was refused or stopped.
int runReplay(int argc, char** argv);

struct ReplayOptions {
  // In the order they are searched: the first that has a file wins.
  std::vector<std::filesystem::path> assetFolders;
  std::filesystem::path dataFolder;
  // Where the script's relative paths ("data") start.
  std::filesystem::path scriptFolder = ".";
};

// Runs a checked script, writing the trace to `out`; throws
// std::invalid_argument naming the step that could not run.
void replay(const ReplayScript& script, const ReplayOptions& options, std::ostream& out);

// The same on parsed JSON, checked first (std::invalid_argument when refused).
void replay(const nlohmann::json& script, const std::vector<std::filesystem::path>& assetFolders,
            const std::filesystem::path& dataFolder, std::ostream& out);

// Runs script steps (the "steps" list of a script) on a runtime that already
// holds its scene, at `fps`, without tracing; throws std::invalid_argument
// for a malformed step.
void runReplaySteps(engine::Runtime& rt, const nlohmann::json& steps, int fps);
}  // namespace cli
