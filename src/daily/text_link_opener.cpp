/*
 * Turns a click on a link into a question to the gate: OnPointerClick() stores the address in
 * pendingLink_ and calls the gate's Ask with the name OpenLink, the operation that opens what is
 * pending. While outside links are off, update() strips the link marks from the text.
 */
#include "daily/text_link_opener.h"

#include "engine/core/log.h"
#include "engine/scene/reflect.h"
#include "platform/services.h"

namespace daily {

// The text may arrive later (a download): it is looked at every frame.
void TextLinkOpener::update() {
  if (!platform::services().settings.outsideLinksOff) return;
  engine::Text* text = textMessage.tryGet();
  if (!text || text->text.find("<link") == std::string::npos) return;
  std::string plain;
  const std::string& s = text->text;
  for (std::size_t i = 0; i < s.size();) {
    const bool opening = s.compare(i, 5, "<link") == 0, closing = s.compare(i, 7, "</link>") == 0;
    // A mark with no '>' after it is kept as plain text, and the scan moves on by one character.
    const std::size_t end = (opening || closing) ? s.find('>', i) : std::string::npos;
    if (end != std::string::npos) {
      i = end + 1;
      continue;
    }
    plain += s[i++];
  }
  text->text = plain;
}

void TextLinkOpener::OnPointerClick(const engine::PointerEventData& e) {
  engine::Text* text = textMessage.tryGet();
  if (!text) return;
  std::optional<std::string> link = text->linkAt(e.position, e.pressEventCamera);
  if (!link || link->empty()) return;
  engine::log("Open link " + engine::escapedForLog(*link, 2048));
  engine::SceneObject* g = gate.tryGet();
  engine::Component* askGate = g ? g->componentByClass(kGateClass) : nullptr;
  if (!askGate) {
    engine::log("TextLinkOpener on '" + object().path() + "': no " + kGateClass +
                " on the gate object, so the link stays closed");
    return;
  }
  pendingLink_ = *link;
  askGate->callOperation("Ask", engine::Arg{"OpenLink"});
}

void TextLinkOpener::OpenLink() {
  if (pendingLink_.empty()) return;
  // Emptied before opening, so a second call without a new click does nothing.
  std::string address = std::move(pendingLink_);
  pendingLink_.clear();
  platform::services().links->open(address);
}

}  // namespace daily
