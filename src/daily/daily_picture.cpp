/*
 * Downloads a picture and shows it on the object's RawImage in one routine: request, wait, check
 * the reply, decode, wait again. A failure at either stage ends the routine before the texture is
 * touched.
 */
#include "daily/daily_picture.h"

#include "daily/content_request.h"
#include "engine/core/log.h"
#include "engine/storage/picture_worker.h"
#include "engine/ui/raw_image.h"
#include "engine/core/runtime.h"

namespace daily {

void DailyPicture::start() { startRoutine(download()); }

engine::Routine DailyPicture::download() {
  platform::HttpRequest request = requestContent(*this, platform::HttpKind::Image, url);
  auto done = engine::until([request] { return request.isDone(); });
  co_await done;
  // The reference stays valid across the later wait because request lives in the coroutine's
  // frame.
  const platform::HttpResult& reply = request.result();
  if (!usableReply(*this, "picture", url, reply)) co_return;
  // Decoded away from the frame, under the decoder's time limit: no picture holds the scene.
  std::shared_ptr<const engine::PendingPicture> picture = runtime().assets().decodeLater(reply.body, url);
  auto decoded = engine::until([picture] { return picture->done(); });
  co_await decoded;
  // A missing texture after done means the decoder refused the data.
  if (!picture->texture()) {
    engine::log(className() + " on '" + object().path() + "': " + picture->refusal() + "; the scene keeps its own");
    co_return;
  }
  if (auto* raw = getComponent<engine::RawImage>()) raw->texture = picture->texture();
}

}  // namespace daily
