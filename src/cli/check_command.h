#pragma once
namespace cli {
// `playnest check [--assets DIR]... [SCENE_FILE]...`: builds every scene of the
// catalogue (or the given files) without running it and reports each refusal.
// Exit code 0 when every file passes.
int runCheck(int argc, char** argv);
}  // namespace cli
