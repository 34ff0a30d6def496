#pragma once
// Outside addresses open in a new tab of the browser, never in the program's
// own; the page gets no handle on the opened one (noopener).
#include "platform/links.h"

namespace web {

class PageLinkOpener final : public platform::LinkOpener {
 protected:
  bool openChecked(const std::string& address) override;
};

}  // namespace web
