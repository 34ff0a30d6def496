#pragma once
// How the daily components ask for content: through the platform's content
// source, with the sample folder of the runtime's assets answering when no
// content host is set.
#include <filesystem>
#include <string>

#include "platform/content.h"

namespace engine {
class Component;
class Runtime;
}  // namespace engine

namespace daily {

// The first asset folder's "content" folder that exists; empty when none does.
std::filesystem::path sampleContentFolder(const engine::Runtime& runtime);

// Starts the request for `address` on behalf of `who`. An address that is
// neither a content path nor an http(s) address is logged once, naming the
// component and its object, and fails at once with nothing fetched.
platform::HttpRequest requestContent(const engine::Component& who, platform::HttpKind kind, const std::string& address);

}  // namespace daily
