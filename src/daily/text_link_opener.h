#pragma once
// Taps on the links of a rich text. A tap on a link with an id logs
// "Open link {0}" and hands the address to the grown-ups' gate of the scene;
// only a right answer there opens it, through the checked link opener, like
// the hub's outside links. A tap beside the links, or on a link without id,
// does nothing. With outside links off (kiosk mode) the text keeps its words
// but loses its link marks: nothing is drawn as a link that cannot open.
#include <string>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/ui/text.h"

namespace daily {

class TextLinkOpener : public engine::Component {
 public:
  static constexpr const char* kGateClass = "ParentalGate";

  static void reflect(engine::ClassBuilder<TextLinkOpener>& c) {
    c.field("textMessage", &TextLinkOpener::textMessage)
        .field("gate", &TextLinkOpener::gate)
        .op("OpenLink", &TextLinkOpener::OpenLink);
  }

  engine::Ref<engine::Text> textMessage;
  // The object carrying the scene's ParentalGate, whose target is this
  // component; without one no link is ever opened.
  engine::Ref<engine::SceneObject> gate;

  unsigned uiHandlers() const override { return TakesClick; }
  void onPointerClick(const engine::PointerEventData& e) override { OnPointerClick(e); }

  void update() override;
  void OnPointerClick(const engine::PointerEventData& e);
  // Opens the link last handed to the gate; the gate calls it after a right answer.
  void OpenLink();

  const std::string& pendingLink() const { return pendingLink_; }

 private:
  std::string pendingLink_;
};

}  // namespace daily
