#pragma once
// The runtime's log: plain lines, no levels. Sinks receive every line; the
// harness installs one to capture them, the desktop program prints them.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

using LogSink = std::function<void(std::string_view line)>;

// Writes one line to every installed sink (stderr when none is installed).
void log(std::string_view line);

// Text from outside (a server's reply, a file name) as it may stand in a
// log line: control characters, backslashes and bytes that are not UTF-8
// written as escapes, so it can neither start a forged line nor reach a
// terminal as a command; at most `cap` bytes of it, then how long it was.
std::string escapedForLog(std::string_view text, std::size_t cap = 120);

// Installs a sink and returns an id for removeLogSink.
int addLogSink(LogSink sink);
void removeLogSink(int id);

}  // namespace engine
