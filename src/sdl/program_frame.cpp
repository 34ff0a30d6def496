#include "sdl/program_frame.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"
#include "platform/services.h"
#include "progress/progress_export.h"
#include "progress/progress_page.h"
#include "screens/letterbox.h"

namespace sdl {

ProgramFrame::ProgramFrame(SdlPlatform& platform, engine::Runtime& rt, screens::GrownUpPanel& panel,
                           bool userFullScreen, bool kiosk)
    : platform_(platform), rt_(rt), panel_(panel), wantFull_(userFullScreen) {
  platform_.mapInput(rt_, overlays_, [this] { return panel_.quitRequested(); }, kiosk);
  platform_.drawing().setOverlays(&overlays_);
  overlays_.attach(&panel_);
  // The progress page reads and changes the children of the data folder; the
  // one who plays through the game's own store.
  panel_.setProgressOpener([this]() -> std::unique_ptr<screens::ProgressScreen> {
    platform::Children* children = platform::services().children.get();
    if (!children) return nullptr;
    auto lookup = [](const char* name) { return std::getenv(name); };
    std::vector<std::filesystem::path> folders = progress::exportFolders(lookup);
    if (folders.empty()) folders.push_back(progress::defaultExportFolder(lookup));
    auto page = std::make_unique<progress::ProgressPage>(
        *children, [this]() -> engine::Preferences& { return rt_.prefs(); }, folders.front());
    return std::make_unique<screens::ProgressScreen>(std::move(page), folders);
  });
}

ProgramFrame::~ProgramFrame() {
  overlays_.attach(nullptr);
  platform_.drawing().setOverlays(nullptr);
}

void ProgramFrame::fitScreen() {
  screens::Letterbox box = platform_.letterbox(screens::canvasAspect(rt_, screens::kDefaultAspect));
  platform_.drawing().setLetterbox(box);
  rt_.setScreenSize(box.width, box.height);
}

bool ProgramFrame::step() {
  // The overlays follow what the last frame left on the platform before
  // this pass's touches reach them; this frame then draws them.
  overlays_.setHomeButtons(screens::homeButtonsOf(rt_));
  overlays_.update(rt_.screenWidth(), rt_.screenHeight());
  panel_.update(rt_.screenWidth(), rt_.screenHeight(), rt_.time().realTime);
  if (!platform_.pollInput()) return false;
  if (panel_.quitConfirmed()) return false;
  followLinkFailures();
  followGrownUps();
  platform_.input().releaseUnderModal();
  platform_.followDisplay();
  fitScreen();
  const float dt = platform_.frameSeconds();
  rt_.frame(dt, dt);
  return true;
}

// A link that could not open is told on screen for a few seconds.
void ProgramFrame::followLinkFailures() {
  const platform::LinkOpener* links = platform::services().links.get();
  const int failures = links ? links->failures() : 0;
  if (failures > linkFailures_) overlays_.showLinkNotice(rt_.time().realTime + kLinkNoticeSeconds);
  linkFailures_ = failures;
}

// What the grown-ups changed reaches the sound and the window; a rest
// holds every sound where it is.
void ProgramFrame::followGrownUps() {
  if (panel_.takeChanged()) {
    platform_.mixer().setGrownUpVolumes(panel_.values());
    rt_.setCalm(panel_.values().calm);
    platform_.drawing().setColourHelp(panel_.values().colourHelp);
    if (panel_.values().fullScreen != wantFull_) {
      wantFull_ = panel_.values().fullScreen;
      platform_.setFullScreen(!platform_.fullScreen());
    }
  }
  if (panel_.resting() != resting_) {
    resting_ = panel_.resting();
    platform_.mixer().setPaused(resting_);
  }
  if (panel_.takeStartOver()) startOver();
}

// Every child's progress goes: counters, levels, the room's arrangement, the
// play history; the paintings, the grown-ups' settings and the log stay.
void ProgramFrame::startOver() {
  rt_.prefs().deleteAll();
  if (platform::Children* children = platform::services().children.get()) {
    children->startOverAll();
  } else {
    std::error_code ec;
    for (const char* file : {"save.txt", "analytics.jsonl"}) std::filesystem::remove(rt_.config().dataFolder / file, ec);
  }
  engine::log("Started over: the child's progress was deleted");
  rt_.loadScene("MenuScene");
}

}  // namespace sdl
