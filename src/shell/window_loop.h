#pragma once
#include "launch/options.h"

namespace shell {

// Opens the window on the start scene and runs until it is closed (or the
// process gets SIGINT / SIGTERM). Exit code 0 on a clean end.
int runWindow(const launch::ProgramOptions& options);

}  // namespace shell
