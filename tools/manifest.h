#pragma once
// What the three asset generators share: reading a manifest, checking clip and
// sprite names, and keeping the output folder in step with the manifest.
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tools {

// A fault in a manifest; the message names the file and the entry.
class ManifestError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses a JSON manifest whose top level is an object, together with the
// fragments in the folder beside it (sprites.json + sprites.d/*.json, in name
// order), so each game keeps its own pictures and clips in a file of its own.
nlohmann::json loadManifest(const std::filesystem::path& path);
std::vector<std::filesystem::path> manifestFragments(const std::filesystem::path& path);

// True when `text` is non-empty and every character is a letter, a digit, '_'
// or one of `extra`.
bool isWord(const std::string& text, const char* extra = "");

// Asset names end up as file names and as keys in scene files: [A-Za-z0-9_]+.
inline bool isValidAssetName(const std::string& name) { return isWord(name); }

// Throws ManifestError for a bad name, naming the file and the section.
void requireAssetName(const std::string& file, const std::string& section, const std::string& name);

// Returns the object member `key`, or throws naming file and key.
const nlohmann::json& requireObject(const std::string& file, const nlohmann::json& parent, const std::string& key);

// Removes outputs of names that an earlier run wrote but the manifest no longer
// lists, then records the current names. Only files named in the index are ever
// removed, so two generators can share an output folder.
void pruneAndRecord(const std::filesystem::path& folder, const std::string& indexName,
                    const std::vector<std::string>& names, const std::string& extension);

// Writes a stamp file whose time tells the build that the whole set is current.
void touchStamp(const std::filesystem::path& stamp);

// Reads the members of one manifest entry and complains, naming the entry, about
// missing, mistyped, out-of-range or unknown members.
class EntryReader {
 public:
  EntryReader(std::string where, const nlohmann::json& entry);
  [[noreturn]] void fail(const std::string& why) const;

  bool has(const char* key) const { return entry_.contains(key); }
  const nlohmann::json* find(const char* key);
  std::string text(const char* key, const char* fallback = nullptr);
  double number(const char* key, double fallback, double lo, double hi);
  bool flag(const char* key);
  const nlohmann::json& list(const char* key);
  // Every member not read so far is an error: a typo must not fall back to a default.
  void noOtherKeys() const;
  const std::string& where() const { return where_; }

 private:
  std::string where_;
  const nlohmann::json& entry_;
  std::vector<std::string> seen_;
};

// The command line every generator takes:
//   --manifest FILE --out DIR [--stamp FILE] [--jobs N] [--check] [--KEY VALUE for each extra key]
struct ToolOptions {
  std::filesystem::path manifest, out, stamp;
  unsigned jobs = 1;
  bool checkOnly = false;
  std::map<std::string, std::string> extra;
};

// Parses the command line, runs `body`, and turns a ManifestError or any other
// failure into one line on stderr and exit code 1 (2 for a bad command line).
int runTool(const std::string& tool, int argc, char** argv, const std::vector<std::string>& extraKeys,
            const std::function<int(const ToolOptions&)>& body);

}  // namespace tools
