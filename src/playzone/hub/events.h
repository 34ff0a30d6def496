#pragma once
// The Play Zone's shared event object: five channels that outlive every
// scene. It is an asset: a scene names it ("_events": "Events") and the
// first use reads objects/NAME.json from the asset folders; from then on the
// process keeps that one object, so a hub of a reloaded scene subscribes to
// the same channels as the hub before it.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/storage/assets.h"
#include "engine/core/event_channel.h"
#include "engine/scene/reflect.h"

namespace playzone {

class DisableButton : public engine::EventChannel<> {};
class stopMusic : public engine::EventChannel<> {};
class CountingUI : public engine::EventChannel<std::string> {};
class SetActivefalseNumberAnimation : public engine::EventChannel<> {};

class Events {
 public:
  DisableButton _disableButton;
  DisableButton _disableButtoncolors;
  stopMusic _stopMusic;
  CountingUI _countingUI;
  SetActivefalseNumberAnimation _setactivefalseNumberAnimations;

  // The process's object read from objects/NAME.json under the asset
  // folders, read on first use; nullptr (with a log line) when there is no
  // such file or it does not describe an Events object.
  static std::shared_ptr<Events> load(const std::string& name, engine::Assets& assets);
};

}  // namespace playzone

namespace engine {

template <>
struct FieldCodec<std::shared_ptr<playzone::Events>> : PlainCodec<std::shared_ptr<playzone::Events>> {
  static const char* typeName() { return "Events object"; }
  static void load(const Json& j, std::shared_ptr<playzone::Events>& v, LoadContext& ctx, const std::string& key);
};

}  // namespace engine
