// Replay scripts from hostile bytes: the reader answers with a script or one
// line of refusal, never both, never neither, and never crashes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cli/replay_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cli::ParsedReplayScript parsed = cli::parseReplayScript(std::string_view(reinterpret_cast<const char*>(data), size));
  if (parsed.script.has_value() == !parsed.error.empty()) __builtin_trap();
  if (!parsed.error.empty() && parsed.error.find('\n') != std::string::npos) __builtin_trap();
  return 0;
}
