/*
 * Carries out checked replay steps on a running scene. Replayer::run picks the action by the
 * step's key: pointer steps go through the pointer driver, service steps change the platform
 * services, and questions answer with a JSON line through the emit callback. Time passes only
 * through frames(), which tells the afterFrame callback about each frame, so the same code serves
 * with and without a trace. A step that cannot run throws std::invalid_argument. Members are read
 * without testing their shape, so a step must have passed the script checks first.
 */
#include "cli/replay_steps.h"

#include <cmath>
#include <stdexcept>

#include "cli/class_statics.h"
#include "cli/object_path.h"
#include "cli/replay_script.h"
#include "cli/replay_tracer.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/render/camera.h"
#include "engine/physics/collider.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/scene/reflect.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_display.h"
#include "engine/ui/text.h"
#include "engine/video/video_player.h"
#include "platform/services.h"
#include "services/ads_managering.h"

namespace cli {

using engine::Json;

namespace {

[[noreturn]] void stop(const std::string& why) { throw std::invalid_argument(why); }

Json vec(engine::Vec3 v) { return Json::array({v.x, v.y, v.z}); }
Json rgb(engine::Color c) { return Json::array({c.r, c.g, c.b}); }

// A null pointer leaves "sprite" out of the line; a pointer to an empty sprite writes "".
void addGraphic(Json& s, const engine::Color& color, const std::shared_ptr<engine::Sprite>* sprite) {
  s["alpha"] = color.a;
  if (sprite) s["sprite"] = *sprite ? (*sprite)->name : "";
}

// What a child sees and hears of the object's components, beyond the classic line.
void addFull(Json& s, engine::SceneObject& o) {
  // Apart from the rotation and the component list, a key appears only if the object has the
  // component behind it.
  s["rotation"] = vec(o.transform().localEulerAngles());
  Json components = Json::array();
  for (auto& c : o.components())
    if (c->alive()) components.push_back({{"type", c->className()}, {"enabled", c->enabled()}});
  s["components"] = components;
  // A SpriteDisplay's colour goes before a Graphic's. The Graphic branch writes alpha as well,
  // because objectState does so only for a SpriteDisplay or an Image.
  if (auto* sd = o.getComponent<engine::SpriteDisplay>()) s["color"] = rgb(sd->color);
  else if (auto* g = o.getComponent<engine::Graphic>()) s["color"] = rgb(g->color), s["alpha"] = g->color.a;
  if (auto* img = o.getComponent<engine::Image>()) s["materialColor"] = rgb(img->materialColor);
  if (auto* cam = o.getComponent<engine::Camera>())
    s["camera"] = {{"enabled", cam->enabled()}, {"cullingMask", cam->cullingMask},
                   {"orthographicSize", cam->orthographicSize}, {"position", vec(o.transform().position())}};
  if (auto* col = o.getComponent<engine::Collider>())
    s["collider"] = {{"enabled", col->enabled()}, {"isTrigger", col->isTrigger}};
  if (auto* b = o.getComponent<engine::Button>()) s["interactable"] = b->interactable;
  // A muted source reports volume 0, what can be heard, whatever its own volume is set to.
  if (auto* a = o.getComponent<engine::AudioSource>())
    s["audio"] = {{"playing", a->isPlaying()}, {"volume", a->mute ? 0.f : a->volume()},
                  {"clip", a->clip ? a->clip->name : ""}};
  if (auto* v = o.getComponent<engine::VideoPlayer>())
    s["video"] = {{"playing", v->isPlaying()}, {"prepared", v->isPrepared()}, {"time", v->time()},
                  {"length", v->length()}};
}

// Same-named siblings share a path; a line names the one the script picked.
std::string shownPath(const std::string& asked, const engine::SceneObject& o) {
  return asked.find('[') != std::string::npos ? asked : o.path();
}

// A world point, taken at z 0, is turned into pixels when the step runs, so the same point can
// land elsewhere after the camera has moved. The conversion gives nothing without a main camera.
engine::Vec2 point(const engine::PointerDriver& pointer, const Json& j) {
  if (j.is_array()) return {j[0].get<float>(), j[1].get<float>()};
  const Json& w = j["world"];
  std::optional<engine::Vec2> p = pointer.worldToScreen({w[0].get<float>(), w[1].get<float>(), 0});
  if (!p) stop("world points need a main camera in the scene");
  return *p;
}

}  // namespace

Json objectState(engine::SceneObject& o, bool full) {
  Json s = {{"type", "state"},
            {"object", o.path()},
            {"active", o.activeInHierarchy()},
            {"position", vec(o.transform().position())},
            {"localPosition", vec(o.transform().localPosition())},
            {"scale", vec(o.transform().localScale())}};
  // One pair of alpha and sprite is written even if both components are present; the SpriteDisplay
  // then wins.
  if (auto* sd = o.getComponent<engine::SpriteDisplay>()) addGraphic(s, sd->color, &sd->sprite);
  else if (auto* img = o.getComponent<engine::Image>()) addGraphic(s, img->color, &img->sprite);
  if (auto* t = o.getComponent<engine::Text>()) s["text"] = t->text;
  if (full) addFull(s, o);
  // Last, so that the figures added by addFull pass through it too.
  return roundedJson(s);
}

// The pointer driver gets frames(1) as its way to let a frame pass, so frames it asks for are
// traced like the others. That callback holds this, so a Replayer must stay where it was built.
Replayer::Replayer(engine::Runtime& rt, int fps, std::function<void()> afterFrame, std::function<void(Json)> emit)
    : rt_(rt), fps_(fps), afterFrame_(std::move(afterFrame)), emit_(std::move(emit)), pointer_(rt, [this] { frames(1); }) {}

// Each frame is told the same length, 1/fps seconds, however long it really takes, so a replay
// does not depend on the machine's speed.
void Replayer::frames(int n) {
  for (int i = 0; i < n; ++i) {
    rt_.frame(1.f / static_cast<float>(fps_));
    if (afterFrame_) afterFrame_();
  }
}

// Without a callback, as in runReplaySteps, lines are dropped.
void Replayer::emit(Json line) {
  if (emit_) emit_(std::move(line));
}

// Looks the path up anew for each step and stops the script when nothing is found. The state step
// does its own lookup, as there a missing object is an answer.
engine::SceneObject& Replayer::object(const std::string& path) {
  FoundObject f = findObject(rt_, path);
  if (!f.object) stop("object '" + path + "': " + f.problem);
  return *f.object;
}

// The step must be an object with one key. Pointer presses, pauses and pushes let frames pass
// themselves, so the game has reacted before the next step; network, review and clock do not, and
// their effect shows in later frames.
void Replayer::run(const Json& step) {
  const std::string& key = step.begin().key();
  const Json& v = step.begin().value();
  if (key == "advance") {
    // Rounded to whole frames: at 60 a second, 0.5 gives 30 frames, while 0.008 gives 0.48 and so
    // none at all.
    frames(static_cast<int>(std::lround(v.get<double>() * fps_)));
  } else if (key == "press" || key == "move" || key == "release") {
    engine::Vec2 p = point(pointer_, v);
    if (key == "press") pointer_.press(p);
    else if (key == "move") pointer_.move(p);
    else pointer_.release(p);
    frames(1);
  } else if (key == "tap") {
    pointer_.tap(point(pointer_, v));
  } else if (key == "drag") {
    // Both ends are worked out before the drag begins, so a camera moving during it does not shift
    // the target.
    pointer_.drag(point(pointer_, v["from"]), point(pointer_, v["to"]), v.value("steps", 10));
  } else if (key == "call") {
    call(v);
  } else if (key == "pause" || key == "resume") {
    rt_.setPaused(key == "pause");
    frames(1);
  } else if (key == "network") {
    network(v.get<std::string>());
  } else if (key == "state") {
    state(v);
  } else if (key == "inspect") {
    inspect(v);
  } else if (key == "static") {
    classStatic(v);
  } else if (key == "push") {
    push(v);
  } else if (key == "ads") {
    ads(v.get<std::string>());
  } else if (key == "review") {
    review(v.get<std::string>());
  } else if (key == "developmentEnvironment") {
    platform::services().settings.developmentEnvironment = v.get<bool>();
  } else if (key == "clock") {
    clock(v.get<std::string>());
  } else if (key == "timeReply") {
    // Null takes a reply set earlier away again.
    platform::services().timeReply = v.is_null() ? std::nullopt : std::optional<std::string>(v.get<std::string>());
  } else {
    // The script check refuses unknown keys beforehand, so getting here means its table has a step
    // that this chain lacks.
    stop("unknown step '" + key + "'");
  }
}

namespace {

// On failure the message lists the living components, such as "no Button on object 'Menu' (it has:
// Image, Text)", so the script can be put right from it.
engine::Component& componentOf(engine::SceneObject& o, const std::string& cls) {
  engine::Component* c = o.componentByClass(cls);
  if (c) return *c;
  std::string have;
  for (auto& k : o.components())
    if (k->alive()) have += (have.empty() ? "" : ", ") + k->className();
  stop("no " + cls + " on object '" + o.path() + "' (it has: " + (have.empty() ? "nothing" : have) + ")");
}

engine::Arg argument(engine::Runtime& rt, const Json& j) {
  if (j.is_null()) return {};
  if (j.is_boolean()) return engine::Arg(j.get<bool>());
  // Tested before is_number, which is true for whole numbers too. So 3 becomes an int argument and
  // 3.0 a float. The cast loses nothing within the 1e9 the script check allows.
  if (j.is_number_integer()) return engine::Arg(static_cast<int>(j.get<long long>()));
  if (j.is_number()) return engine::Arg(j.get<float>());
  if (j.is_string()) return engine::Arg(j.get<std::string>());
  // The script check leaves only {"object": path} at this point. The path is looked up as the call
  // runs, so it can name an object made by an earlier step.
  std::string path = j["object"].get<std::string>();
  FoundObject f = findObject(rt, path);
  if (!f.object) stop("argument object '" + path + "': " + f.problem);
  return engine::Arg(engine::Ref<engine::SceneObject>(f.object));
}

// An argument fits a parameter of its own kind; a whole number fits a float
// and an absent one any parameter.
bool fits(const engine::Arg& a, engine::ArgKind k) {
  // One way only: 3 fits a float parameter, but 3.0 does not fit an int.
  return a.kind() == k || a.kind() == engine::ArgKind::None || (k == engine::ArgKind::Float && a.kind() == engine::ArgKind::Int);
}

}  // namespace

// Finds the component, turns the JSON into arguments, picks the operation and runs it inside the
// runtime's guard. An operation that throws does not stop the script; its message goes into the
// trace. A wrong name or wrong arguments do stop it.
void Replayer::call(const Json& v) {
  std::string path = v["object"].get<std::string>(), cls = v["component"].get<std::string>(),
              opName = v["op"].get<std::string>();
  engine::Component& c = componentOf(object(path), cls);
  std::vector<engine::Arg> args;
  if (v.contains("arg")) args.push_back(argument(rt_, v["arg"]));
  if (v.contains("args"))
    for (auto& a : v["args"]) args.push_back(argument(rt_, a));
  // Among the forms of one name, the one whose parameters the arguments fit.
  const engine::OpInfo* op = nullptr;
  // The first form with the right name, whether it fits or not. It tells an unknown operation from
  // wrong arguments, and its parameters are the ones shown in that message.
  const engine::OpInfo* named = nullptr;
  for (const auto& o : c.classInfo()->ops) {
    if (o.name != opName) continue;
    named = named ? named : &o;
    // Too many arguments rule a form out, but too few do not; only those given are compared.
    if (args.size() > o.params.size()) continue;
    bool ok = true;
    for (std::size_t i = 0; i < args.size(); ++i) ok &= fits(args[i], o.params[i]);
    // The first fitting form is kept until one with exactly as many parameters as arguments
    // replaces it. Given one int, a form taking (int, int) is chosen at first and then gives way
    // to (int). Of several exact fits the last one stays.
    if (ok && (!op || o.params.size() == args.size())) op = &o;
  }
  if (!named) stop(cls + " has no operation '" + opName + "' (on object '" + path + "')");
  if (!op) {
    std::string kinds;
    for (auto k : named->params) kinds += (kinds.empty() ? "" : ", ") + std::string(engine::argKindName(k));
    stop(cls + "." + opName + " takes (" + kinds + "), not the " + std::to_string(args.size()) + " argument(s) given");
  }
  // The fault boundary still writes its line; the trace says what the call
  // gave back or why it did not.
  Json result;
  std::string error;
  rt_.guard(opName.c_str(), [&] {
    try {
      result = op->callAll(c, args);
    } catch (const std::exception& e) {
      // The text is kept for the trace and the exception thrown on, since guard would otherwise
      // not see the fault.
      error = e.what();
      throw;
    } catch (...) {
      error = "unknown exception";
      throw;
    }
  });
  Json line{{"type", "call"}, {"object", shownPath(path, c.object())}, {"component", cls}, {"op", opName}};
  if (!error.empty()) {
    line["error"] = error;
    // A call that fails or returns something gets a line; one that succeeds with a null result
    // gets none.
    emit(std::move(line));
  } else if (!result.is_null()) {
    line["result"] = roundedJson(result);
    emit(std::move(line));
  }
  // No frame has passed, but the callback runs so that changes made by the call are noticed at
  // once instead of after the next frame.
  if (afterFrame_) afterFrame_();
}

void Replayer::inspect(const Json& v) {
  std::string path = v["object"].get<std::string>(), cls = v["component"].get<std::string>(),
              field = v["field"].get<std::string>();
  engine::Component& c = componentOf(object(path), cls);
  const engine::ClassInfo& info = *c.classInfo();
  // Declared fields come first, so a state entry of the same name is reached only if no field has
  // it.
  const engine::FieldInfo* f = info.field(field);
  if (!f) f = info.stateNamed(field);
  if (!f) {
    std::string names, state;
    for (auto& fi : info.fields) names += (names.empty() ? "" : ", ") + fi.name;
    for (auto& si : info.state) state += (state.empty() ? "" : ", ") + si.name;
    stop(cls + " has no field '" + field + "' (its fields: " + (names.empty() ? "none" : names) +
         (state.empty() ? "" : "; its state: " + state) + ")");
  }
  // A field without a reader is known but has no JSON form, which is a different message from an
  // unknown name.
  if (!f->read) stop(cls + "." + field + " is a " + f->typeName + ", which a trace cannot show");
  emit({{"type", "inspect"}, {"object", shownPath(path, c.object())}, {"component", cls}, {"field", field},
        {"value", roundedJson(f->read(c))}});
}

void Replayer::state(const Json& v) {
  std::string path = v.is_string() ? v.get<std::string>() : v["object"].get<std::string>();
  bool full = v.is_object() && v.value("full", false);
  FoundObject f = findObject(rt_, path);
  // A missing object is an answer here: scripts check that something is gone.
  if (!f.object) return emit({{"type", "state"}, {"object", path}, {"missing", true}});
  Json line = objectState(*f.object, full);
  // objectState wrote the object's own path; an indexed path from the script replaces it, so that
  // lines about same-named siblings can be told apart.
  line["object"] = shownPath(path, *f.object);
  emit(std::move(line));
}

void Replayer::classStatic(const Json& v) {
  std::string name = v.get<std::string>();
  std::optional<Json> value = readClassStatic(name);
  // No value means the name is unknown, and the message then lists the known ones.
  if (!value) {
    std::string names;
    for (auto& n : classStaticNames()) names += (names.empty() ? "" : ", ") + n;
    stop("no static '" + name + "' (known: " + names + ")");
  }
  emit({{"type", "static"}, {"name", name}, {"value", roundedJson(*value)}});
}

// In front the message goes straight to its subscribers. From the background
// the user opens its notification: the launch intent then carries the
// message's data, and the application comes back to the front.
void Replayer::push(const Json& v) {
  platform::MessageReceivedEvent message;
  message.from = v.value("from", std::string("playnest"));
  if (v.contains("data"))
    for (auto& [k, d] : v["data"].items()) message.data[k] = d.get<std::string>();
  platform::Services& s = platform::services();
  // A program that is already paused takes the background way even if the step does not ask for
  // it.
  bool background = v.value("background", false) || rt_.paused();
  if (!background) {
    s.push.postMessage(std::move(message));
    frames(1);
    return;
  }
  // Pausing gets a frame of its own, so the game sees it before the message arrives. From the
  // front this way takes two frames in all, from a paused program one.
  if (!rt_.paused()) {
    rt_.setPaused(true);
    frames(1);
  }
  // Extras from the launch or an earlier push are dropped, so the intent holds this message's data
  // alone.
  s.intent.clear();
  // Must come before the message is moved from below, and before the resume, so that code reacting
  // to the return finds the extras in place.
  for (auto& [k, d] : message.data) s.intent.putExtra(k, d);
  s.push.postMessage(std::move(message));
  rt_.setPaused(false);
  frames(1);
}

namespace {

platform::SimulatedAdNetwork& simulatedAds() {
  // The cast gives null both for another kind of network and for none at all.
  auto* ads = dynamic_cast<platform::SimulatedAdNetwork*>(platform::services().ads.get());
  if (!ads) stop("ads steps need the simulated ad network");
  return *ads;
}

platform::SimulatedReview& simulatedReview() {
  auto* review = dynamic_cast<platform::SimulatedReview*>(platform::services().review.get());
  if (!review) stop("review steps need the simulated review service");
  return *review;
}

// The full-screen ad on screen (interstitial or rewarded), if any.
const platform::SimulatedAdNetwork::Visible* fullScreenAd(const std::vector<platform::SimulatedAdNetwork::Visible>& v,
                                                          bool rewardedOnly) {
  // Returns the first match as a pointer into the given list, so the caller has to keep that list
  // for as long as it uses the result.
  for (auto& ad : v)
    if (ad.format == platform::AdFormat::Rewarded || (!rewardedOnly && ad.format == platform::AdFormat::Interstitial))
      return &ad;
  return nullptr;
}

}  // namespace

// The four load words only plan how the next load turns out. "close" takes an interstitial or a
// rewarded ad, "reward" needs a rewarded one, and both stop the script when no such ad is on
// screen.
void Replayer::ads(const std::string& what) {
  using Outcome = platform::SimulatedAdNetwork::Outcome;
  platform::SimulatedAdNetwork& net = simulatedAds();
  if (what == "load") return net.planNextLoad(Outcome::Fill);
  if (what == "nofill") return net.planNextLoad(Outcome::NoFill);
  if (what == "fail") return net.planNextLoad(Outcome::Fail);
  if (what == "hang") return net.planNextLoad(Outcome::Hang);
  if (what == "showRewarded") {
    if (!services::AdsManagering::instance.tryGet()) stop("ads showRewarded needs an AdsManagering in the scene");
    // The callback holds this and may run during a later step, when the reward is paid, so the
    // Replayer has to outlive the ad.
    services::AdsManagering::RewardedReklamGoster([this](const platform::Reward& r) {
      emit({{"type", "ad"}, {"event", "rewardDelivered"}, {"reward", {{"type", r.type}, {"amount", r.amount}}}});
    });
    if (afterFrame_) afterFrame_();
    return;
  }
  // Held in a local because ad points into it.
  auto visible = net.visible();
  const auto* ad = fullScreenAd(visible, what == "reward");
  if (!ad) stop(what == "reward" ? "no rewarded ad is on screen to pay a reward" : "no full-screen ad is on screen to close");
  if (what == "close") net.userClosed(ad->id);
  else net.userEarnedReward(ad->id);
  frames(1);
}

void Replayer::review(const std::string& what) {
  platform::SimulatedReview& r = simulatedReview();
  // "succeed" and "fail" set the outcome for requests still to come, and it holds until changed;
  // "dismiss" acts on the dialog at once.
  if (what == "succeed") r.settings().requestError = platform::ReviewErrorCode::NoError;
  else if (what == "fail") r.settings().requestError = platform::ReviewErrorCode::ServiceUnavailable;
  else r.dismissDialog();
}

// The clock runs on with the frames' real time from the moment set.
void Replayer::clock(const std::string& moment) {
  // Taken without a test, as checkClock has already parsed the same text.
  std::int64_t at = *parseUtcMoment(moment);
  double setAt = rt_.time().realTime;
  engine::Runtime* rt = &rt_;
  // Whole seconds only: set at real time 2.5 and read at 4.0, the clock shows the moment plus
  // floor(1.5) = 1 second. The function holds the runtime's address, so it must be cleared before
  // that runtime goes; replay() does this through ReplayScope.
  platform::services().wallClock = [at, setAt, rt] {
    return static_cast<std::time_t>(at + static_cast<std::int64_t>(std::floor(rt->time().realTime - setAt)));
  };
}

// The script check admits three words, so the last branch stands for "wifi".
void Replayer::network(const std::string& s) {
  auto& net = platform::services().network;
  if (s == "offline") net.setReachability(platform::Reachability::NotReachable);
  else if (s == "carrier") net.setReachability(platform::Reachability::ViaCarrierData);
  else net.setReachability(platform::Reachability::ViaLocalAreaNetwork);
}

}  // namespace cli
