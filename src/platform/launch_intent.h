#pragma once
// The string extras the program was started with (`--intent KEY=VALUE`), the
// desktop counterpart of a push message's data fields.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class LaunchIntent {
 public:
  LaunchIntent() = default;
  explicit LaunchIntent(std::map<std::string, std::string> extras) : extras_(std::move(extras)) {}

  // nullopt when the key was never given; an empty string when given empty.
  std::optional<std::string> getStringExtra(std::string_view key) const {
    auto it = extras_.find(std::string(key));
    if (it == extras_.end()) return std::nullopt;
    return it->second;
  }
  void putExtra(std::string key, std::string value) { extras_[std::move(key)] = std::move(value); }
  void clear() { extras_.clear(); }

 private:
  std::map<std::string, std::string> extras_;
};

}  // namespace platform
