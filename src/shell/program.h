#pragma once
// What the window and the screenshot share: the outside services, the
// runtime with the bundled assets, the image decoder, the stand-in scenes,
// and the hooks that poll the services and end the busy spinner once the
// requested scene has loaded.
#include <memory>
#include <string>

#include "engine/core/runtime.h"
#include "platform/services.h"
#include "shell/options.h"

namespace shell {

class Session {
 public:
  // `own`: the platform's services (the desktop's or the browser's), installed
  // for the session's life. None: recording services on the same settings
  // (screenshots).
  explicit Session(const ProgramOptions& options, std::unique_ptr<platform::Services> own = nullptr);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  engine::Runtime& runtime() { return *runtime_; }

  // Loads `scene`, or the hub when it is not in the catalogue (with a log
  // line). False when neither loads.
  bool start(const std::string& scene);

 private:
  std::unique_ptr<platform::Services> previous_;
  std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace shell
