/*
 * Answers a request for daily content from a local folder or over HTTP. fetchContent() refuses a
 * bad address first, then takes a fixed time reply when one is set, then picks the sample folder,
 * the content host or the full address as the source. Refusals and local answers come back as
 * requests already completed, so callers handle one kind of result, and local replies pass through
 * checkReply() as downloaded ones do.
 */
#include "platform/content.h"

#include <cctype>
#include <ctime>
#include <fstream>

#include "platform/services.h"

namespace platform {
namespace {

HttpRequest failed(std::string error, long status = 0) {
  HttpRequest r;
  HttpResult result;
  result.status = status;
  result.error = std::move(error);
  r.complete(std::move(result));
  return r;
}

bool segmentCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
}

bool startsWithScheme(std::string_view address, std::string_view scheme) {
  if (address.size() <= scheme.size()) return false;
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i]) return false;
  }
  return true;
}

}  // namespace

std::string timeScriptReply(std::time_t moment) {
  std::tm local{};
  localtime_r(&moment, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d/%H:%M:%S", &local);
  return text;
}

std::optional<std::string> readUpTo(const std::filesystem::path& file, std::size_t cap) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  // With a cap of 100 the buffer holds 101 bytes: a file of 40 comes back as 40 and one of 5000 as
  // 101, without reading the rest.
  std::string bytes(cap + 1, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

bool isContentPath(std::string_view address) {
  if (address.size() < 2 || address[0] != '/') return false;
  std::size_t at = 1;
  // The test is <= so that a slash at the end is seen: for "/a/" the last round starts at 3, the
  // size, finds an empty segment and refuses. For "/a" the position moves to 3, past the size 2,
  // and the loop stops.
  while (at <= address.size()) {
    std::size_t end = address.find('/', at);
    if (end == std::string_view::npos) end = address.size();
    std::string_view segment = address.substr(at, end - at);
    if (segment.empty() || segment == "." || segment == "..") return false;
    for (char c : segment) {
      if (!segmentCharacter(c)) return false;
    }
    at = end + 1;
  }
  return true;
}

bool isFetchableAddress(std::string_view address, std::string* why) {
  if (isContentPath(address)) return true;
  if (!startsWithScheme(address, "http://") && !startsWithScheme(address, "https://")) {
    if (why) *why = "not a content path or an http(s) address";
    return false;
  }
  return normaliseHttpAddress(address, why).has_value();
}

ContentFolder::ContentFolder(std::filesystem::path root, HttpLimits limits, Clock clock)
    : root_(std::move(root)), limits_(limits), clock_(std::move(clock)) {
  if (!clock_) clock_ = [] { return std::time(nullptr); };
}

HttpRequest ContentFolder::get(HttpKind kind, const std::string& path) const {
  if (!isContentPath(path)) return failed("not a content path: " + path);
  if (path == kTimeScriptPath) {
    HttpRequest r;
    r.complete(checkReply(HttpKind::Text, timeScriptReply(clock_()), 200, limits_));
    return r;
  }
  std::size_t cap = kind == HttpKind::Text ? limits_.maxTextBytes : limits_.maxImageBytes;
  // The leading slash must go: joining an absolute path would drop root_ and read from the top of
  // the file system. Segments of ".." were refused above.
  auto bytes = readUpTo(root_ / path.substr(1), cap);
  if (!bytes) return failed("HTTP status 404", 404);
  HttpRequest r;
  r.complete(checkReply(kind, std::move(*bytes), 200, limits_));
  return r;
}

HttpRequest fetchContent(Services& services, HttpKind kind, const std::string& address,
                         const std::filesystem::path& sampleFolder) {
  std::string why;
  if (!isFetchableAddress(address, &why)) return failed(why);
  if (address == kTimeScriptPath && services.timeReply) {
    HttpRequest r;
    r.complete(checkReply(HttpKind::Text, *services.timeReply, 200, {}));
    return r;
  }
  std::string target = address;
  if (isContentPath(address)) {
    if (services.settings.contentServerHost.empty()) {
      if (sampleFolder.empty()) return failed("no content host is set and no sample content folder exists");
      return ContentFolder(sampleFolder, {}, services.wallClock).get(kind, address);
    }
    target = contentServerAddress(services.settings, address);
  }
  if (!services.http) return failed("no HTTP client installed");
  return kind == HttpKind::Text ? services.http->getText(target) : services.http->getImage(target);
}

}  // namespace platform
