// A reply body through the content checks, then through what the daily
// scenes do with an accepted text: the time script's split, the date in
// words, the rich text and its links. The first byte picks text or picture.
#include <cstdint>
#include <string>

#include "daily/date_in_words.h"
#include "daily/time_manager.h"
#include "engine/render/text_layout.h"
#include "fuzz_support.h"
#include "platform/http.h"
#include "platform/links.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  platform::HttpKind kind = data[0] & 1 ? platform::HttpKind::Image : platform::HttpKind::Text;
  platform::HttpLimits limits;
  std::string body(fuzz::text(data + 1, size - 1));

  platform::HttpResult r = platform::checkReply(kind, body, 200, limits);

  fuzz::require(r.ok == r.error.empty(), "a reply is either accepted or has a reason");
  if (!r.ok) {
    fuzz::require(r.body.empty(), "a refused reply carries no body");
    return 0;
  }
  if (kind == platform::HttpKind::Image) {
    fuzz::require(r.image && r.image->width <= limits.maxImageSide && r.image->height <= limits.maxImageSide,
                  "an accepted picture is within the side limit");
    return 0;
  }
  fuzz::require(platform::isValidUtf8(r.body), "an accepted text is UTF-8");
  auto parts = daily::splitAll(r.body, '/');
  if (!parts.empty()) (void)daily::dateInWords(parts[0]);
  engine::RichText rich = engine::parseRichText(r.body);
  for (const engine::TextLink& link : rich.links) {
    fuzz::require(link.begin <= link.end, "a link covers a range of glyphs");
    (void)platform::checkLink(link.id);
  }
  return 0;
}
