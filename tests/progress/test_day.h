#pragma once
// A fixed day for the play-time and progress tests.
#include <ctime>

namespace progresstest {

inline constexpr std::time_t kDay = 24 * 60 * 60;

// Noon on 5 January 2027, local time, so a day either way stays a calendar day.
inline std::time_t noon() {
  std::tm t{};
  t.tm_year = 127;
  t.tm_mon = 0;
  t.tm_mday = 5;
  t.tm_hour = 12;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

}  // namespace progresstest
