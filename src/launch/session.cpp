/*
 * Brings up a run in a fixed order: data folder, services, then the runtime, whose own data folder
 * comes from the child list held by the services. Two of the hooks reach back through
 * platform::services() during play, so a set must stay installed while the runtime lives. start()
 * picks the scene, and the destructor takes things down in reverse.
 */
#include "launch/session.h"

#include <random>

#include "app/placeholder_scenes.h"
#include "cli/all_components.h"
#include "cli/default_paths.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/scene/scene_catalogue.h"
#include "engine/storage/picture_files.h"

namespace launch {

namespace {

constexpr const char* kHub = "MenuScene";

engine::RuntimeConfig configFor(const ProgramOptions& o, const std::filesystem::path& childFolder) {
  engine::RuntimeConfig c;
  c.assetFolders = cli::defaultAssetFolders();
  c.dataFolder = childFolder;
  c.screenWidth = o.width;
  c.screenHeight = o.height;
  c.seed = o.seed ? *o.seed : std::random_device{}();
  return c;
}

}  // namespace

Session::Session(const ProgramOptions& options)
    : Session(options, ServicesMaker(), engine::openImageFile, engine::decodeImageBytes) {}

// The lambda holds references to both arguments; that is enough because the maker is called before
// construction ends and is not kept.
Session::Session(const ProgramOptions& options, const platform::Platform& platform)
    : Session(options, [&] { return platform.makeServices(options.settings); }, platform.imageDecoder(),
              platform.imageBytesDecoder()) {}

// The services are made once the data folder is there; without a maker, the recording set.
Session::Session(const ProgramOptions& options, const ServicesMaker& makeServices, engine::ImageDecoder files,
                 engine::ImageBytesDecoder bytes) {
  cli::registerAllComponents();
  std::error_code ec;
  std::filesystem::create_directories(options.settings.dataFolder, ec);
  if (ec) engine::log("Data folder '" + options.settings.dataFolder.string() + "' cannot be made: " + ec.message());

  // installServices hands back the set it replaced, kept for the destructor. The recording branch
  // leaves previous_ empty, so nothing is put back later.
  if (makeServices)
    previous_ = platform::installServices(makeServices());
  else
    platform::installTestServices(options.settings);

  // The shared files stay at the top of the data folder; the runtime keeps the playing child's.
  platform::services().children = std::make_unique<platform::Children>(options.settings.dataFolder);
  runtime_ = std::make_unique<engine::Runtime>(configFor(options, platform::services().children->currentFolder()));
  engine::Runtime& rt = *runtime_;
  rt.assets().setImageDecoder(std::move(files));
  rt.assets().setImageBytesDecoder(std::move(bytes));
  rt.audio().setMuted(options.mute);
  for (const std::string& name : app::addPlaceholderScenes(rt)) engine::log("Scene '" + name + "' is a placeholder");
  rt.addFrameHook([](engine::Runtime& r) { platform::services().poll(r.time().realTime); });
  // Capturing this ties the hook to the session's address. Paused frames add nothing to the play
  // time.
  rt.addFrameHook([this](engine::Runtime& r) {
    if (!r.paused()) playTime_.add(r.prefs(), r.time().unscaledDeltaTime);
  });
  rt.addSceneLoadedHook([](const std::string& name) {
    engine::log("Scene loaded: " + name);
    platform::Display& d = platform::services().display;
    if (d.busy()) d.stopBusyIndicator();
  });
}

Session::~Session() {
  // Flushing needs the runtime's preferences, so it comes before the reset; the runtime then goes
  // while its services are still installed.
  playTime_.flush(runtime_->prefs());
  runtime_.reset();
  if (previous_) platform::installServices(std::move(previous_));
}

bool Session::start(const std::string& scene) {
  engine::Runtime& rt = *runtime_;
  // The hub stands in for a name the catalogue lacks. A listed scene that fails to load returns
  // false without trying the hub.
  if (rt.scenes().contains(scene)) return rt.loadSceneNow(scene);
  engine::log("Scene '" + scene + "' is not in the scene catalogue; starting in '" + kHub + "'");
  return rt.scenes().contains(kHub) && rt.loadSceneNow(kHub);
}

}  // namespace launch
