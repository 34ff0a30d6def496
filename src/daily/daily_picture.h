#pragma once
// A daily picture: fetched once from `url` and shown in the own object's raw
// image. `DailyFortuneIMG` and `DailyQuiz` behave alike and differ only by
// name, so both are this one implementation. A picture that fails (no
// answer, an error status, anything but a PNG or JPEG within the limits)
// leaves the scene's own picture in place.
#include <string>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace daily {

class DailyPicture : public engine::Component {
 public:
  template <class C>
  static void reflectPicture(engine::ClassBuilder<C>& c) {
    c.field("url", static_cast<std::string C::*>(&DailyPicture::url));
  }

  std::string url;

  void start() override;

  engine::Routine download();
};

class DailyFortuneIMG : public DailyPicture {
 public:
  static void reflect(engine::ClassBuilder<DailyFortuneIMG>& c) { reflectPicture(c); }
};

class DailyQuiz : public DailyPicture {
 public:
  static void reflect(engine::ClassBuilder<DailyQuiz>& c) { reflectPicture(c); }
};

}  // namespace daily
