#pragma once
// What the window and the screenshot share: the outside services, the
// runtime with the bundled assets, the image decoder, the stand-in scenes,
// and the hooks that poll the services and end the busy spinner once the
// requested scene has loaded.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/runtime.h"
#include "platform/platform.h"
#include "platform/play_time.h"
#include "platform/services.h"
#include "launch/options.h"

namespace launch {

class Session {
 public:
  // Recording services on the options' settings (screenshots, tests).
  explicit Session(const ProgramOptions& options);
  // The platform's services and picture decoders (the desktop's, the browser's).
  Session(const ProgramOptions& options, const platform::Platform& platform);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  engine::Runtime& runtime() { return *runtime_; }

  // Loads `scene`, or the hub when it is not in the catalogue (with a log
  // line). False when neither loads.
  bool start(const std::string& scene);

 private:
  using ServicesMaker = std::function<std::unique_ptr<platform::Services>()>;
  Session(const ProgramOptions& options, const ServicesMaker& makeServices, engine::ImageDecoder files,
          engine::ImageBytesDecoder bytes);

  std::unique_ptr<platform::Services> previous_;
  platform::PlayTime playTime_;
  std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace launch
