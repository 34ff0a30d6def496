// The content server's date in words: only a real calendar date is spoken.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "daily/date_in_words.h"

namespace daily {
namespace {

TEST(DateInWords, RealDatesOnlyTable) {
  struct Case {
    const char* date;
    std::optional<std::string> words;
  };
  const Case cases[] = {
      {"2026-12-23", "Wednesday, 23 December 2026"},
      {"23-12-2026", "Wednesday, 23 December 2026"},
      {"2024-02-29", "Thursday, 29 February 2024"},
      {"2023-02-29", std::nullopt},
      {"2026-13-01", std::nullopt},
      {"2026-00-10", std::nullopt},
      {"2026-12-32", std::nullopt},
      // Month 261 and day 262 are May and the 6th in chrono's eight bits.
      {"262-261-0023", std::nullopt},
      {"2026-261-05", std::nullopt},
      {"2026-05-262", std::nullopt},
      {"99999-01-01", std::nullopt},
      {"0000-01-01", std::nullopt},
      {"2026-12", std::nullopt},
      {"2026--12-23", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dateInWords(c.date), c.words) << "date \"" << c.date << "\"";
}

}  // namespace
}  // namespace daily
