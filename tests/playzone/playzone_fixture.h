#pragma once
// One fixture for the Play Zone tests: a harness with the recording platform
// services, the Play Zone components registered, the process-wide flags and
// positions reset, scenes built in code with fields set by their reflected
// names (as scene files set them), and named clips that tests count plays of.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/scene/engine_components.h"
#include "engine/ui/rect_transform.h"
#include "engine/scene/reflect.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_catalogue.h"
#include "harness/configure_fields.h"
#include "harness/harness.h"
#include "platform/platform_test_services.h"
#include "playzone/carousels/animal_words.h"
#include "playzone/carousels/colors_cards_scrollview.h"
#include "playzone/carousels/phonetics_scrollview.h"
#include "playzone/carousels/shape_words.h"
#include "playzone/hub/menu_tween_manager.h"
#include "playzone/hub/sound_manager_play_zone.h"
#include "playzone/playzone_components.h"
#include "services/services_components.h"

namespace playzone::test {

using Json = nlohmann::json;

inline void registerOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    services::registerServicesComponents(engine::Registry::global());
    registerPlayzoneComponents(engine::Registry::global());
  });
}

inline void resetStatics() {
  MenuTweenManager::isStarted = 0;
  MenuTweenManager::isStartedAlphabet = 0;
  MenuTweenManager::isStartedShapes = 0;
  MenuTweenManager::isStartedAnimal = 0;
  PhoneticsScrollview::position = 0;
  ColorsCardsScrollview::position = 0;
  ShapeWords::position = 0;
  AnimalWords::position = 0;
  SoundManagerPlayZone::instance = nullptr;
}

using harness::configure;

// The names `prefix0` .. `prefix<n-1>`, as a JSON list.
inline Json names(const std::string& prefix, int n) {
  Json list = Json::array();
  for (int i = 0; i < n; ++i) list.push_back(prefix + std::to_string(i));
  return list;
}

class PlayzoneTest : public ::testing::Test {
 protected:
  PlayzoneTest() : svc(h) {
    registerOnce();
    resetStatics();
  }
  ~PlayzoneTest() override { resetStatics(); }

  // Builds a scene in code and loads it (one frame runs: starts are done).
  // Components added by `build` wake after it returns, fields already set.
  void load(std::function<void(engine::Runtime&)> build, const std::string& name = "Zone") {
    h->scenes().add(name, std::move(build));
    h.loadScene(name);
  }

  template <class T>
  T& add(engine::SceneObject& o, const Json& fields = Json::object()) {
    T& c = o.addComponent<T>();
    configure(c, fields);
    return c;
  }

  // A component by its registered class name, as scene files add them.
  engine::Component& addByName(engine::SceneObject& o, const std::string& cls, const Json& fields = Json::object()) {
    const engine::ClassInfo* info = engine::Registry::global().find(cls);
    if (!info) throw std::runtime_error("no class " + cls);
    engine::Component& c = o.addComponent(info->create(), info);
    configure(c, fields);
    return c;
  }

  engine::SceneObject& object(const std::string& name, engine::SceneObject* parent = nullptr) {
    return h->createObject(name, parent);
  }

  // A clip asset that scenes name; plays are counted by name.
  void clip(const std::string& name, float length = 1) {
    auto c = std::make_shared<engine::AudioClip>();
    c->name = name;
    c->length = length;
    h->assets().add(c);
  }
  void clips(const std::string& prefix, int n) {
    for (int i = 0; i < n; ++i) clip(prefix + std::to_string(i));
  }

  // A catalogue whose clips are named after their field (lists: field + index).
  SoundManagerPlayZone& catalogue(engine::Runtime& rt, const std::string& name = "Catalogue") {
    static const std::pair<const char*, int> kLists[] = {
        {"AlphabetSaying", 26}, {"AlphabetPhonetic", 26}, {"NumbersSaying", 10}, {"NumbersSayingThird", 10},
        {"ColorsSaying", 10},   {"_shapeSay", 12},        {"_shapeWordsSay", 12}, {"_animalSay", 32},
        {"_animalSoundSay", 32}};
    static const char* const kSingles[] = {"drag", "drop", "kidsCheering", "SuccessSound", "AlphabetPlaySong",
                                           "NumberPlaySong", "PairCorrect", "ShapePairCorrect"};
    Json fields = Json::object();
    for (auto [list, n] : kLists) {
      clips(list, n);
      fields[list] = names(list, n);
    }
    for (const char* single : kSingles) {
      clip(single);
      fields[single] = single;
    }
    auto& o = rt.createObject(name);
    o.addComponent<engine::AudioSource>().playOnAwake = false;
    return add<SoundManagerPlayZone>(o, fields);
  }

  engine::Camera& mainCamera(engine::Runtime& rt) {
    auto& o = rt.createObject("Main Camera");
    o.setTag("MainCamera");
    o.transform().setPosition({0, 0, -10});
    auto& cam = o.addComponent<engine::Camera>();
    cam.orthographicSize = 5;
    return cam;
  }

  engine::Canvas& canvas(engine::Runtime& rt) { return rt.createObject("Canvas").addComponent<engine::Canvas>(); }

  // A UI element under `parent`, anchored at the parent's lower-left corner
  // so that its anchored position and its local position differ.
  engine::RectTransform& panel(const std::string& name, engine::SceneObject& parent, engine::Vec2 anchored = {}) {
    auto& rect = h->createObject(name, &parent).addComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.sizeDelta = {200, 100};
    rect.setAnchoredPosition(anchored);
    return rect;
  }

  int plays(const std::string& clipName) { return static_cast<int>(h->audio().playsOf(clipName).size()); }
  // Every clip played since the last clearPlays, in order.
  std::vector<std::string> played() {
    std::vector<std::string> out;
    for (auto& p : h->audio().plays()) out.push_back(p.clip);
    return out;
  }
  std::string lastPlayed() {
    auto all = played();
    return all.empty() ? std::string() : all.back();
  }

  harness::Harness h;
  platform::test::HarnessServices svc;
};

inline std::string str(engine::Vec2 v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")"; }
inline std::string str(engine::Vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

}  // namespace playzone::test
