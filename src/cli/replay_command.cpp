/*
 * Turns a replay script into a trace of JSON lines. The command entry parses its flags, reads the
 * script under the scene files' size limit and hands the checked result to replay(), which builds
 * test services, a runtime and a tracer, loads the scene and feeds the steps one by one to a
 * Replayer. Problems met while replaying travel up as exceptions, gain the step's number on the
 * way, and end as a line on stderr with exit code 2. The set-up order matters: data and services
 * come before the runtime, and hooks before the scene loads.
 */
#include "cli/replay_command.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

#include "app/placeholder_scenes.h"
#include "cli/all_components.h"
#include "cli/default_paths.h"
#include "cli/replay_steps.h"
#include "cli/replay_tracer.h"
#include "engine/core/log.h"
#include "engine/storage/preferences.h"
#include "engine/scene/reflect.h"
#include "engine/core/runtime.h"
#include "engine/render/recording_render_device.h"
#include "engine/scene/scene_loader.h"
#include "platform/services.h"

namespace cli {

namespace fs = std::filesystem;
using engine::Json;

namespace {

// The first failing step ends the run. Its text is thrown again with a position counted from 1, so
// a tap failing at index 1 reads "step 2 (tap): ...".
void runSteps(Replayer& r, const Json& steps) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Json& step = steps[i];
    try {
      r.run(step);
    } catch (const std::exception& e) {
      std::string key = step.is_object() && !step.empty() ? step.begin().key() : "?";
      throw std::invalid_argument("step " + std::to_string(i + 1) + " (" + key + "): " + e.what());
    }
  }
}

// A stored data folder as the program would find it on its first start.
void copyDataFolder(const ReplayScript& script, const ReplayOptions& options) {
  if (script.data.empty()) return;
  fs::path from = script.data.is_absolute() ? script.data : options.scriptFolder / script.data;
  std::error_code ec;
  if (!fs::is_directory(from, ec)) throw std::invalid_argument("data folder '" + from.string() + "' is not a folder");
  fs::create_directories(options.dataFolder, ec);
  // Files already in the data folder give way to those of the same name; the rest stay.
  fs::copy(from, options.dataFolder, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  if (ec) throw std::invalid_argument("data folder '" + from.string() + "' cannot be copied: " + ec.message());
}

// Undoes what a replay set up in the process-wide log and services.
struct ReplayScope {
  // As a destructor this also runs when a step throws. wallClock has to go because a clock step
  // stores a function there that points at the replay's runtime.
  int sink = 0;
  ~ReplayScope() {
    engine::removeLogSink(sink);
    platform::services().wallClock = nullptr;
  }
};

}  // namespace

void runReplaySteps(engine::Runtime& rt, const Json& steps, int fps) {
  // The check insists on a scene name, so a made-up one goes in; it is not loaded, as the steps
  // run on the scene rt already holds. fps is not checked here and must be above zero, since a
  // frame lasts 1/fps seconds.
  ParsedReplayScript checked = checkReplayScript(Json{{"scene", "Any"}, {"steps", steps}});
  if (!checked.script) throw std::invalid_argument(checked.error);
  Replayer r(rt, fps, {}, {});
  runSteps(r, checked.script->steps);
}

void replay(const ReplayScript& script, const ReplayOptions& options, std::ostream& out) {
  registerAllComponents();
  // Comes before Children is built on the same folder and before the runtime gets its current
  // folder, so both start from the copied files.
  copyDataFolder(script, options);
  platform::Settings settings = platform::testSettings(options.dataFolder);
  settings.intentExtras = script.intent;
  settings.developmentEnvironment = script.developmentEnvironment;
  if (script.testDeviceId) settings.testDeviceId = *script.testDeviceId;
  platform::TestServices ts = platform::installTestServices(settings);
  // As in the program: the runtime keeps the playing child's files, the rest stay shared.
  ts.all.children = std::make_unique<platform::Children>(options.dataFolder);

  engine::RuntimeConfig config;
  config.assetFolders = options.assetFolders;
  config.dataFolder = ts.all.children->currentFolder();
  config.seed = script.seed;
  if (script.screen) std::tie(config.screenWidth, config.screenHeight) = *script.screen;
  // The cameras' render moments run as in the program, drawing nothing, so
  // what they make (the glow's camera and images) can be inspected.
  engine::RecordingRenderer renderer;
  // Declared after the renderer whose address it is given, so the runtime is destroyed first.
  engine::Runtime rt(config);
  rt.setRenderer(&renderer);
  // Hub destinations nobody has built yet load as their friendly stand-ins,
  // as in the program.
  app::addPlaceholderScenes(rt);
  ReplayTracer tracer(rt, ts, out, script.watch);
  // Declared after the runtime and the tracer, so the log sink and the clock are taken down while
  // both still exist.
  ReplayScope scope;
  // Gathers the log lines, joined by "; ", so that a failed scene load can say why.
  std::string lastLog;
  scope.sink = engine::addLogSink([&](std::string_view line) {
    lastLog += std::string(lastLog.empty() ? "" : "; ") + std::string(line);
    tracer.emit({{"type", "log"}, {"text", line}});
  });
  rt.addFrameHook([](engine::Runtime& r) { platform::services().poll(r.time().realTime); });
  // The hooks and the preference observer are in place before the first load, so that what the
  // load itself causes is traced too.
  rt.addSceneLoadedHook([&](const std::string& name) { tracer.emit({{"type", "scene"}, {"name", name}}); });
  rt.prefs().setObserver([&](const std::string& key, std::optional<std::int32_t> value) {
    tracer.emit({{"type", "pref"}, {"key", key}, {"value", value ? Json(*value) : Json()}});
  });
  Replayer r(rt, script.fps, [&] { tracer.afterFrame(); }, [&](Json line) { tracer.emit(std::move(line)); });
  // Set before the scene loads, so code run by the load already reads this time.
  if (script.clock) r.run(Json{{"clock", *script.clock}});
  if (!rt.loadSceneNow(script.scene) || rt.activeSceneName() != script.scene)
    throw std::invalid_argument("scene '" + script.scene + "' could not be loaded: " +
                                (lastLog.empty() ? "it is not in the catalogue" : lastLog));
  // The game hears of the foreground once at start, as on a device.
  rt.setPaused(false);
  runSteps(r, script.steps);
}

