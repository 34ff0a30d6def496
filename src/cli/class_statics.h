#pragma once
// The process-wide statics the games share, readable by "Class.name" (replay
// scripts check the guards between games from outside). References read as
// the object path of their component, or null.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace cli {

// The static's value now; nothing for a name not in the table.
std::optional<nlohmann::json> readClassStatic(const std::string& name);
std::vector<std::string> classStaticNames();

}  // namespace cli
