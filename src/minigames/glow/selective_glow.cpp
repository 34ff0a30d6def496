/*
 * Works in two steps per frame: onPreRender renders the hidden camera into a temporary image, and
 * onRenderImage shrinks that image into a second temporary and blends both over the source
 * picture. The first image and its serial are the state the steps share, so onPreRender must come
 * first; when it leaves no image, the source is copied on unchanged. Materials and hidden camera
 * are made on first use and dropped in onDisable, so an enabled component can build them anew.
 */
#include "minigames/glow/selective_glow.h"

#include <cmath>

#include "engine/render/graphics.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace minigames {

namespace {
// The four taps of the downsample, in texels of the glow image.
const std::vector<engine::Vec2> kTaps{{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
constexpr int kGlowDepthBits = 16;
}  // namespace

std::string SelectiveGlow::configurationProblem() const {
  // The finite test is needed beside the comparison: NaN <= 0 is false, so NaN would otherwise
  // pass as a divisor.
  if (!std::isfinite(SampleDivision) || SampleDivision <= 0)
    return "SampleDivision must be above 0 (the blurred buffer is the screen size divided by it)";
  return "";
}

// The checks run in order and the first failing one ends the run: a later
// check may read what an earlier one found missing.
std::string SelectiveGlow::startProblem() {
  thisCamera = getComponent<engine::Camera>();
  if (!thisCamera) return "SelectiveGlow needs a Camera on the object that carries the glow";
  if (!compositeShader) return "Composite Shader is not assigned";
  if (!renderGlowShader) return "Render Glow Shader is not assigned";
  if (!blurShader) return "Blur Shader is not assigned";
  // The blur material would otherwise be made from no shader at all.
  if (UseFastBlur && !fastBlurShader) return "Fast Blur Shader is not assigned";
  engine::Graphics& graphics = runtime().graphics();
  if (!graphics.supportsImageEffects()) return "Image Effects are not supported";
  // material() creates the blur material here and so settles its shader, which is why the shader
  // checks stand above.
  if (!graphics.supportsShader(material().shader())) return "Blur shader can't run on the users graphics card";
  return "";
}

void SelectiveGlow::start() {
  if (std::string problem = startProblem(); !problem.empty()) {
    engine::log(problem);
    setEnabled(false);
  }
}

engine::Material& SelectiveGlow::material() {
  // UseFastBlur is read only when the material is made; a later change takes effect after
  // onDisable has dropped the material.
  if (!m_Material) m_Material = std::make_unique<engine::Material>(UseFastBlur ? fastBlurShader : blurShader);
  return *m_Material;
}

engine::Material& SelectiveGlow::compositeMaterial() {
  if (!m_CompositeMaterial) m_CompositeMaterial = std::make_unique<engine::Material>(compositeShader);
  return *m_CompositeMaterial;
}

engine::Vec2 SelectiveGlow::glowImageSize(const engine::Camera& camera) {
  const engine::Rect vp = camera.viewport;
  // Negated comparisons also catch a NaN size, for which > is false, before it reaches the
  // division.
  if (!(vp.width > 0) || !(vp.height > 0)) return {0, 0};
  // pixelWidth covers the camera's own part of the screen, so dividing by its share gives the
  // whole: 960 pixels at a viewport width of 0.5 make 1920.
  const float w = std::trunc(static_cast<float>(camera.pixelWidth()) / vp.width);
  const float h = std::trunc(static_cast<float>(camera.pixelHeight()) / vp.height);
  if (!std::isfinite(w) || !std::isfinite(h) || w < 1 || h < 1) return {0, 0};
  return {w, h};
}

void SelectiveGlow::createShaderCamera() {
  engine::SceneObject& o = runtime().createObject("ShaderCamera");
  o.setHidden(true);
  engine::Camera& cam = o.addComponent<engine::Camera>();
  // Kept disabled so that it draws through the explicit renderWithShader call and not as a camera
  // of the scene.
  cam.setEnabled(false);
  cam.viewport = thisCamera->viewport;
  shaderCamera = &o;
  shaderCameraPointer = &cam;
}

void SelectiveGlow::onPreRender() {
  if (!isActiveAndEnabled() || !thisCamera || !renderGlowShader) return;
  // Gives back an image still held from a frame in which onRenderImage did not run; otherwise the
  // pointer to it would be overwritten below.
  releaseGlowImage();
  const engine::Vec2 size = glowImageSize(*thisCamera);
  // No area, no glow image: the composite then passes the picture on.
  if (size.x < 1 || size.y < 1) return;
  engine::Graphics& graphics = runtime().graphics();
  renderTexture = graphics.getTemporary(static_cast<int>(size.x), static_cast<int>(size.y), kGlowDepthBits);
  // The serial names this one loan, so onRenderImage can ask whether it still stands before
  // reading through the pointer.
  glowSerial_ = renderTexture->serial();
  madeGlow_ = {renderTexture->width(), renderTexture->height(), renderTexture->depthBits()};

  if (!shaderCamera || !shaderCameraPointer) createShaderCamera();
  engine::Camera& glow = *shaderCameraPointer;
  // The copy has to come first: the lines below replace the copied settings that must differ, and
  // the other order would undo them.
  glow.copyFrom(*thisCamera);
  glow.viewport = {0, 0, 1, 1};
  glow.backgroundColor = {0, 0, 0, 0};
  glow.clearFlags = engine::CameraClearFlags::SolidColor;
  glow.targetTexture = renderTexture;
  glow.renderWithShader(*renderGlowShader, "RenderType");
}

void SelectiveGlow::onRenderImage(const engine::RenderImage& source, engine::RenderImage& destination) {
  engine::Graphics& graphics = runtime().graphics();
  // Enabled between the two moments, or the glow pass skipped: no glow image
  // to sample, so the picture goes on as it is.
  if (!renderTexture || !graphics.lent(glowSerial_) || !configurationProblem().empty() || !blurShader ||
      !compositeShader || (UseFastBlur && !fastBlurShader)) {
    releaseGlowImage();
    graphics.blit(&source, destination);
    return;
  }
  // With the default division of 4, a 1920 by 1080 source gives a 480 by 270 buffer; fractions are
  // cut off.
  engine::RenderImage* buffer =
      graphics.getTemporary(static_cast<int>(std::trunc(static_cast<float>(source.width()) / SampleDivision)),
                            static_cast<int>(std::trunc(static_cast<float>(source.height()) / SampleDivision)));
  madeBlur_ = {buffer->width(), buffer->height(), buffer->depthBits()};
  graphics.setActive(buffer);
  // The blur blit gets no source picture, so the glow image is handed over as a global texture.
  graphics.setGlobalTexture("__RenderTex", renderTexture);
  engine::Material& blur = material();
  // Set once: a steady frame copies no list.
  if (const std::vector<engine::Vec2>* taps = blur.offsets("_Taps"); !taps || *taps != kTaps) blur.setOffsets("_Taps", kTaps);
  graphics.blit(nullptr, *buffer, &blur);

  engine::Material& composite = compositeMaterial();
  composite.setTexture("_BlurTex", buffer);
  composite.setTexture("_BlurRamp", renderTexture);
  composite.setFloat("_Outter", Intensity);
  composite.setFloat("_Mode", static_cast<float>(static_cast<int>(debugMode)));
  graphics.blit(&source, destination, &composite);
  // The two pictures go back to the pool now; the material must not point at them.
  composite.setTexture("_BlurTex", nullptr);
  composite.setTexture("_BlurRamp", nullptr);

  graphics.releaseTemporary(buffer);
  releaseGlowImage();
}

void SelectiveGlow::releaseGlowImage() {
  if (renderTexture) runtime().graphics().releaseTemporary(glowSerial_);
  // Clearing the pointer makes a repeated call harmless, as on disabling after a finished frame.
  renderTexture = nullptr;
  glowSerial_ = 0;
}

void SelectiveGlow::onDisable() {
  m_Material.reset();
  m_CompositeMaterial.reset();
  if (shaderCamera) runtime().destroy(*shaderCamera);
  shaderCamera = nullptr;
  shaderCameraPointer = nullptr;
  releaseGlowImage();
}

engine::Json SelectiveGlow::shaderCameraState() const {
  const engine::Camera* cam = shaderCameraPointer.tryGet();
  if (!cam) return nullptr;
  const engine::Rect vp = cam->viewport;
  return {{"enabled", cam->enabled()},
          {"cullingMask", cam->cullingMask},
          {"orthographicSize", cam->orthographicSize},
          {"viewport", {vp.x, vp.y, vp.width, vp.height}},
          {"hidden", cam->object().hidden()}};
}

engine::Json SelectiveGlow::renderTargetState() const {
  // The sizes are numbers noted when the images were made, so they can be shown after the images
  // went back; width 0 means none was made and gives null.
  auto image = [](const ImageSize& s) {
    return s.width > 0 ? engine::Json{{"size", {s.width, s.height}}, {"depthBits", s.depthBits}} : engine::Json();
  };
  return {{"glow", image(madeGlow_)}, {"blur", image(madeBlur_)}};
}

engine::Json SelectiveGlow::materialState() const {
  engine::Json out = engine::Json::object();
  // Reads the member and not material(), which would create a material merely by being inspected.
  if (m_Material) {
    const std::vector<engine::Vec2>* taps = m_Material->offsets("_Taps");
    out["blur"] = {{"shader", m_Material->shader().name()}, {"taps", taps ? taps->size() : 0}};
  }
  if (m_CompositeMaterial)
    out["composite"] = {{"shader", m_CompositeMaterial->shader().name()},
                        {"_Outter", m_CompositeMaterial->getFloat("_Outter")},
                        {"_Mode", m_CompositeMaterial->getFloat("_Mode")}};
  return out;
}

}  // namespace minigames
