#pragma once
// A rich text fetched once from `url` and typed into the own object's UI
// text. The address is a field; the placeholder "YourURL", like any address
// that is neither a content path nor an http(s) address, is never requested.
#include <string>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace daily {

class GetTheTextURL : public engine::Component {
 public:
  static constexpr const char* kPlaceholderAddress = "YourURL";

  static void reflect(engine::ClassBuilder<GetTheTextURL>& c) {
    c.field("Interval", &GetTheTextURL::Interval).field("url", &GetTheTextURL::url);
  }

  float Interval = 0.05f;
  std::string url = kPlaceholderAddress;

  void start() override;

  engine::Routine Gettext();

  const std::string& text() const { return fullText; }

 private:
  std::string fullText;
  std::string Currenttext;
};

}  // namespace daily
