/*
 * Saves one child's progress to files from the command line. The arguments are parsed first, then
 * the data folder and the child are settled, and the figures taken from that child's preferences
 * are exported. The result is 2 for bad arguments, 1 for a missing data folder or a failed export,
 * and 0 for success or help. The environment lookup and both streams are parameters, so the work
 * can run apart from the real process; the short overload at the end binds the real ones.
 */
#include "cli/progress_command.h"

#include <cstdlib>
#include <ctime>
#include <iostream>

#include "engine/storage/preferences.h"
#include "platform/children.h"
#include "platform/settings.h"
#include "progress/progress_export.h"
#include "progress/progress_figures.h"

namespace cli {

namespace fs = std::filesystem;

namespace {
constexpr const char* kProgressUsage =
    "usage: playnest progress [--data-dir DIR] [--child N] [--to FOLDER]\n"
    "  saves child N's progress (1 to 4, default the one who played last) as\n"
    "  playnest-progress-<animal>.csv and .png in FOLDER (default ~/Downloads),\n"
    "  and prints who it is (\"Mia, the cat\") and the two files\n";

// An empty path or child 0 means the flag was not given, and runProgress then picks the default.
struct ProgressArgs {
  fs::path data, to;
  int child = 0;
  bool help = false;
  std::string error;
};

// Stops at the first error. Help seen before it still wins in runProgress: "--help --x" prints the
// usage and returns 0, but "--x --help" takes "--help" as the value of "--x" and returns 2.
ProgressArgs parse(const std::vector<std::string>& args) {
  ProgressArgs a;
  for (std::size_t i = 0; i < args.size() && a.error.empty(); ++i) {
    const std::string& k = args[i];
    if (k == "--help" || k == "-h") {
      a.help = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      // A last word without a value is blamed on the missing value only if the flag is known.
      a.error = k == "--data-dir" || k == "--child" || k == "--to" ? k + " needs a value" : "unknown argument \"" + k + "\"";
      break;
    }
    const std::string& v = args[++i];
    if (k == "--data-dir") {
      a.data = v;
    } else if (k == "--to") {
      a.to = v;
    } else if (k == "--child") {
      // Exactly one digit is accepted: "2" gives 2, while "0", "12" and an empty value give -1 and
      // so an error.
      a.child = v.size() == 1 && v[0] >= '1' && v[0] <= '0' + platform::kMostChildren ? v[0] - '0' : -1;
      if (a.child < 0) a.error = "--child takes 1 to " + std::to_string(platform::kMostChildren);
    } else {
      a.error = "unknown argument \"" + k + "\"";
    }
  }
  return a;
}
}  // namespace

int runProgress(const std::vector<std::string>& args, const std::function<const char*(const char*)>& lookup,
                std::ostream& out, std::ostream& err) {
  ProgressArgs a = parse(args);
  if (a.help) {
    out << kProgressUsage;
    return 0;
  }
  if (!a.error.empty()) {
    err << "progress: " << a.error << "\n" << kProgressUsage;
    return 2;
  }
  const fs::path data = a.data.empty() ? platform::defaultDataFolder(lookup) : a.data;
  std::error_code ec;
  // Checked before Children is built, so a mistyped folder is reported and not opened. The error
  // code keeps a file system failure from throwing.
  if (!fs::is_directory(data, ec)) {
    err << "progress: no data folder at " << data.string() << "\n";
    return 1;
  }
  const fs::path to = a.to.empty() ? progress::defaultExportFolder(lookup) : fs::absolute(a.to, ec);
  // Opening the children moves a single child's files into child 1, as the program would on its next start.
  platform::Children children(data);
  const int child = a.child > 0 ? a.child : children.current();
  // Taken once, so the figures and the export share the same moment even around midnight.
  const std::time_t today = std::time(nullptr);
  engine::Preferences prefs(children.folder(child) / "preferences.json");
  const auto& animal = children.animal(child);
  progress::Exported e =
      progress::exportProgress(to, animal.word, progress::figuresOf(prefs, today), today, children.name(child));
  if (!e.ok()) {
    err << "progress: " << e.error << "\n";
    return 1;
  }
  out << children.title(child) << "\n" << e.csv.string() << "\n" << e.png.string() << "\n";
  return 0;
}

int runProgress(int argc, char** argv) {
  // argv must start at the first argument after the command name, since element 0 is parsed like
  // the rest.
  return runProgress(std::vector<std::string>(argv, argv + argc), [](const char* n) { return std::getenv(n); },
                     std::cout, std::cerr);
}

}  // namespace cli
