/*
 * Gives the asset tools their shared frame: command line, manifest reading, checked access to
 * entries, and clean-up of outdated output. runTool parses the options, calls the tool's body and
 * turns exceptions into a message and an exit code, so the code below reports bad input simply by
 * throwing. loadManifest joins the main file and its fragments into one document, whose entries a
 * tool then reads through an EntryReader. The reader remembers each key it is asked for, so
 * noOtherKeys has to come after the last read.
 */
#include "manifest.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <cctype>
#include <cstring>
#include <set>

#include "parallel.h"

namespace tools {

namespace {

nlohmann::json parseManifestFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw ManifestError(path.string() + ": cannot be read");
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    throw ManifestError(path.string() + ": not valid JSON: " + e.what());
  }
  if (!doc.is_object()) throw ManifestError(path.string() + ": the top level must be an object");
  return doc;
}

// Sections that are objects gather their entries from every fragment; an entry
// named twice is an error, so two games can never silently replace each other's.
void mergeFragment(nlohmann::json& into, const nlohmann::json& part, const std::filesystem::path& file) {
  for (const auto& [section, entries] : part.items()) {
    auto it = into.find(section);
    // A section the main file lacks is taken over whole, whatever its type; only sections present
    // on both sides must be objects.
    if (it == into.end()) {
      into[section] = entries;
      continue;
    }
    if (!it->is_object() || !entries.is_object())
      throw ManifestError(file.string() + ": section \"" + section + "\" is already set by the main manifest");
    for (const auto& [name, entry] : entries.items()) {
      if (it->contains(name))
        throw ManifestError(file.string() + ": " + section + " \"" + name + "\" is already defined elsewhere");
      (*it)[name] = entry;
    }
  }
}

}  // namespace

nlohmann::json loadManifest(const std::filesystem::path& path) {
  nlohmann::json doc = parseManifestFile(path);
  for (const auto& file : manifestFragments(path)) mergeFragment(doc, parseManifestFile(file), file);
  return doc;
}

// Looks beside the manifest for a folder of the same name ending in .d, so tones.json takes its
// fragments from tones.d. Subfolders are not searched, and a missing folder simply means no
// fragments.
std::vector<std::filesystem::path> manifestFragments(const std::filesystem::path& path) {
  std::vector<std::filesystem::path> files;
  auto folder = path;
  folder.replace_extension(".d");
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return files;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.path().extension() == ".json") files.push_back(e.path());
  // Directory order is unspecified; sorting makes the merge, and the file blamed for a duplicate,
  // the same on every machine.
  std::sort(files.begin(), files.end());
  return files;
}

bool isWord(const std::string& text, const char* extra) {
  if (text.empty()) return false;
  // The character is unsigned because isalnum is undefined for negative values, which bytes
  // outside ASCII could give.
  for (unsigned char c : text)
    if (!std::isalnum(c) && c != '_' && !std::strchr(extra, c)) return false;
  return true;
}

void requireAssetName(const std::string& file, const std::string& section, const std::string& name) {
  if (!isValidAssetName(name))
    throw ManifestError(file + ": " + section + " \"" + name +
                        "\": a name may hold only letters, digits and _ (it becomes a file name)");
}

// The result refers into parent, so the document must outlive its use.
const nlohmann::json& requireObject(const std::string& file, const nlohmann::json& parent, const std::string& key) {
  auto it = parent.find(key);
  if (it == parent.end() || !it->is_object())
    throw ManifestError(file + ": needs an object \"" + key + "\"");
  return *it;
}

// Deletes only files that the last index lists and names no longer holds. With a, b and c in the
// index and a, c and d in names, b is removed and the new index holds a, c and d. Files never
// listed are left alone.
void pruneAndRecord(const std::filesystem::path& folder, const std::string& indexName,
                    const std::vector<std::string>& names, const std::string& extension) {
  const auto indexPath = folder / indexName;
  const std::set<std::string> current(names.begin(), names.end());
  std::ifstream old(indexPath);
  for (std::string line; std::getline(old, line);) {
    // A line becomes part of a path to delete, so one that is not a valid asset name is skipped.
    if (isValidAssetName(line) && !current.count(line)) {
      std::error_code ignored;
      std::filesystem::remove(folder / (line + extension), ignored);
    }
  }
  old.close();
  std::ofstream index(indexPath, std::ios::trunc);
  for (const auto& name : current) index << name << '\n';
}

