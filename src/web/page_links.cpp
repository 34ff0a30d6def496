#include "web/page_links.h"

#include <emscripten.h>

#include "engine/core/log.h"

namespace web {
namespace {

EM_JS(int, openInNewTab, (const char* address), {
  const opened = window.open(UTF8ToString(address), "_blank", "noopener,noreferrer");
  // With noopener the browser returns null even when it opened the tab.
  return opened === undefined ? 0 : 1;
});

}  // namespace

bool PageLinkOpener::openChecked(const std::string& address) {
  engine::log("Opening " + address + " in a new tab");
  return openInNewTab(address.c_str()) != 0;
}

}  // namespace web
