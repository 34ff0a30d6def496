/*
 * Draws the day's star count, shows that many stars, then fetches the fortune and types it into
 * the object's own text. start draws the number first because showStars and the sparkle test read
 * it, while the download runs on as a routine.
 */
#include "daily/daily_fortune_txt.h"

#include "daily/content_request.h"
#include "daily/typing.h"
#include "engine/core/log.h"
#include "engine/time/random.h"
#include "engine/core/runtime.h"

namespace daily {

void DailyFortuneTxt::start() {
  j = runtime().random().range(3, 5);
  engine::log(std::to_string(j));
  showStars();
  if (j == 5) sparkle();
  startRoutine(GetText());
}

void DailyFortuneTxt::GotoMain() { runtime().loadScene("MenuScene"); }

void DailyFortuneTxt::showStars() {
  if (Stars.size() < static_cast<std::size_t>(j)) {
    engine::log("DailyFortuneTxt on '" + object().path() + "': Stars holds " + std::to_string(Stars.size()) +
                " images, fewer than the " + std::to_string(j) + " of today; the missing ones are skipped");
  }
  // Stops at the shorter of the list and j: with two images and j at 4, both are enabled. Images
  // past j are left as the scene has them.
  for (std::size_t i = 0; i < Stars.size() && i < static_cast<std::size_t>(j); ++i) {
    if (auto* star = Stars[i].tryGet()) star->setEnabled(true);
  }
}

void DailyFortuneTxt::sparkle() {
  engine::SceneObject* star = _Star.tryGet();
  if (!star) return;
  // Both copies appear at the same spot and differ only in lifetime, so one outlasts the other.
  for (double lifetime : {4.0, 5.0}) {
    engine::SceneObject& copy = runtime().instantiate(*star, {1.5f, 0, 0});
    copy.transform().setLocalEulerAngles({0, 0, 0});
    runtime().destroy(copy, lifetime);
  }
}

engine::Routine DailyFortuneTxt::GetText() {
  platform::HttpRequest request = requestContent(*this, platform::HttpKind::Text, kFortunePath);
  auto done = engine::until([request] { return request.isDone(); });
  co_await done;
  // A refused reply types nothing: the scene's own text stays.
  if (!usableReply(*this, "text", kFortunePath, request.result())) co_return;
  FullText = request.result().body;
  engine::Text* own = getComponent<engine::Text>();
  // The text component is looked up again for each prefix, so its removal during typing leaves no
  // stale pointer.
  startRoutine(typeText(FullText, own && own->richText, speed, [this](const std::string& prefix) {
    CurrentText = prefix;
    if (engine::Text* text = getComponent<engine::Text>()) text->text = CurrentText;
  }));
}

}  // namespace daily
