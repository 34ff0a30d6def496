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

// True when `reply` may be used. A refused or failed reply (an error status,
// a body the checks refused, an empty text) is logged in one line, naming
// `who`, what it was (`what`: "picture", "text", "time") and why, so nothing
// from outside fails silently; an address refused at the door was logged then.
bool usableReply(const engine::Component& who, const char* what, const std::string& address,
                 const platform::HttpResult& reply);

}  // namespace daily
