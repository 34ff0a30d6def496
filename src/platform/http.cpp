/*
 * Turns addresses and received bodies into requests and verdicts, and plays back scripted replies.
 * Each check that fails in checkReply leaves through failedReply, so a rejected body or its
 * picture data never reaches the caller. RecordingHttp queues a request in start and finishes it
 * in poll, handing out the scripted result as it stands, without checkReply or
 * normaliseHttpAddress.
 */
#include "platform/http.h"

#include <algorithm>

namespace platform {

HttpResult failedReply(std::string error, long status) {
  HttpResult r;
  r.status = status;
  r.error = std::move(error);
  return r;
}

std::optional<std::string> normaliseHttpAddress(std::string_view address, std::string* why) {
  auto refuse = [&](const char* reason) {
    if (why) *why = reason;
    return std::optional<std::string>{};
  };
  if (address.empty()) return refuse("empty address");
  for (unsigned char c : address) {
    if (c <= 0x20 || c == 0x7f) return refuse("control character or white space in the address");
  }
  auto sep = address.find("://");
  if (sep == std::string_view::npos) return "https://" + std::string(address);
  std::string scheme(address.substr(0, sep));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  if (scheme != "http" && scheme != "https") return refuse("only http and https addresses are fetched");
  return scheme + std::string(address.substr(sep));
}

HttpResult checkReply(HttpKind kind, std::string body, long status, const HttpLimits& limits) {
  HttpResult r;
  r.status = status;
  std::size_t cap = kind == HttpKind::Text ? limits.maxTextBytes : limits.maxImageBytes;
  // A body of exactly the cap passes: with the default text limit 262144 bytes are accepted and
  // 262145 are not. Testing size first spares scanning an oversized body.
  if (body.size() > cap) return failedReply("reply larger than " + std::to_string(cap) + " bytes", status);
  if (kind == HttpKind::Text) {
    if (!isValidUtf8(body)) return failedReply("reply is not UTF-8 text", status);
  } else {
    r.image = probeImage(body);
    if (!r.image) return failedReply("reply is not a PNG or JPEG picture", status);
    if (r.image->width > limits.maxImageSide || r.image->height > limits.maxImageSide) {
      return failedReply("picture larger than " + std::to_string(limits.maxImageSide) + " pixels on a side", status);
    }
  }
  r.ok = true;
  r.body = std::move(body);
  return r;
}

HttpRequest RecordingHttp::start(HttpKind kind, const std::string& address) {
  requests_.emplace_back(kind, address);
  HttpRequest request;
  pending_.emplace_back(address, request);
  return request;
}

void RecordingHttp::poll(double) {
  // Held requests stay queued and count in inFlight until a poll after hold(false).
  if (hold_) return;
  // The queue is emptied before any request completes, so one started meanwhile would wait for the
  // next poll and leave this loop undisturbed.
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& [address, request] : pending) {
    auto it = replies_.find(address);
    // The scripted reply is copied, so the same address can be answered again.
    request.complete(it != replies_.end() ? it->second : failedReply("no reply scripted for " + address));
  }
}

}  // namespace platform
