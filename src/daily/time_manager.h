#pragma once
// The server's date and time, fetched once per process from the content
// server's time script. One instance lives for the whole process: later
// copies destroy their objects on creation.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace daily {

class TimeManager : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<TimeManager>& c) {
    c.op("getCurrentDateNow", &TimeManager::getCurrentDateNow)
        .op("getCurrentTimeNow", &TimeManager::getCurrentTimeNow)
        .state("_url", [](const TimeManager& t) { return t._url; })
        .state("_timeData", [](const TimeManager& t) { return t._timeData; })
        .state("_currentTime", [](const TimeManager& t) { return t._currentTime; })
        .state("_currentDate", [](const TimeManager& t) { return t._currentDate; });
  }

  static engine::Ref<TimeManager> sharedInstance;

  TimeManager();

  void awake() override;
  void start() override;

  // The date's "-"-separated parts 0, 1 and 2 joined and read as a decimal
  // number: 123 for "1-2-3". Throws std::invalid_argument when the date has
  // fewer than three parts, the joined text holds anything but digits, or
  // the number does not fit 32 bits.
  std::int32_t getCurrentDateNow() const;
  const std::string& getCurrentTimeNow() const { return _currentTime; }

  engine::Routine getTime();

  const std::string& currentDate() const { return _currentDate; }
  const std::string& timeData() const { return _timeData; }

 private:
  void store(const std::string& reply);

  std::string _url;
  std::string _timeData;
  std::string _currentTime;
  std::string _currentDate;
};

// Splits at every `separator`, keeping empty parts ("a//b" has three).
std::vector<std::string> splitAll(const std::string& text, char separator);

}  // namespace daily
