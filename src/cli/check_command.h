#pragma once
#include <filesystem>

namespace engine {
class Runtime;
}

namespace cli {
// `playnest check [--assets DIR]... [SCENE_FILE]...`: builds every scene of the
// catalogue (or the given files) without running it and reports each refusal.
// Exit code 0 when every file passes.
int runCheck(int argc, char** argv);
// One file as `check` judges it: built in a batch (nothing wakes), the
// classes' own rules applied, the objects thrown away; prints its verdict.
bool checkSceneFile(engine::Runtime& rt, const std::filesystem::path& file);
}  // namespace cli
