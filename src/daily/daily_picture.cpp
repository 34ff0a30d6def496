#include "daily/daily_picture.h"

#include "daily/content_request.h"
#include "engine/core/log.h"
#include "engine/ui/raw_image.h"
#include "engine/core/runtime.h"

namespace daily {

void DailyPicture::start() { startRoutine(download()); }

engine::Routine DailyPicture::download() {
  platform::HttpRequest request = requestContent(*this, platform::HttpKind::Image, url);
  auto done = engine::until([request] { return request.isDone(); });
  co_await done;
  const platform::HttpResult& reply = request.result();
  // A refused address was logged when it was refused.
  if (!reply.ok && platform::isFetchableAddress(url)) {
    engine::log(className() + " on '" + object().path() + "': picture '" + url + "' not shown: " + reply.error);
  }
  if (!reply.ok) co_return;
  std::shared_ptr<engine::Texture> picture = runtime().assets().decodeImage(reply.body, url);
  if (!picture) co_return;
  if (auto* raw = getComponent<engine::RawImage>()) raw->texture = std::move(picture);
}

}  // namespace daily
