#pragma once
// A cartoon room built in code: players of given kinds (packaged clips of a
// given length, or network addresses), a loading player, a no-connection
// panel and the controller, with the recording services behind the harness;
// and a scripted decoder for sources that open slowly, stall or end.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "daily/daily_components.h"
#include "daily/video_player_controller.h"
#include "engine/scene/reflect.h"
#include "engine/scene/scene_catalogue.h"
#include "engine/video/video_player.h"
#include "harness/harness.h"
#include "platform/platform_test_services.h"

namespace daily::test {

// A packaged clip of `seconds` (or, with seconds < 0, a network address).
struct Cartoon {
  double seconds = 1;
  static Cartoon clip(double s) { return {s}; }
  static Cartoon address() { return {-1}; }
  bool network() const { return seconds < 0; }
};

// Answers for the players by object name; a player without a script opens
// at once and runs. Frames shown are counted.
class ScriptedDecoder final : public engine::VideoDecoder {
 public:
  struct Script {
    int openingPolls = 0;                      // polls answered Opening first
    double length = 0;                         // 0: a stream of unknown length
    std::function<Progress(std::int64_t)> progress;  // by the frame shown
    bool fails = false;                        // after the opening polls, the source cannot open
    bool opensNever = false;                   // answers Opening for ever
  };
  std::map<std::string, Script> scripts;
  std::map<std::string, std::vector<std::int64_t>> shown;
  std::map<std::string, std::vector<bool>> sound;
  std::map<std::string, int> closes;

  ScriptedDecoder() { engine::VideoPlayer::setDecoder(this); }
  ~ScriptedDecoder() override { engine::VideoPlayer::setDecoder(nullptr); }

  void open(engine::VideoPlayer& p) override { polls_[p.object().name()] = 0; }
  State poll(engine::VideoPlayer& p, engine::VideoInfo& info) override {
    const Script s = script(p);
    if (s.opensNever || polls_[p.object().name()]++ < s.openingPolls) return State::Opening;
    if (s.fails) return State::Failed;
    info.length = s.length;
    info.frameRate = 30;
    return State::Ready;
  }
  void showFrame(engine::VideoPlayer& p, std::int64_t f) override { shown[p.object().name()].push_back(f); }
  void close(engine::VideoPlayer& p) override { ++closes[p.object().name()]; }
  Progress progress(engine::VideoPlayer& p) override {
    const Script s = script(p);
    return s.progress ? s.progress(p.frame()) : Progress::Running;
  }
  void setRunning(engine::VideoPlayer& p, bool running) override { sound[p.object().name()].push_back(running); }

 private:
  Script script(engine::VideoPlayer& p) const {
    auto it = scripts.find(p.object().name());
    return it == scripts.end() ? Script{} : it->second;
  }
  std::map<std::string, int> polls_;
};

class CartoonRoom {
 public:
  explicit CartoonRoom(harness::Harness& h) : h_(h), svc_(h) { registerDailyComponents(engine::Registry::global()); }

  void setOnline(bool online) {
    svc_->all.network.setReachability(online ? platform::Reachability::ViaLocalAreaNetwork
                                             : platform::Reachability::NotReachable);
  }
  platform::Services& services() { return svc_->all; }

  // Loads the room; player `shown` starts enabled, the others disabled.
  VideoPlayerController& open(const std::vector<Cartoon>& cartoons, int shown = 0) {
    h_->scenes().add("CartoonRoom", [cartoons, shown](engine::Runtime& rt) {
      auto& c = rt.createObject("Controller").addComponent<VideoPlayerController>();
      for (std::size_t i = 0; i < cartoons.size(); ++i) {
        auto& p = rt.createObject("Cartoon" + std::to_string(i)).addComponent<engine::VideoPlayer>();
        if (cartoons[i].network()) {
          p.source = engine::VideoSource::Url;
          p.url = "http://127.0.0.1/cartoon" + std::to_string(i) + ".webm";
        } else {
          auto clip = std::make_shared<engine::VideoClip>();
          clip->name = "cartoon" + std::to_string(i);
          clip->length = static_cast<float>(cartoons[i].seconds);
          clip->frameRate = 30;
          p.clip = clip;
        }
        p.setEnabled(static_cast<int>(i) == shown);
        c.videoplayer.push_back(p);
      }
      auto& loading = rt.createObject("Loading").addComponent<engine::VideoPlayer>();
      auto clip = std::make_shared<engine::VideoClip>();
      clip->name = "loading";
      clip->length = 1;
      loading.clip = clip;
      loading.isLooping = true;
      loading.playOnAwake = false;
      loading.setEnabled(false);
      c.LoadingPlayer = loading;
      auto& panel = rt.createObject("NoConnection");
      panel.setActive(false);
      c.noConnection = panel;
    });
    h_.loadScene("CartoonRoom");
    return *h_->findComponent<VideoPlayerController>();
  }

  engine::VideoPlayer& player(int i) { return *h_->find("Cartoon" + std::to_string(i))->getComponent<engine::VideoPlayer>(); }
  engine::VideoPlayer& loading() { return *h_->find("Loading")->getComponent<engine::VideoPlayer>(); }
  bool panelShown() { return h_->find("NoConnection")->activeSelf(); }
  // Past the 1.5 s after which the room starts every player.
  void waitForStart() { h_.step(1.6); }

 private:
  harness::Harness& h_;
  platform::test::HarnessServices svc_;
};

}  // namespace daily::test
