#include "cli/check_command.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/all_components.h"
#include "cli/default_paths.h"
#include "engine/core/log.h"
#include "engine/scene/reflect.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_catalogue.h"
#include "engine/scene/scene_loader.h"

namespace cli {

namespace fs = std::filesystem;

namespace {

// The rules a class declares beyond its field types (ClassBuilder::check),
// on the objects as built; each broken one is reported.
bool rulesHold(const fs::path& file, const std::vector<engine::SceneObject*>& objects) {
  bool ok = true;
  for (auto* o : objects) {
    if (o->hidden()) continue;  // a helper the runtime made, not scene data
    for (auto& c : o->components()) {
      if (!c->classInfo() || !c->classInfo()->check) continue;
      if (std::string problem = c->classInfo()->check(*c); !problem.empty()) {
        std::printf("FAIL %s: object '%s': %s %s\n", file.filename().string().c_str(), o->path().c_str(),
                    c->className().c_str(), problem.c_str());
        ok = false;
      }
    }
  }
  return ok;
}

}  // namespace

// Builds the file inside an open batch, so no component wakes and nothing
// the scene would do on creation happens; then throws the objects away.
bool checkSceneFile(engine::Runtime& rt, const fs::path& file) {
  engine::SceneLoader loader(rt);
  rt.beginBatch();
  bool ok = true;
  try {
    ok = rulesHold(file, loader.loadFile(file));
  } catch (const std::exception& e) {
    std::printf("FAIL %s\n", e.what());
    ok = false;
  }
  for (auto* o : rt.allObjects()) rt.destroy(*o);
  rt.endBatch({});
  rt.frame(0);
  if (ok) std::printf("ok   %s\n", file.filename().string().c_str());
  return ok;
}

int runCheck(int argc, char** argv) {
  std::vector<fs::path> folders;
  std::vector<fs::path> files;
  for (int i = 0; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--assets" && i + 1 < argc) {
      folders.emplace_back(argv[++i]);
    } else if (a == "--help") {
      std::printf("usage: playnest check [--assets DIR]... [SCENE_FILE]...\n");
      return 0;
    } else if (a == "--assets") {
      std::fprintf(stderr, "check: --assets needs a folder\n");
      return 2;
    } else if (a.size() > 1 && a[0] == '-') {
      std::fprintf(stderr, "check: unknown flag '%s'\nusage: playnest check [--assets DIR]... [SCENE_FILE]...\n",
                   a.c_str());
      return 2;
    } else {
      files.emplace_back(a);
    }
  }
  if (folders.empty()) folders = defaultAssetFolders();
  registerAllComponents();
  engine::RuntimeConfig config;
  config.assetFolders = folders;
  engine::Runtime rt(config);
  if (files.empty())
    for (auto& name : rt.scenes().names())
      if (auto f = rt.scenes().file(name); !f.empty()) files.push_back(f);
  if (files.empty()) {
    std::printf("no scene files found\n");
    return 1;
  }
  int failed = 0;
  for (auto& f : files) failed += !checkSceneFile(rt, f);
  std::printf("%zu scene files, %d refused\n", files.size(), failed);
  return failed ? 1 : 0;
}

}  // namespace cli
