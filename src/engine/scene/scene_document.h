#pragma once
// A scene file as the scene loader reads it: parsed once, at the speed of
// simdjson, and read again through nlohmann-json only where the fast reader
// refuses the bytes (numbers beyond 64 bits, a byte order mark, very deep
// nesting) or the check refuses the scene, so every verdict and message is
// the one nlohmann-json's reading gives.
#include <memory>
#include <string>

namespace engine {

class SceneDocument {
 public:
  struct Parsed;

  // Parses `bytes` (the file's contents); throws SceneError
  // "<label>: not valid JSON" when neither reader takes them.
  static SceneDocument parse(std::string bytes, const std::string& label);

  SceneDocument(SceneDocument&&) noexcept;
  SceneDocument& operator=(SceneDocument&&) noexcept;
  ~SceneDocument();

  // For the scene loader.
  Parsed& parsed() { return *parsed_; }
  const Parsed& parsed() const { return *parsed_; }

 private:
  explicit SceneDocument(std::unique_ptr<Parsed> p);
  std::unique_ptr<Parsed> parsed_;
};

}  // namespace engine
