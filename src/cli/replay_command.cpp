#include "cli/replay_command.h"

#include <cmath>
#include <functional>
#include <fstream>
#include <iostream>
#include <unistd.h>

#include "app/placeholder_scenes.h"
#include "cli/all_components.h"
#include "cli/default_paths.h"
#include "engine/audio_system.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/pointer_driver.h"
#include "engine/preferences.h"
#include "engine/reflect.h"
#include "engine/runtime.h"
#include "engine/scene_catalogue.h"
#include "engine/sprite_display.h"
#include "engine/text.h"
#include "platform/services.h"

namespace cli {

namespace fs = std::filesystem;
using engine::Json;

namespace {

double rounded(double v) { return std::round(v * 1e4) / 1e4; }
Json vec(engine::Vec3 v) { return Json::array({rounded(v.x), rounded(v.y), rounded(v.z)}); }

class Tracer : public engine::AudioListener {
 public:
  Tracer(engine::Runtime& rt, std::ostream& out) : rt_(rt), out_(out) {}

  void emit(Json line) {
    Json head = {{"t", rounded(rt_.time().time)}, {"frame", rt_.time().frameCount}};
    head.update(line);
    out_ << head.dump() << "\n";
  }
  void played(const engine::AudioPlay& p) override {
    emit({{"type", "audio"}, {"source", p.source}, {"clip", p.clip}, {"oneShot", p.oneShot},
          {"volume", rounded(p.volume)}});
  }
  // Platform recordings grow by appending; report what is new.
  void drainPlatform(platform::TestServices& ts) {
    auto& events = ts.analytics.events();
    for (; analyticsSeen_ < events.size(); ++analyticsSeen_)
      emit({{"type", "analytics"}, {"name", events[analyticsSeen_]}});
    auto& links = ts.links.opened();
    for (; linksSeen_ < links.size(); ++linksSeen_) emit({{"type", "link"}, {"address", links[linksSeen_]}});
  }

