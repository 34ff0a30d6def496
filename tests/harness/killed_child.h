#pragma once
// Crash tests: a child program reports each finished step with one byte on
// its standard output; the test kills it with SIGKILL at a chosen moment and
// learns exactly how many steps it finished.
#include <functional>
#include <string>
#include <vector>

namespace harness {

struct KilledChild {
  int acknowledged = 0;  // steps the child reported, including those sent just before it died
  int status = 0;        // as waitpid reports it
  bool started = false;
};

// Starts `argv` (argv[0] the program), reads `progress` acknowledgements,
// runs `beforeKill` (to choose the moment within the next step), then kills
// the child, reaps it and counts what it sent before dying.
KilledChild runAndKill(const std::vector<std::string>& argv, int progress,
                       const std::function<void()>& beforeKill = {});

}  // namespace harness
