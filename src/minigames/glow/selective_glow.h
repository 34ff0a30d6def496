#pragma once
// Makes chosen objects of a camera glow: just before the camera draws, a
// hidden helper camera draws only the objects whose shader has a glow
// counterpart into a full-screen glow image; after the camera drew, the glow
// image is brought down to a small buffer by a four-tap pass and laid over
// the camera's picture by the composite material.
#include <cstdint>
#include <memory>

#include "engine/render/camera.h"
#include "engine/core/component.h"
#include "engine/scene/enum_field.h"
#include "engine/scene/reflect.h"
#include "engine/render/render_image.h"
#include "engine/render/shader.h"

namespace minigames {

// What the composite shows; the values are its "_Mode" numbers.
enum class debugModeType { Normal = 0, Glow = 1, Mask = 2 };

}  // namespace minigames

template <>
struct engine::EnumNames<minigames::debugModeType> {
  static constexpr bool defined = true;
  static constexpr const char* typeName = "debugModeType";
  static constexpr std::array<const char*, 3> names{"Normal", "Glow", "Mask"};
};

namespace minigames {

class SelectiveGlow : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<SelectiveGlow>& c) {
    c.field("debugMode", &SelectiveGlow::debugMode)
        .field("UseFastBlur", &SelectiveGlow::UseFastBlur)
        .field("SampleDivision", &SelectiveGlow::SampleDivision)
        .field("iterations", &SelectiveGlow::iterations)
        .field("blurSpread", &SelectiveGlow::blurSpread)
        .field("Intensity", &SelectiveGlow::Intensity)
        .field("compositeShader", &SelectiveGlow::compositeShader)
        .field("renderGlowShader", &SelectiveGlow::renderGlowShader)
        .field("blurShader", &SelectiveGlow::blurShader)
        .field("fastBlurShader", &SelectiveGlow::fastBlurShader)
        .state("shaderCamera", [](const SelectiveGlow& g) { return g.shaderCameraState(); })
        .state("renderTargets", [](const SelectiveGlow& g) { return g.renderTargetState(); })
        .state("materialInputs", [](const SelectiveGlow& g) { return g.materialState(); })
        .check([](const SelectiveGlow& g) { return g.configurationProblem(); });
  }

  debugModeType debugMode = debugModeType::Normal;
  bool UseFastBlur = false;
  float SampleDivision = 4;
  float iterations = 5;     // kept for the cone blur, which is not run
  float blurSpread = 0.6f;  // kept for the cone blur, which is not run
  float Intensity = 4;
  std::shared_ptr<engine::Shader> compositeShader, renderGlowShader, blurShader, fastBlurShader;

  std::unique_ptr<engine::Material> m_Material;
  std::unique_ptr<engine::Material> m_CompositeMaterial;
  // The glow image of this frame, held from the glow pass to the composite.
  engine::RenderImage* renderTexture = nullptr;
  engine::Ref<engine::SceneObject> shaderCamera;
  engine::Ref<engine::Camera> shaderCameraPointer;
  engine::Ref<engine::Camera> thisCamera;

  void start() override;
  void onPreRender() override;
  void onRenderImage(const engine::RenderImage& source, engine::RenderImage& destination) override;
  void onDisable() override;

  // The blur material (from fastBlurShader with UseFastBlur, else blurShader)
  // and the composite material, each made the first time it is asked for.
  engine::Material& material();
  engine::Material& compositeMaterial();
  // The full-screen size of the glow image for the own camera; {0, 0} when
  // the camera's viewport has no area.
  static engine::Vec2 glowImageSize(const engine::Camera& camera);
  // "" when the scene's values can be used, else what is wrong.
  std::string configurationProblem() const;

  // For a replay's inspect: the hidden glow camera (null before the first
  // glow pass), the glow and blur images the last passes asked for (null
  // before one did), and what the blur and composite materials were given.
  engine::Json shaderCameraState() const;
  engine::Json renderTargetState() const;
  engine::Json materialState() const;

 private:
  // Which check failed, "" when all hold.
  std::string startProblem();
  void createShaderCamera();
  void releaseGlowImage();
  std::uint64_t glowSerial_ = 0;
  // The images the last frame's passes asked for.
  struct ImageSize {
    int width = 0, height = 0, depthBits = 0;
  };
  ImageSize madeGlow_, madeBlur_;
};

}  // namespace minigames
