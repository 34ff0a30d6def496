#pragma once
// The render device of headless runs: draws nothing, reports support for
// every program (tests can withdraw it), and records what was asked of it
// so tests can read the off-screen rendering of a frame.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_device.h"
#include "engine/core/runtime.h"

namespace engine {

struct RecordedCameraDraw {
  std::string object;       // the camera's object
  std::uint64_t target = 0;  // serial of the target image
  bool toScreen = false;
  int width = 0, height = 0;  // of the target
  std::string replacement;  // shader name, "" for none
  std::string tag;
  // The camera's settings while it drew.
  Rect viewport;
  Color background;
  int cullingMask = 0;
  float orthographicSize = 0, depth = 0;
  Vec3 position;
};

struct RecordedBlit {
  std::uint64_t source = 0;  // 0: the material's global input
  std::uint64_t destination = 0;
  bool toScreen = false;
  int sourceWidth = 0, sourceHeight = 0, width = 0, height = 0;
  std::string program;  // "" for a plain copy
  std::uint64_t material = 0;
  std::map<std::string, std::uint64_t> textures;  // the material's, by serial
  std::map<std::string, float> floats;            // the material's numbers as the pass saw them
  std::vector<Vec2> taps;
  std::uint64_t globalInput = 0;  // what the global the shader reads held
};

class RecordingRenderDevice : public RenderDevice {
 public:
  bool supportsImageEffects() const override { return imageEffects; }
  bool supportsProgram(const std::string& program) const override { return !unsupported.count(program); }
  void createTarget(RenderImage& image) override;
  void destroyTarget(RenderImage& image) override;
  void drawCamera(Camera& camera, RenderImage& target, const Shader* replacement, const std::string& tag) override;
  void blit(const RenderImage* source, RenderImage& destination, const Material* material,
            const Graphics& graphics) override;

  void clear();

  // What the device reports.
  bool imageEffects = true;
  std::set<std::string> unsupported;

  std::vector<RecordedCameraDraw> cameraDraws;
  std::vector<RecordedBlit> blits;
  int targetsCreated = 0, targetsDestroyed = 0;
};

// A renderer for headless runs: the cameras' moments and off-screen passes
// through whatever device the runtime's Graphics holds, no picture.
class RecordingRenderer : public Renderer {
 public:
  void render(Runtime& runtime) override;
};

}  // namespace engine
