/*
 * Fetches one text and types it out: Gettext() suspends until the request is done, ends there if
 * the reply is unusable, and otherwise starts a second routine that writes each prefix into the UI
 * text.
 */
#include "daily/get_the_text_url.h"

#include "daily/content_request.h"
#include "daily/typing.h"
#include "engine/ui/text.h"

namespace daily {

void GetTheTextURL::start() { startRoutine(Gettext()); }

engine::Routine GetTheTextURL::Gettext() {
  platform::HttpRequest request = requestContent(*this, platform::HttpKind::Text, url);
  auto done = engine::until([request] { return request.isDone(); });
  co_await done;
  if (!usableReply(*this, "text", url, request.result())) co_return;
  fullText = request.result().body;
  engine::Text* own = getComponent<engine::Text>();
  startRoutine(typeText(fullText, own && own->richText, Interval, [this](const std::string& prefix) {
    Currenttext = prefix;
    // Looked up on every step, so no pointer is held across the waits.
    if (engine::Text* text = getComponent<engine::Text>()) text->text = Currenttext;
  }));
}

}  // namespace daily
