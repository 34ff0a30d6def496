/*
 * Starts content requests for components and judges the replies. Both steps test the address with
 * isFetchableAddress: requestContent logs a bad one, and usableReply then rejects its reply
 * without a second line.
 */
#include "daily/content_request.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "platform/services.h"

namespace daily {

std::filesystem::path sampleContentFolder(const engine::Runtime& runtime) {
  for (const auto& folder : runtime.config().assetFolders) {
    std::error_code ec;
    // With the error_code overload, a folder that cannot be examined counts as absent instead of
    // throwing.
    if (std::filesystem::is_directory(folder / "content", ec)) return folder / "content";
  }
  return {};
}

platform::HttpRequest requestContent(const engine::Component& who, platform::HttpKind kind,
                                     const std::string& address) {
  std::string why;
  if (!platform::isFetchableAddress(address, &why)) {
    engine::log(who.className() + " on '" + who.object().path() + "': address '" + address + "' is " + why +
                "; nothing fetched");
  }
  return platform::fetchContent(platform::services(), kind, address, sampleContentFolder(who.runtime()));
}

bool usableReply(const engine::Component& who, const char* what, const std::string& address,
                 const platform::HttpResult& reply) {
  std::string why = reply.ok ? std::string() : reply.error;
  // An empty picture body passes here; DailyPicture checks the decoded texture itself.
  if (reply.ok && reply.body.empty() && std::string_view(what) != "picture") why = "the reply is empty";
  if (why.empty()) return true;
  if (platform::isFetchableAddress(address))
    engine::log(who.className() + " on '" + who.object().path() + "': " + what + " '" + address +
                "' not shown: " + engine::escapedForLog(why));
  return false;
}

}  // namespace daily
