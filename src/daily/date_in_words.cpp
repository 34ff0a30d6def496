/*
 * Reads a numeric date, checks it against the calendar and writes it out with its weekday. The
 * component polls TimeManager's shared instance every frame until a date is there, then makes a
 * single attempt to fill its label.
 */
#include "daily/date_in_words.h"

#include <charconv>
#include <chrono>

#include "daily/time_manager.h"

namespace daily {
namespace {

constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
// Starts with Sunday because weekday::c_encoding() counts from Sunday as 0.
constexpr const char* kWeekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

std::optional<int> number(const std::string& s) {
  int v = 0;
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole string must be used up: "12x" stops early and is refused, as are an empty part and a
  // number too large for int.
  if (s.empty() || error != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

std::optional<std::string> dateInWords(const std::string& date) {
  std::vector<std::string> parts = splitAll(date, '-');
  if (parts.size() != 3) return std::nullopt;
  // Only the length of the first part decides the order: "2026-12-23" is year first, while
  // "26-12-23" is read as day 26, month 12, year 23.
  bool yearFirst = parts[0].size() == 4;
  auto y = number(parts[yearFirst ? 0 : 2]);
  auto m = number(parts[1]);
  auto d = number(parts[yearFirst ? 2 : 0]);
  // chrono's month and day keep only their low 8 bits (261 is May) and its
  // year 16: the ranges are judged before they are built.
  if (!y || !m || !d || *y < 1 || *y > 9999 || *m < 1 || *m > 12 || *d < 1 || *d > 31) return std::nullopt;
  std::chrono::year_month_day ymd{std::chrono::year(*y), std::chrono::month(static_cast<unsigned>(*m)),
                                  std::chrono::day(static_cast<unsigned>(*d))};
  // Catches days that pass the range test but are missing from their month, such as 30 February.
  if (!ymd.ok()) return std::nullopt;
  std::chrono::weekday wd{std::chrono::sys_days(ymd)};
  return std::string(kWeekdays[wd.c_encoding()]) + ", " + std::to_string(*d) + " " + kMonths[*m - 1] + " " +
         std::to_string(*y);
}

void DateInWords::update() {
  if (shown_) return;
  TimeManager* time = TimeManager::sharedInstance.tryGet();
  if (!time || time->currentDate().empty()) return;
  // Set before the date is parsed, so an unreadable date or a missing label is not tried again on
  // each frame.
  shown_ = true;
  auto words = dateInWords(time->currentDate());
  engine::Text* text = label.tryGet();
  if (words && text) text->text = prefix + *words;
}

}  // namespace daily