void touchStamp(const std::filesystem::path& stamp) {
  std::ofstream out(stamp, std::ios::trunc);
  out << "ok\n";
}

namespace {

// Short form for messages: 0.05 stays "0.05" and 300 has no trailing zeros.
std::string formatNumber(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}

}  // namespace

EntryReader::EntryReader(std::string where, const nlohmann::json& entry) : where_(std::move(where)), entry_(entry) {
  if (!entry.is_object()) fail("must be an object");
}

// Always throws, so callers may use a value straight after the check that calls it.
void EntryReader::fail(const std::string& why) const { throw ManifestError(where_ + ": " + why); }

const nlohmann::json* EntryReader::find(const char* key) {
  // Recorded even when the key is absent, so an optional key counts as known.
  seen_.push_back(key);
  auto it = entry_.find(key);
  return it == entry_.end() ? nullptr : &*it;
}

// A null fallback makes the key required. A value of the wrong type fails even where a fallback
// exists.
std::string EntryReader::text(const char* key, const char* fallback) {
  const nlohmann::json* v = find(key);
  if (!v && fallback) return fallback;
  if (!v || !v->is_string()) fail(std::string("needs a text \"") + key + "\"");
  return v->get<std::string>();
}

// Both bounds are allowed values. The fallback is returned without a range check, so callers must
// pass a sensible one.
double EntryReader::number(const char* key, double fallback, double lo, double hi) {
  const nlohmann::json* v = find(key);
  if (!v) return fallback;
  if (!v->is_number() || v->get<double>() < lo || v->get<double>() > hi)
    fail(std::string("\"") + key + "\" must be a number from " + formatNumber(lo) + " to " + formatNumber(hi));
  return v->get<double>();
}

bool EntryReader::flag(const char* key) {
  const nlohmann::json* v = find(key);
  if (!v) return false;
  if (!v->is_boolean()) fail(std::string("\"") + key + "\" must be true or false");
  return v->get<bool>();
}

const nlohmann::json& EntryReader::list(const char* key) {
  const nlohmann::json* v = find(key);
  if (!v || !v->is_array() || v->empty()) fail(std::string("needs a non-empty list \"") + key + "\"");
  return *v;
}

// Catches misspelt optional keys, which would otherwise silently leave the default in force.
void EntryReader::noOtherKeys() const {
  for (const auto& item : entry_.items())
    if (std::find(seen_.begin(), seen_.end(), item.key()) == seen_.end()) fail("unknown key \"" + item.key() + "\"");
}

namespace {

bool parseOptions(int argc, char** argv, const std::vector<std::string>& extraKeys, ToolOptions& options) {
  options.jobs = defaultJobs();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--check") {
      options.checkOnly = true;
      continue;
    }
    // Every option but --check takes the next argument as its value, so a name at the very end is
    // refused.
    if (arg.rfind("--", 0) != 0 || i + 1 >= argc) return false;
    const std::string key = arg.substr(2), value = argv[++i];
    // The built-in names are tested first, so an extra key must not reuse one. For --jobs, text
    // that is no number reads as 0 and is raised to 1.
    if (key == "manifest") options.manifest = value;
    else if (key == "out") options.out = value;
    else if (key == "stamp") options.stamp = value;
    else if (key == "jobs") options.jobs = static_cast<unsigned>(std::max(1, std::atoi(value.c_str())));
    else if (std::find(extraKeys.begin(), extraKeys.end(), key) != extraKeys.end()) options.extra[key] = value;
    else return false;
  }
  // A check writes nothing, so it needs no output folder.
  return !options.manifest.empty() && (options.checkOnly || !options.out.empty());
}

}  // namespace

// Exit codes: 2 for a bad command line, 1 for an exception, otherwise whatever body returns.
int runTool(const std::string& tool, int argc, char** argv, const std::vector<std::string>& extraKeys,
            const std::function<int(const ToolOptions&)>& body) {
  ToolOptions options;
  if (!parseOptions(argc, argv, extraKeys, options)) {
    std::string extras;
    for (const auto& k : extraKeys) extras += " [--" + k + " VALUE]";
    std::fprintf(stderr, "usage: %s --manifest FILE --out DIR [--stamp FILE] [--jobs N] [--check]%s\n", argv[0],
                 extras.c_str());
    return 2;
  }
  try {
    return body(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", tool.c_str(), e.what());
    return 1;
  }
}

}  // namespace tools
