#pragma once
// The session's end asked for from outside: SIGTERM (a logout, a shutdown,
// `kill`), SIGHUP (the terminal went away) and SIGINT (Ctrl+C). They end the
// program through its ordinary way out, whatever mode it runs in; only the
// window's close button is the child's and goes through the gate in kiosk mode.
namespace shell {

// Installs the handlers (once; later calls do nothing). SDL is told to keep its own off.
void installEndSignals();
// The signal that asked the program to end, 0 while none has.
int endSignal();
// "SIGTERM", "SIGHUP", "SIGINT" or the number.
const char* endSignalName(int signal);

}  // namespace shell
