#pragma once
#include <filesystem>
#include <iosfwd>
#include <vector>
#include <nlohmann/json.hpp>

namespace engine {
class Runtime;
}

namespace cli {
// `playnest replay SCRIPT.json [--assets DIR]... [--data-dir DIR]`: runs a scene
// headless under a script of steps and prints one JSON line per event (the
// format is in docs/replay.md). Exit code 0 when the script ran to its end.
int runReplay(int argc, char** argv);

// The same on a parsed script, writing the trace to `out`; throws
// std::invalid_argument for a malformed script.
void replay(const nlohmann::json& script, const std::vector<std::filesystem::path>& assetFolders,
            const std::filesystem::path& dataFolder, std::ostream& out);

// Runs script steps (the "steps" list of a script) on a runtime that already
// holds its scene, at `fps`, without tracing; throws std::invalid_argument
// for a malformed step.
void runReplaySteps(engine::Runtime& rt, const nlohmann::json& steps, int fps);
}  // namespace cli