void replay(const Json& script, const std::vector<fs::path>& assetFolders, const fs::path& dataFolder,
            std::ostream& out) {
  ParsedReplayScript checked = checkReplayScript(script);
  if (!checked.script) throw std::invalid_argument(checked.error);
  replay(*checked.script, ReplayOptions{assetFolders, dataFolder}, out);
}

namespace {

const char* kUsage =
    "usage: playnest replay SCRIPT.json [--assets DIR]... [--assets-add DIR]... [--data-dir DIR]\n";

struct ReplayArgs {
  fs::path script, data;
  std::vector<fs::path> assets, added;
  bool help = false;
  std::string error;
};

// argv holds only what follows the command's name, as the loop starts at 0. Parsing stops at the
// first error. Repeated asset flags add up, while the last --data-dir wins.
ReplayArgs parseArgs(int argc, char** argv) {
  ReplayArgs a;
  for (int i = 0; i < argc && a.error.empty(); ++i) {
    std::string s = argv[i];
    bool valued = s == "--assets" || s == "--assets-add" || s == "--data-dir";
    // A flag with a value takes the next argument whatever it looks like, so only the end of the
    // list counts as missing.
    if (valued && i + 1 >= argc) {
      a.error = s + " needs a folder";
    } else if (s == "--assets") {
      a.assets.emplace_back(argv[++i]);
    } else if (s == "--assets-add") {
      a.added.emplace_back(argv[++i]);
    } else if (s == "--data-dir") {
      a.data = argv[++i];
    } else if (s == "--help" || s == "-h") {
      a.help = true;
    } else if (s.size() > 1 && s[0] == '-') {
      a.error = "unknown flag '" + s + "'";
    } else if (!a.script.empty()) {
      a.error = "one script at a time ('" + a.script.string() + "' and '" + s + "')";
    } else {
      a.script = s;
    }
  }
  if (a.error.empty() && !a.help && a.script.empty()) a.error = "no script given";
  return a;
}

// The asset folders in search order: added folders first, the last added
// before the others, so a later folder wins per file.
std::vector<fs::path> searchOrder(const ReplayArgs& a) {
  // With "--assets-add A --assets-add B" and default folder D the order is B, A, D. Folders given
  // by --assets replace the defaults and keep their order.
  std::vector<fs::path> out(a.added.rbegin(), a.added.rend());
  std::vector<fs::path> base = a.assets.empty() ? defaultAssetFolders() : a.assets;
  out.insert(out.end(), base.begin(), base.end());
  return out;
}

std::optional<std::string> readSmallFile(const fs::path& file, std::string& error) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    error = "cannot open " + file.string() + (fs::exists(file, ec) ? " (not a file)" : " (no such file)");
    return std::nullopt;
  }
  // Checked before reading, so an oversized file is not loaded. If the size cannot be had,
  // file_size returns the largest value and the file is refused here too.
  if (fs::file_size(file, ec) > engine::SceneLimits{}.maxFileBytes) {
    error = file.string() + ": larger than " + std::to_string(engine::SceneLimits{}.maxFileBytes) + " bytes";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open " + file.string();
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

int runReplay(int argc, char** argv) {
  ReplayArgs args = parseArgs(argc, argv);
  // Help wins over an error found after it: "--help --bogus" prints the usage and returns 0, but
  // "--bogus --help" stops at the first flag and returns 2.
  if (args.help) {
    std::printf("%s", kUsage);
    return 0;
  }
  if (!args.error.empty()) {
    std::fprintf(stderr, "replay: %s\n%s", args.error.c_str(), kUsage);
    return 2;
  }
  std::string error;
  std::optional<std::string> bytes = readSmallFile(args.script, error);
  if (!bytes) {
    std::fprintf(stderr, "replay: %s\n", error.c_str());
    return 2;
  }
  ParsedReplayScript parsed = parseReplayScript(*bytes);
  if (!parsed.script) {
    std::fprintf(stderr, "replay: %s: %s\n", args.script.string().c_str(), parsed.error.c_str());
    return 2;
  }
  ReplayOptions options{searchOrder(args), args.data, args.script.parent_path()};
  // A bare "run.json" has no parent path; its relative data folder then starts at the current
  // folder.
  if (options.scriptFolder.empty()) options.scriptFolder = ".";
  bool ownData = options.dataFolder.empty();
  // Without --data-dir the replay gets a temporary folder named after the process id. It is
  // emptied first, as an earlier process with the same id may have left files, and removed at the
  // end. A folder the user named is kept.
  if (ownData) {
    options.dataFolder = fs::temp_directory_path() / ("playnest-replay-" + std::to_string(::getpid()));
    fs::remove_all(options.dataFolder);
  }
  int rc = 0;
  try {
    replay(*parsed.script, options, std::cout);
  } catch (const std::exception& e) {
    // Puts the trace lines written so far ahead of the error message.
    std::cout.flush();
    std::fprintf(stderr, "replay: %s\n", e.what());
    rc = 2;
  }
  if (ownData) fs::remove_all(options.dataFolder);
  return rc;
}

}  // namespace cli
