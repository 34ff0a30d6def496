#pragma once
// The runtime's off-screen rendering: the cameras' render moments in camera
// order, a pool of temporary render targets given back within the frame,
// globally published shader textures, and drawing through a render device.
//
// A camera's frame (renderCameras): the before-render moment of every
// component on its object; then, if components on it take the camera image,
// the camera draws into a temporary target and each of those components in
// turn gets (source, destination), the last one's destination being the
// camera's own target or its part of the screen; else the camera draws
// straight into its target.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_image.h"

namespace engine {

class Camera;
class Component;
class Material;
class RecordingRenderDevice;
class RenderDevice;
class Runtime;
class Shader;

class Graphics {
 public:
  explicit Graphics(Runtime& runtime);
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // The device in use: the installed one, else the recording device.
  RenderDevice& device() const;
  // nullptr goes back to the recording device; targets of the old device are dropped.
  void setDevice(RenderDevice* device);
  RecordingRenderDevice& recording() { return *recording_; }
  // Expires when this Graphics goes: a device outliving its runtime checks it
  // before handing itself back.
  std::weak_ptr<const int> lifetime() const { return life_; }
  bool supportsImageEffects() const;
  bool supportsShader(const Shader& shader) const;

  // A target of at least 1 x 1 pixels from the pool (an unused one of that
  // size and depth, else a new one); give it back with releaseTemporary
  // within the frame.
  RenderImage* getTemporary(int width, int height, int depthBits = 0);
  void releaseTemporary(RenderImage* image);
  // By serial, for a holder that may outlive the frame: a target the pool
  // took back at the end of a frame is not lent any more, and is left alone.
  void releaseTemporary(std::uint64_t serial);
  // The target of this serial is lent out now.
  bool lent(std::uint64_t serial) const;
  // Targets taken and not given back yet.
  int temporariesOut() const;
  // Targets the pool holds, taken or not.
  int pooledTargets() const { return static_cast<int>(pool_.size()); }

  // Textures every shader can read by name ("__RenderTex").
  void setGlobalTexture(const std::string& name, const RenderImage* image) { globals_[name] = image; }
  const RenderImage* globalTexture(const std::string& name) const;
  // The target the next blit without an explicit destination goes to.
  void setActive(RenderImage* target) { active_ = target; }
  RenderImage* active() const { return active_; }

  // Through the device; blit also makes the destination the active target.
  void drawCamera(Camera& camera, RenderImage& target, const Shader* replacement = nullptr,
                  const std::string& tag = "");
  void blit(const RenderImage* source, RenderImage& destination, const Material* material = nullptr);

  // The frame's camera moments and drawing (see the top of this file).
  void renderCameras();
  // End of the frame: a target still out is logged and freed (never lent
  // again, so a late release cannot free another's); pooled targets unused
  // for a few frames are freed; globals are cleared.
  void endFrame();

 private:
  struct Pooled {
    std::unique_ptr<RenderImage> image;
    bool out = false;
    int idleFrames = 0;
  };
  void renderCamera(Camera& camera);
  void imageTakers(const Camera& camera, std::vector<Component*>& out) const;
  void dropPool();

  Runtime& runtime_;
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
  std::unique_ptr<RecordingRenderDevice> recording_;
  RenderDevice* installed_ = nullptr;
  std::vector<Pooled> pool_;
  std::map<std::string, const RenderImage*> globals_;
  RenderImage* active_ = nullptr;
  std::vector<Camera*> drawOrder_;  // kept between frames
  std::vector<Component*> keptTakers_;
};

}  // namespace engine
