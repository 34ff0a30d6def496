// Which folder of src/ may include which: the runtime knows nothing of a game
// or a platform, the games and the headless commands nothing of SDL or a
// browser, our own screens draw through the platform's painter only, and
// what the SDL platforms share knows nothing of the desktop program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(PLAYNEST_SOURCE_DIR) / "src";

const std::vector<std::string> kGames{"app", "playzone", "playhouse", "minigames", "sports", "math", "daily", "services"};

struct Rule {
  std::string folder;
  // Folders of src/ whose headers it never includes, and outside header
  // prefixes ("SDL" is every SDL header, "emscripten" the browser's).
  std::vector<std::string> notOurs;
  std::vector<std::string> notOutside;
};

std::vector<std::string> plus(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<Rule> rules() {
  const std::vector<std::string> programs{"cli", "screens", "launch", "sdl", "shell", "web"};
  // The levels children climb and what they got right sit under the games;
  // the progress figures, drawn from all of them, over the games.
  const std::vector<std::string> childsPlay{"levels", "progress"};
  std::vector<Rule> out{
      {"engine", plus(plus(plus({"platform"}, kGames), programs), childsPlay), {"SDL", "emscripten"}},
      {"platform", plus(plus(kGames, programs), childsPlay), {"SDL", "emscripten"}},
      {"levels", plus(plus(kGames, programs), {"progress"}), {"SDL", "emscripten"}},
      {"progress", programs, {"SDL", "emscripten"}},
      {"cli", {"screens", "launch", "sdl", "shell", "web"}, {"SDL", "emscripten"}},
      {"screens", {"cli", "launch", "sdl", "shell", "web"}, {"SDL", "emscripten"}},
      // How a platform starts the program: no platform of its own.
      {"launch", {"sdl", "shell", "web"}, {"SDL", "emscripten", "curl/", "libav"}},
      {"sdl", {"launch", "shell", "web"}, {"emscripten"}},
      {"shell", {"web"}, {"emscripten"}},
      // The browser has its own HTTP and video: neither libcurl nor ffmpeg.
      {"web", {}, {"curl/", "libav"}},
  };
  for (const std::string& game : kGames) out.push_back({game, plus(programs, {"progress"}), {"SDL", "emscripten"}});
  return out;
}

struct Include {
  fs::path file;
  int line = 0;
  std::string name;
};

std::vector<Include> includesUnder(const fs::path& folder) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  std::vector<Include> out;
  if (!fs::is_directory(folder)) return out;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string text;
    int number = 0;
    std::smatch m;
    while (std::getline(in, text)) {
      ++number;
      if (std::regex_search(text, m, kInclude)) out.push_back({entry.path(), number, m[1].str()});
    }
  }
  return out;
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

std::vector<std::string> breaches(const Rule& rule) {
  std::vector<std::string> out;
  for (const Include& inc : includesUnder(kSource / rule.folder)) {
    bool bad = false;
    for (const std::string& folder : rule.notOurs) bad = bad || startsWith(inc.name, folder + "/");
    for (const std::string& prefix : rule.notOutside) bad = bad || startsWith(inc.name, prefix);
    if (bad)
      out.push_back(fs::relative(inc.file, kSource).string() + ":" + std::to_string(inc.line) + " includes " + inc.name);
  }
  return out;
}

TEST(Layering, EveryFolderOfTheSourceIncludesOnlyWhatItsLayerMay) {
  for (const Rule& rule : rules()) {
    ASSERT_TRUE(fs::is_directory(kSource / rule.folder)) << "src/" << rule.folder << " is missing";
    const std::vector<std::string> found = breaches(rule);
    std::string list;
    for (const std::string& b : found) list += "\n  " + b;
    EXPECT_TRUE(found.empty()) << "src/" << rule.folder << ":" << list;
  }
}

TEST(Layering, EveryFolderOfTheSourceHasARule) {
  std::vector<std::string> ruled;
  for (const Rule& rule : rules()) ruled.push_back(rule.folder);
  for (const auto& entry : fs::directory_iterator(kSource)) {
    if (!entry.is_directory()) continue;
    const std::string name = entry.path().filename().string();
    EXPECT_NE(std::find(ruled.begin(), ruled.end(), name), ruled.end()) << "src/" << name << " has no layering rule";
  }
}

// A scan that read nothing would pass every rule: it sees what SDL's
// platforms and the runtime do include.
TEST(Layering, TheScanSeesTheIncludesItJudges) {
  auto includes = [](const std::string& folder, const std::string& name) {
    for (const Include& inc : includesUnder(kSource / folder))
      if (inc.name == name) return true;
    return false;
  };

  EXPECT_TRUE(includes("sdl", "SDL.h"));
  EXPECT_TRUE(includes("screens", "platform/painter.h"));
  EXPECT_TRUE(includes("engine", "engine/core/math.h"));
}

}  // namespace
