#pragma once
// Shows the server's date (TimeManager) in words, "Wednesday, 23 December
// 2026", once it has arrived. The date's fields are read year first when
// the first has four digits, else day first; anything else leaves the text.
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/ui/text.h"

namespace daily {

class DateInWords : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<DateInWords>& c) {
    c.field("label", &DateInWords::label).field("prefix", &DateInWords::prefix);
  }

  engine::Ref<engine::Text> label;
  std::string prefix = "Today is ";

  void update() override;

 private:
  bool shown_ = false;
};

// "Wednesday, 23 December 2026" for "2026-12-23" or "23-12-2026"; nullopt
// for anything that is not a real calendar date.
std::optional<std::string> dateInWords(const std::string& date);

}  // namespace daily
