// Addresses a child's tap may hand to the desktop opener, and addresses the
// content requests accept.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/content.h"
#include "platform/http.h"
#include "platform/links.h"

// Feeds the bytes to checkLink as an address and holds the answer to its promises. A refusal must
// give a reason; an accepted link must have no spaces, control or non-ASCII characters, and must
// come back unchanged when checked again. The last two calls drop their results and only have to
// return.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view address = fuzz::text(data, size);

  std::string why;
  auto opened = platform::checkLink(address, &why);

  if (!opened) {
    fuzz::require(!why.empty(), "a refused link has a reason");
  } else {
    fuzz::require(opened->size() <= platform::kMaxLinkLength, "an opened link is within the length limit");
    for (unsigned char c : *opened) fuzz::require(c > 0x20 && c < 0x7f, "an opened link is printable ASCII");
    fuzz::require(opened->front() != '-', "an opened link cannot pass for an option");
    auto again = platform::checkLink(*opened);
    fuzz::require(again && *again == *opened, "an opened link passes its own check unchanged");
  }
  (void)platform::isFetchableAddress(address);
  (void)platform::isContentPath(address);
  return 0;
}