 private:
  engine::Runtime& rt_;
  std::ostream& out_;
  std::size_t analyticsSeen_ = 0, linksSeen_ = 0;
};

Json objectState(engine::SceneObject& o) {
  Json s = {{"type", "state"},
            {"object", o.path()},
            {"active", o.activeInHierarchy()},
            {"position", vec(o.transform().position())},
            {"localPosition", vec(o.transform().localPosition())},
            {"scale", vec(o.transform().localScale())}};
  if (auto* sd = o.getComponent<engine::SpriteDisplay>()) {
    s["alpha"] = rounded(sd->color.a);
    s["sprite"] = sd->sprite ? sd->sprite->name : "";
  } else if (auto* img = o.getComponent<engine::Image>()) {
    s["alpha"] = rounded(img->color.a);
    s["sprite"] = img->sprite ? img->sprite->name : "";
  }
  if (auto* t = o.getComponent<engine::Text>()) s["text"] = t->text;
  return s;
}

engine::Vec2 point(const engine::PointerDriver& pointer, const Json& j) {
  auto bad = [] { throw std::invalid_argument("a point is [x, y] (screen pixels) or {\"world\": [x, y]}"); };
  if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number())
    return {j[0].get<float>(), j[1].get<float>()};
  if (j.is_object() && j.contains("world") && j["world"].is_array() && j["world"].size() >= 2) {
    std::optional<engine::Vec2> p = pointer.worldToScreen({j["world"][0].get<float>(), j["world"][1].get<float>(), 0});
    if (!p) throw std::invalid_argument("world points need a main camera in the scene");
    return *p;
  }
  bad();
  return {};
}

engine::Arg argument(engine::Runtime& rt, const Json& j) {
  if (j.is_null()) return {};
  if (j.is_boolean()) return engine::Arg(j.get<bool>());
  if (j.is_number_integer()) return engine::Arg(j.get<int>());
  if (j.is_number()) return engine::Arg(j.get<float>());
  if (j.is_string()) return engine::Arg(j.get<std::string>());
  if (j.is_object() && j.contains("object"))
    return engine::Arg(engine::Ref<engine::SceneObject>(rt.find(j["object"].get<std::string>())));
  throw std::invalid_argument("an argument is a bool, number, string or {\"object\": path}");
}

class Replayer {
 public:
  Replayer(engine::Runtime& rt, int fps, std::function<void()> afterFrame, std::function<void(Json)> emit)
      : rt_(rt), fps_(fps), afterFrame_(std::move(afterFrame)), emit_(std::move(emit)),
        pointer_(rt, [this] { frames(1); }) {}

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      rt_.frame(1.f / static_cast<float>(fps_));
      if (afterFrame_) afterFrame_();
    }
  }

  void run(const Json& step) {
    if (!step.is_object() || step.size() != 1) throw std::invalid_argument("each step is an object with one key");
    auto it = step.begin();
    const std::string key = it.key();
    const Json& v = it.value();
    if (key == "advance") {
      if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 3600)
        throw std::invalid_argument("advance takes seconds from 0 to 3600");
      frames(static_cast<int>(std::lround(v.get<double>() * fps_)));
    } else if (key == "press") {
      pointer_.press(point(pointer_, v));
      frames(1);
    } else if (key == "move") {
      pointer_.move(point(pointer_, v));
      frames(1);
    } else if (key == "release") {
      pointer_.release(point(pointer_, v));
      frames(1);
    } else if (key == "tap") {
      pointer_.tap(point(pointer_, v));
    } else if (key == "drag") {
      drag(v);
    } else if (key == "call") {
      call(v);
    } else if (key == "pause" || key == "resume") {
      rt_.setPaused(key == "pause");
      frames(1);
    } else if (key == "network") {
      network(v);
    } else if (key == "state") {
      engine::SceneObject* o = rt_.find(v.get<std::string>());
      if (emit_) emit_(o ? objectState(*o) : Json{{"type", "state"}, {"object", v.get<std::string>()}, {"missing", true}});
    } else {
      throw std::invalid_argument("unknown step '" + key + "'");
    }
  }

 private:
  void drag(const Json& v) {
    engine::Vec2 from = point(pointer_, v.at("from")), to = point(pointer_, v.at("to"));
    int steps = v.value("steps", 10);
    if (steps < 1 || steps > 10000) throw std::invalid_argument("drag steps run from 1 to 10000");
    pointer_.drag(from, to, steps);
  }

  void call(const Json& v) {
    std::string path = v.at("object").get<std::string>();
    std::string cls = v.at("component").get<std::string>();
    std::string op = v.at("op").get<std::string>();
    engine::SceneObject* o = rt_.find(path);
    engine::Component* c = o ? o->componentByClass(cls) : nullptr;
    if (!c) {
      engine::log("replay: no " + cls + " on object '" + path + "'");
      return;
    }
    engine::Arg arg = argument(rt_, v.value("arg", Json()));
    rt_.guard(op.c_str(), [&] { c->callOperation(op, arg); });
    if (afterFrame_) afterFrame_();
  }

  void network(const Json& v) {
    std::string s = v.get<std::string>();
    auto& net = platform::services().network;
    if (s == "offline") net.setReachability(platform::Reachability::NotReachable);
    else if (s == "carrier") net.setReachability(platform::Reachability::ViaCarrierData);
    else if (s == "wifi") net.setReachability(platform::Reachability::ViaLocalAreaNetwork);
    else throw std::invalid_argument("network is \"offline\", \"carrier\" or \"wifi\"");
  }

  engine::Runtime& rt_;
  int fps_;
  std::function<void()> afterFrame_;
  std::function<void(Json)> emit_;
  engine::PointerDriver pointer_;
};

}  // namespace

void runReplaySteps(engine::Runtime& rt, const Json& steps, int fps) {
  if (!steps.is_array()) throw std::invalid_argument("\"steps\" must be a list");
  Replayer r(rt, fps, {}, {});
  for (auto& step : steps) r.run(step);
}

