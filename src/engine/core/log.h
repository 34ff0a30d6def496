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

// Installs a sink and returns an id for removeLogSink.
int addLogSink(LogSink sink);
void removeLogSink(int id);

}  // namespace engine
