#pragma once
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace platform::test {

// Collects log lines while in scope.
class LogCapture {
 public:
  LogCapture() : id_(engine::addLogSink([this](std::string_view l) { lines.emplace_back(l); })) {}
  ~LogCapture() { engine::removeLogSink(id_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines;

 private:
  int id_;
};

}  // namespace platform::test
