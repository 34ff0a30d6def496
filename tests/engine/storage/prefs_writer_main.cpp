// Child of the preference crash test: writes "counter" = i then "second" = -i for
// i = 1, 2, ... into the store named on the command line, and after each write has
// returned sends one byte on standard output, so the parent knows which writes were
// acknowledged when it kills this process. Ends when the parent stops listening.
#include <unistd.h>

#include <cstdio>
#include <limits>

#include "engine/storage/preferences.h"

namespace {

bool acknowledge() {
  char byte = '.';
  return ::write(STDOUT_FILENO, &byte, 1) == 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: prefs_writer STORE\n");
    return 2;
  }
  engine::Preferences prefs(argv[1]);
  for (int i = 1; i < std::numeric_limits<int>::max(); ++i) {
    prefs.setInt("counter", i);
    if (!acknowledge()) return 0;
    prefs.setInt("second", -i);
    if (!acknowledge()) return 0;
  }
  return 0;
}
