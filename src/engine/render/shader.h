#pragma once
// Shaders are graphics assets of ours: a named description of a drawing
// program the render device knows (assets/shaders/NAME.json), with tags, and
// for a replacement shader the forms its drawables take. A material is a
// shader with the textures and numbers one use of it hands over.
//
// A shader file:
//   {"program": "replacement",            // what the device runs
//    "tags": {"RenderType": "Glow"},      // how replacement drawing sees this shader
//    "counterparts": {"Glow": {"color": [1, 1, 1, 1]}},  // by tag value: drawn, tinted so
//    "reads": "__RenderTex"}              // the global texture a pass samples when given no source
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/reflect.h"

namespace engine {

class Assets;
class RenderImage;

// How a drawable is drawn by a replacement shader: its usual picture tinted by `color`.
struct ShaderForm {
  Color color{1, 1, 1, 1};
};

class Shader {
 public:
  Shader(std::string name, std::string program);

  const std::string& name() const { return name_; }
  const std::string& program() const { return program_; }
  // The value of tag `key`, "" when the shader has none.
  std::string tag(const std::string& key) const;
  void setTag(const std::string& key, std::string value) { tags_[key] = std::move(value); }
  // The form for drawables whose shader's tag has `value`; nullptr: not drawn.
  const ShaderForm* counterpart(const std::string& value) const;
  void addCounterpart(const std::string& value, ShaderForm form) { counterparts_[value] = form; }
  const std::string& reads() const { return reads_; }
  void setReads(std::string global) { reads_ = std::move(global); }

  // Parses a shader file's text; throws SceneError naming `name` when malformed.
  static std::shared_ptr<Shader> parse(const std::string& name, const std::string& text);
  // shaders/NAME.json under the asset folders, read once per process; nullptr when absent.
  static std::shared_ptr<Shader> load(const Assets& assets, const std::string& name);
  // What sprites without a shader draw with: "Sprites/Default", RenderType "Transparent".
  static const Shader& defaultSprite();
  // What particle effects draw with: RenderType "Particles".
  static const Shader& defaultParticles();

 private:
  std::string name_, program_, reads_;
  std::map<std::string, std::string> tags_;
  std::map<std::string, ShaderForm> counterparts_;
};

class Material {
 public:
  explicit Material(std::shared_ptr<const Shader> shader);

  const Shader& shader() const { return *shader_; }
  std::uint64_t serial() const { return serial_; }
  // Made at run time for one component: kept out of everything saved or listed.
  bool hidden = true;
  bool dontSave = true;

  void setTexture(const std::string& name, const RenderImage* image) { textures_[name] = image; }
  // nullptr when not set.
  const RenderImage* texture(const std::string& name) const;
  void setFloat(const std::string& name, float v) { floats_[name] = v; }
  float getFloat(const std::string& name, float fallback = 0) const;
  // Sampling offsets in texels of the sampled picture, for multi-tap passes.
  void setOffsets(const std::string& name, std::vector<Vec2> taps) { offsets_[name] = std::move(taps); }
  const std::vector<Vec2>* offsets(const std::string& name) const;

 private:
  std::shared_ptr<const Shader> shader_;
  std::uint64_t serial_;
  std::map<std::string, const RenderImage*> textures_;
  std::map<std::string, float> floats_;
  std::map<std::string, std::vector<Vec2>> offsets_;
};

// Shader references in scene files: the shader's name, null or "" for none.
template <>
struct FieldCodec<std::shared_ptr<Shader>> : PlainCodec<std::shared_ptr<Shader>> {
  static const char* typeName() { return "shader"; }
  static void load(const Json& j, std::shared_ptr<Shader>& v, LoadContext& ctx, const std::string& key);
};

}  // namespace engine
