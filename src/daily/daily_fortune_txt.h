#pragma once
// The daily fortune: a row of three to five stars drawn at random, two
// extra sparkles on a five-star day, and the fortune text from the content
// server typed into the own object's UI text.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/scene/reflect.h"
#include "engine/ui/text.h"

namespace daily {

class DailyFortuneTxt : public engine::Component {
 public:
  static constexpr const char* kFortunePath = "/1Game/Test.txt";

  static void reflect(engine::ClassBuilder<DailyFortuneTxt>& c) {
    using C = DailyFortuneTxt;
    c.field("speed", &C::speed)
        .field("FortuneTxt", &C::FortuneTxt)
        .field("Stars", &C::Stars)
        .field("_Star", &C::_Star)
        .op("GotoMain", &C::GotoMain);
  }

  float speed = 0.05f;
  engine::Ref<engine::Text> FortuneTxt;
  std::vector<engine::Ref<engine::Image>> Stars;
  engine::Ref<engine::SceneObject> _Star;

  void start() override;

  void GotoMain();

  engine::Routine GetText();

  int stars() const { return j; }
  const std::string& fullText() const { return FullText; }

 private:
  void showStars();
  void sparkle();

  std::string FullText;
  std::string CurrentText;
  std::int32_t j = 0;
};

}  // namespace daily