void replay(const Json& script, const std::vector<fs::path>& assetFolders, const fs::path& dataFolder,
            std::ostream& out) {
  if (!script.is_object() || !script.contains("scene") || !script["scene"].is_string())
    throw std::invalid_argument("a script needs \"scene\": NAME");
  int fps = script.value("fps", 60);
  if (fps < 1 || fps > 1000) throw std::invalid_argument("fps runs from 1 to 1000");
  registerAllComponents();
  platform::Settings settings = platform::testSettings(dataFolder);
  platform::TestServices ts = platform::installTestServices(settings);

  engine::RuntimeConfig config;
  config.assetFolders = assetFolders;
  config.dataFolder = dataFolder;
  config.seed = script.value("seed", 1u);
  if (script.contains("screen")) {
    config.screenWidth = script["screen"].at(0).get<int>();
    config.screenHeight = script["screen"].at(1).get<int>();
  }
  engine::Runtime rt(config);
  // Hub destinations nobody has built yet load as their friendly stand-ins,
  // as in the program.
  app::addPlaceholderScenes(rt);
  Tracer tracer(rt, out);
  std::string lastLog;
  int sink = engine::addLogSink([&](std::string_view line) {
    lastLog += std::string(lastLog.empty() ? "" : "; ") + std::string(line);
    tracer.emit({{"type", "log"}, {"text", line}});
  });
  rt.audio().addListener(&tracer);
  rt.addFrameHook([](engine::Runtime& r) { platform::services().poll(r.time().realTime); });
  rt.addSceneLoadedHook([&](const std::string& name) { tracer.emit({{"type", "scene"}, {"name", name}}); });
  rt.prefs().setObserver([&](const std::string& key, std::optional<std::int32_t> value) {
    tracer.emit({{"type", "pref"}, {"key", key}, {"value", value ? Json(*value) : Json()}});
  });
  try {
    std::string scene = script["scene"].get<std::string>();
    if (!rt.loadSceneNow(scene) || rt.activeSceneName() != scene)
      throw std::invalid_argument("scene '" + scene + "' could not be loaded: " + lastLog);
    Replayer r(rt, fps, [&] { tracer.drainPlatform(ts); }, [&](Json line) { tracer.emit(std::move(line)); });
    for (auto& step : script.value("steps", Json::array())) r.run(step);
  } catch (...) {
    rt.audio().removeListener(&tracer);
    engine::removeLogSink(sink);
    throw;
  }
  rt.audio().removeListener(&tracer);
  engine::removeLogSink(sink);
}

int runReplay(int argc, char** argv) {
  std::vector<fs::path> folders;
  fs::path script, data;
  for (int i = 0; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--assets" && i + 1 < argc) folders.emplace_back(argv[++i]);
    else if (a == "--data-dir" && i + 1 < argc) data = argv[++i];
    else if (a == "--help") {
      std::printf("usage: playnest replay SCRIPT.json [--assets DIR]... [--data-dir DIR]\n");
      return 0;
    } else script = a;
  }
  if (script.empty()) {
    std::fprintf(stderr, "replay: no script given\n");
    return 2;
  }
  if (folders.empty()) folders = defaultAssetFolders();
  bool ownData = data.empty();
  if (ownData) {
    data = fs::temp_directory_path() / ("playnest-replay-" + std::to_string(::getpid()));
    fs::remove_all(data);
  }
  std::ifstream in(script);
  Json j = Json::parse(in, nullptr, false);
  int rc = 0;
  if (j.is_discarded()) {
    std::fprintf(stderr, "replay: %s is not valid JSON\n", script.string().c_str());
    rc = 2;
  } else {
    try {
      replay(j, folders, data, std::cout);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "replay: %s\n", e.what());
      rc = 2;
    }
  }
  if (ownData) fs::remove_all(data);
  return rc;
}

}  // namespace cli
