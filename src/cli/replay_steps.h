#pragma once
// Runs the steps of a checked replay script on a runtime that holds its
// scene (the format is in docs/replay.md). A step that names something the
// scene does not have, or that cannot run, throws std::invalid_argument
// with a message naming it.
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/ui/pointer_driver.h"

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace cli {

// The state line of an object; `full` adds what each component shows.
nlohmann::json objectState(engine::SceneObject& object, bool full);

class Replayer {
 public:
  // `afterFrame` runs after every frame and every call; `emit` receives the
  // lines of state, inspect and static steps (both may be empty).
  Replayer(engine::Runtime& runtime, int fps, std::function<void()> afterFrame,
           std::function<void(nlohmann::json)> emit);

  void frames(int n);
  // One step, a one-key object that checkReplayScript accepted.
  void run(const nlohmann::json& step);

 private:
  void call(const nlohmann::json& v);
  void inspect(const nlohmann::json& v);
  void state(const nlohmann::json& v);
  void classStatic(const nlohmann::json& v);
  void push(const nlohmann::json& v);
  void ads(const std::string& what);
  void review(const std::string& what);
  void clock(const std::string& moment);
  void network(const std::string& reach);
  engine::SceneObject& object(const std::string& path);
  void emit(nlohmann::json line);

  engine::Runtime& rt_;
  int fps_;
  std::function<void()> afterFrame_;
  std::function<void(nlohmann::json)> emit_;
  engine::PointerDriver pointer_;
};

}  // namespace cli
