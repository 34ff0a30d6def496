#include "shell/end_signals.h"

#include <SDL.h>

#include <csignal>
#include <initializer_list>

namespace shell {

namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void noteEndSignal(int signal) { received = signal; }

}  // namespace

void installEndSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // SDL would turn SIGINT and SIGTERM into a quit event, which kiosk mode
  // answers with the gate; SIGHUP it leaves to the default, which ends the
  // program without its way out.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action {};
  action.sa_handler = noteEndSignal;
  sigemptyset(&action.sa_mask);
  for (int s : {SIGTERM, SIGHUP, SIGINT}) sigaction(s, &action, nullptr);
}

int endSignal() { return received; }

const char* endSignalName(int signal) {
  switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    default: return "a signal";
  }
}

}  // namespace shell
