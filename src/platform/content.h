#pragma once
// Daily content as the scenes ask for it. An address in a scene is either a
// path on the content server ("/1Game/Test.txt") or a full http(s) address.
// Paths go to the content host of the settings; with no host set they are
// answered from a local folder laid out as the server publishes (the sample
// content beside the assets), with the same checks and the same kind of
// result, so a scene cannot tell the two apart. The time script's path is
// answered there from the local clock.
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/http.h"

namespace platform {

struct Services;

inline constexpr const char* kTimeScriptPath = "/1Game/time.php";

// The time script's reply for a moment: "YYYY-MM-DD/HH:MM:SS", local time.
std::string timeScriptReply(std::time_t moment);

// True for a content path: "/" then segments of letters, digits, '.', '-'
// and '_', none of them "." or "..".
bool isContentPath(std::string_view address);

// A content path, or an address that names its scheme as http:// or
// https://; anything else (a bare word such as "YourURL", which the address
// normaliser would take for a host) is refused with `why`.
bool isFetchableAddress(std::string_view address, std::string* why = nullptr);

// At most cap + 1 bytes of a regular file, so that a caller can tell a file
// over the cap from one at it; nullopt when it is no readable regular file.
std::optional<std::string> readUpTo(const std::filesystem::path& file, std::size_t cap);

// Answers content paths from files under a root folder.
class ContentFolder {
 public:
  using Clock = std::function<std::time_t()>;

  explicit ContentFolder(std::filesystem::path root, HttpLimits limits = {}, Clock clock = nullptr);

  // A completed request: the file's bytes checked as `kind`, status 404 when
  // the file is missing, the clock's reply for the time script.
  HttpRequest get(HttpKind kind, const std::string& path) const;

 private:
  std::filesystem::path root_;
  HttpLimits limits_;
  Clock clock_;
};

// Starts the request for `address` (see above). `sampleFolder` answers paths
// when no content host is set; empty, such requests fail. A refused address
// fails at once without any traffic.
HttpRequest fetchContent(Services& services, HttpKind kind, const std::string& address,
                         const std::filesystem::path& sampleFolder);

}  // namespace platform
