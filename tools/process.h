#pragma once
// Runs outside programs (espeak-ng, sox) without a shell: every argument is
// passed as it is, so no text from a manifest can become a command.
#include <string>
#include <vector>

namespace tools {

enum class RunResult { Ok, Failed, NotFound };

// Runs argv[0] found on PATH, waits for it, and discards its standard output.
RunResult runProgram(const std::vector<std::string>& argv);

// True when the program can be started at all (probes it with `probeArg`).
bool programAvailable(const std::string& program, const std::string& probeArg);

}  // namespace tools
