/*
 * Turns one child's figures into a CSV table and a PNG picture and puts both in a folder chosen
 * beforehand. exportProgress checks the folder, builds the two file names from the animal word,
 * has csvOf and the picture code produce the contents, and replaces the files one after the other.
 * The folder functions take the environment lookup as a parameter and only suggest places;
 * exportProgress does its own check.
 */
#include "progress/progress_export.h"

#include <cstdio>

#include "engine/storage/durable_file.h"
#include "levels/answers.h"
#include "minigames/painting/png_file.h"
#include "platform/child_names.h"
#include "platform/play_time.h"
#include "progress/progress_picture.h"

namespace progress {

namespace fs = std::filesystem;

namespace {
// Animals are the program's own words; anything else is kept out of a file name.
std::string safeWord(std::string_view word) {
  // Capitals are dropped, not lowered: "Red Fox 2" becomes "edox2", and a word with nothing left
  // becomes "child".
  std::string out;
  for (char c : word)
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
  return out.empty() ? "child" : out;
}

// A negative `of` leaves the fourth column out, while 0 is written: ("math", "plus", 7, 10) gives
// math,plus,7,10 and ("stars", "earned", 5) gives stars,earned,5.
std::string line(std::string_view section, std::string_view name, long long value, long long of = -1) {
  std::string s = csvField(section) + "," + csvField(name) + "," + std::to_string(value);
  if (of >= 0) s += "," + std::to_string(of);
  return s + "\n";
}
}  // namespace

std::string csvField(std::string_view text) {
  const bool quoted = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                      (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quoted) return std::string(text);
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

fs::path defaultExportFolder(const std::function<const char*(const char*)>& lookup) {
  if (const char* d = lookup("XDG_DOWNLOAD_DIR"); d && d[0] == '/') return d;
  if (const char* home = lookup("HOME"); home && home[0] == '/') return fs::path(home) / "Downloads";
  return {};
}

std::vector<fs::path> exportFolders(const std::function<const char*(const char*)>& lookup) {
  struct Kind {
    const char* variable;
    const char* name;
  };
  static constexpr Kind kKinds[] = {{"XDG_DOWNLOAD_DIR", "Downloads"},
                                    {"XDG_DOCUMENTS_DIR", "Documents"},
                                    {"XDG_PICTURES_DIR", "Pictures"},
                                    {"XDG_DESKTOP_DIR", "Desktop"}};
  std::vector<fs::path> out;
  const char* home = lookup("HOME");
  for (const Kind& k : kKinds) {
    fs::path folder;
    // An absolute variable that names a missing folder drops that kind; $HOME is tried only when
    // the variable is unset or not absolute.
    if (const char* d = lookup(k.variable); d && d[0] == '/') folder = d;
    else if (home && home[0] == '/') folder = fs::path(home) / k.name;
    // With the error code, a folder that cannot be examined counts as missing instead of throwing.
    std::error_code ec;
    if (!folder.empty() && fs::is_directory(folder, ec)) out.push_back(folder);
  }
  return out;
}

std::string csvOf(const Figures& f, std::string_view animal, std::time_t today, std::string_view name) {
  std::string out = "section,name,value,of\n";
  out += "child," + safeWord(animal) + ",0\n";
  if (!name.empty()) out += line("name", name, 0);
  for (int d = 0; d < static_cast<int>(f.minutesPerDay.size()); ++d) {
    // With 14 entries, d = 0 lies 13 days back and d = 13 is today, matching the oldest-first
    // order.
    const std::time_t day = today - static_cast<std::time_t>(f.minutesPerDay.size() - 1 - d) * 24 * 60 * 60;
    out += line("minutes", platform::PlayTime::dayKey(day).substr(7), f.minutesPerDay[static_cast<std::size_t>(d)]);
  }
  for (const auto& a : f.mostPlayed) out += line("visits", a.name, a.visits);
  out += line("stars", "earned", f.stars);
  for (std::size_t l = 0; l < f.letters.size(); ++l)
    out += line("letter", std::string(1, static_cast<char>('A' + l)), f.letters[l] ? 1 : 0);
  for (std::size_t n = 0; n < f.numbers.size(); ++n) out += line("number", std::to_string(n), f.numbers[n] ? 1 : 0);
  for (const auto& t : f.math) out += line("math", t.name, t.right, t.asked);
  for (const auto& l : f.levels) out += line(l.fixed ? "level fixed" : "level", l.title, l.level, l.top);
  return out;
}

Exported exportProgress(const fs::path& folder, std::string_view animal, const Figures& f, std::time_t today,
                        std::string_view name) {
  Exported e;
  std::error_code ec;
  if (!folder.is_absolute() || !fs::is_directory(folder, ec)) {
    e.error = "'" + folder.string() + "' is not a folder";
    return e;
  }
  const std::string base = "playnest-progress-" + safeWord(animal);
  e.csv = folder / (base + ".csv");
  e.png = folder / (base + ".png");
  // Both contents are complete before the first write. The CSV goes first, so a failing PNG leaves
  // the new CSV in place; e.csv and e.png are set even then, so only ok() tells whether both were
  // written.
  for (auto [file, bytes] : {std::pair{e.csv, csvOf(f, animal, today, name)},
                             std::pair{e.png, minigames::encodePng(pictureOf(f, platform::childTitle(name, safeWord(animal))))}}) {
    engine::DurableWrite w = engine::replaceFileDurably(file, bytes);
    if (!w.ok()) {
      e.error = file.filename().string() + ": " + w.failure;
      return e;
    }
  }
  return e;
}

}  // namespace progress
