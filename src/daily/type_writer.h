#pragma once
// Types the text the scene put in the own UI text, showing each prefix in
// the own text and in `FXtxt` (a shadow or glow copy).
#include <string>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/ui/text.h"

namespace daily {

class TypeWriter : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<TypeWriter>& c) {
    c.field("speed", &TypeWriter::speed).field("FXtxt", &TypeWriter::FXtxt);
  }

  float speed = 0.05f;
  engine::Ref<engine::Text> FXtxt;

  void start() override;

  engine::Routine TypeWriterFX();

 private:
  std::string FullText;
  std::string CurrentText;
};

}  // namespace daily
