// The desktop's services: libcurl for HTTP, the desktop's opener for links.
#include "platform/services.h"

namespace platform {

std::unique_ptr<Services> makeDesktopServices(const Settings& settings) {
  return makeServices(settings, std::make_unique<DesktopLinkOpener>(settings.linkOpener),
                      [](const Network& network) { return std::make_unique<CurlHttp>(network); });
}

}  // namespace platform
