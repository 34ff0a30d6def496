/*
 * Decides whether a replay script may run and turns it into a ReplayScript. Bytes pass a size
 * limit, a nesting count and the JSON parser before their content is looked at; JSON that is
 * already parsed joins at the content checks. Each check either returns or throws Refused, which
 * is caught in one place and becomes the error text. Steps are looked up by their key in a table
 * of checks. The code that runs the steps reads their members without testing them again, so
 * loosening a check here means handling the new shapes there.
 */
#include "cli/replay_script.h"

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>

#include "engine/scene/scene_catalogue.h"
#include "engine/scene/scene_loader.h"

namespace cli {

using Json = nlohmann::json;

namespace {

// A refusal on the way through the checks; caught at the door and turned
// into the one-line error.
struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Names and values quoted from the script may hold line breaks or other
// control bytes; escaped, a refusal stays the one line it promises.
std::string oneLine(const std::string& text) {
  static const char* kHex = "0123456789abcdef";
  std::string out;
  // Read as unsigned so that bytes from 0x80 up, as in UTF-8 text, do not count as negative and
  // pass unchanged. Control byte 0x1b becomes \x1b: its high half gives 1, its low half 11, which
  // is "b". A backslash is left alone, so text escaped once comes through a second pass unchanged.
  for (unsigned char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (c < 0x20 || c == 0x7f) out += std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
    else out += static_cast<char>(c);
  }
  return out;
}

// Escaped before the throw: what() is a C string, so a NUL would cut it short.
[[noreturn]] void refuse(const std::string& why) { throw Refused(oneLine(why)); }

// The nesting depth of JSON text, counted before parsing so a hostile
// script never reaches a recursive copy or destructor.
bool nestedDeeperThan(std::string_view bytes, int limit) {
  // Brackets inside strings do not count: {"a": "[["} has depth 1. With a limit of 2 the third
  // open bracket in "[[[" gives the answer at once, without reading on.
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : bytes) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      // Surplus closing brackets take the depth below zero; the parser refuses such text later.
      --depth;
    }
  }
  return false;
}

// Each level spends one from the limit, which also bounds the recursion. With limit 2, [[1]]
// passes because its 1 is reached with 0 left, while in [[[1]]] it is reached with -1.
bool jsonDeeperThan(const Json& j, int limit) {
  if (limit < 0) return true;
  if (!j.is_structured()) return false;
  for (auto& v : j)
    if (jsonDeeperThan(v, limit - 1)) return true;
  return false;
}

// Bounds for pointer positions, in pixels or world units, on either side of zero.
constexpr double kMaxCoordinate = 1e6;
// Bounds call arguments on either side of zero. It lies below 2147483647, so a whole argument
// still fits the int it is turned into when the call runs.
constexpr double kMaxArgument = 1e9;

bool finiteWithin(const Json& j, double limit) {
  return j.is_number() && std::isfinite(j.get<double>()) && std::fabs(j.get<double>()) <= limit;
}

// An integer JSON value within [lo, hi]; floats (1e30) and out-of-range values are refused.
std::optional<long long> wholeWithin(const Json& j, long long lo, long long hi) {
  // Unsigned values are tested apart because is_number_integer is true for them too, and one above
  // the signed range would turn negative as a long long: 18446744073709551615 would read as -1. A
  // negative lo is skipped, since as unsigned it would be huge. hi must not be negative, for the
  // same reason.
  if (j.is_number_unsigned()) {
    auto v = j.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(hi) || (lo > 0 && v < static_cast<std::uint64_t>(lo))) return std::nullopt;
    return static_cast<long long>(v);
  }
  // Anything with a fraction or exponent is stored as a float and ends here, so 60.0 is refused
  // where 60 is accepted.
  if (!j.is_number_integer()) return std::nullopt;
  auto v = j.get<long long>();
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

std::string typeOf(const Json& j) { return j.type_name(); }

// Guarantees the two shapes that the step runner tells apart just by asking whether the value is
// an array.
void checkPoint(const Json& j, const std::string& what) {
  auto pair = [](const Json& p) {
    return p.is_array() && p.size() == 2 && finiteWithin(p[0], kMaxCoordinate) && finiteWithin(p[1], kMaxCoordinate);
  };
  if (pair(j)) return;
  // contains comes before the lookup, as [] on a constant object must not be given a key it lacks.
  // The size test refuses extra members next to "world".
  if (j.is_object() && j.size() == 1 && j.contains("world") && pair(j["world"])) return;
  refuse(what + " is [x, y] (screen pixels) or {\"world\": [x, y]}, numbers up to a million");
}

// Unknown members are reported before missing ones, so a misspelt "objct" is named itself instead
// of showing up as a missing "object". Once this returns, the required members can be read with []
// on the constant value.
void checkMembers(const Json& j, const std::string& what, std::initializer_list<const char*> required,
                  std::initializer_list<const char*> optional) {
  if (!j.is_object()) refuse(what + " takes an object, not " + typeOf(j));
  for (auto& [k, v] : j.items()) {
    bool known = false;
    for (const char* r : required) known |= k == r;
    for (const char* o : optional) known |= k == o;
    if (!known) refuse(what + ": unknown member '" + k + "'");
  }
  for (const char* r : required)
    if (!j.contains(r)) refuse(what + " needs \"" + r + "\"");
}

void checkString(const Json& j, const std::string& what) {
  if (!j.is_string() || j.get<std::string>().empty()) refuse(what + " takes a non-empty string, not " + typeOf(j));
}

// Strings may be empty here, unlike the names checked by checkString. Whether an object path leads
// anywhere is found out only when the call runs.
void checkArgument(const Json& j, const std::string& what) {
  if (j.is_null() || j.is_boolean() || j.is_string()) return;
  if (j.is_number()) {
    if (!finiteWithin(j, kMaxArgument)) refuse(what + ": numbers run from -1e9 to 1e9");
    return;
  }
  if (j.is_object() && j.size() == 1 && j.contains("object") && j["object"].is_string()) return;
  refuse(what + " is a bool, number, string or {\"object\": path}, not " + typeOf(j));
}

// The list of choices grows while they are compared, so it is complete by the time nothing has
// matched.
void checkOneOf(const Json& j, const std::string& what, std::initializer_list<const char*> choices) {
  std::string list;
  for (const char* c : choices) {
    if (j.is_string() && j.get<std::string>() == c) return;
    list += (list.empty() ? "\"" : ", \"") + std::string(c) + "\"";
  }
  refuse(what + " is one of " + list);
}

void checkStringMap(const Json& j, const std::string& what) {
  if (!j.is_object()) refuse(what + " takes an object of strings, not " + typeOf(j));
  for (auto& [k, v] : j.items())
    if (!v.is_string()) refuse(what + ": \"" + k + "\" takes a string, not " + typeOf(v));
}

void checkCall(const Json& v) {
  checkMembers(v, "call", {"object", "component", "op"}, {"arg", "args"});
  checkString(v["object"], "call.object");
  checkString(v["component"], "call.component");
  checkString(v["op"], "call.op");
  // Presence decides, not the value: "arg": null still passes one argument, while leaving out both
  // members passes none.
  if (v.contains("arg") && v.contains("args")) refuse("call takes \"arg\" or \"args\", not both");
  if (v.contains("arg")) checkArgument(v["arg"], "call.arg");
  if (v.contains("args")) {
    if (!v["args"].is_array() || v["args"].size() > 16) refuse("call.args is a list of at most 16 arguments");
    for (auto& a : v["args"]) checkArgument(a, "call.args");
  }
}

void checkState(const Json& v) {
  if (v.is_string()) return checkString(v, "state");
  if (!v.is_object()) refuse("state takes a path or {\"object\": path, \"full\": true}, not " + typeOf(v));
  checkMembers(v, "state", {"object"}, {"full"});
  checkString(v["object"], "state.object");
  if (v.contains("full") && !v["full"].is_boolean()) refuse("state.full takes true or false");
}

// Every member may be left out, so {} is a valid push.
void checkPush(const Json& v) {
  checkMembers(v, "push", {}, {"data", "from", "background"});
  if (v.contains("data")) checkStringMap(v["data"], "push.data");
  if (v.contains("from") && !v["from"].is_string()) refuse("push.from takes a string");
  if (v.contains("background") && !v["background"].is_boolean()) refuse("push.background takes true or false");
}

// Replayer::clock takes the result of the same parse without testing it, so a moment that does not
// parse must be refused here.
void checkClock(const Json& v, const std::string& what) {
  if (!v.is_string() || !parseUtcMoment(v.get<std::string>()))
    refuse(what + " takes a moment \"YYYY-MM-DDTHH:MM:SSZ\" (UTC)");
}

using StepCheck = std::function<void(const Json&)>;

// Built on the first call and shared afterwards. A new kind of step needs an entry here and a
// branch in Replayer::run: without the entry it is refused before running, without the branch it
// stops the replay there.
const std::map<std::string, StepCheck>& stepChecks() {
  static const std::map<std::string, StepCheck> table = {
      {"advance",
       [](const Json& v) {
         // The type test stands first because get<double> throws on anything that is not a number
         // or boolean. At 60 frames a second the upper end means 216000 frames.
         if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 || v.get<double>() > 3600)
           refuse("advance takes seconds from 0 to 3600");
       }},
      {"press", [](const Json& v) { checkPoint(v, "press"); }},
      {"move", [](const Json& v) { checkPoint(v, "move"); }},
      {"release", [](const Json& v) { checkPoint(v, "release"); }},
      {"tap", [](const Json& v) { checkPoint(v, "tap"); }},
      {"drag",
       [](const Json& v) {
         checkMembers(v, "drag", {"from", "to"}, {"steps"});
         checkPoint(v["from"], "drag.from");
         checkPoint(v["to"], "drag.to");
         // May be left out, in which case the step runner takes 10.
         if (v.contains("steps") && !wholeWithin(v["steps"], 1, 10000)) refuse("drag steps run from 1 to 10000");
       }},
      {"call", checkCall},
      {"pause", [](const Json& v) { if (!v.is_boolean()) refuse("pause takes true"); }},
      {"resume", [](const Json& v) { if (!v.is_boolean()) refuse("resume takes true"); }},
      {"network", [](const Json& v) { checkOneOf(v, "network", {"offline", "carrier", "wifi"}); }},
      {"state", checkState},
      {"inspect",
       [](const Json& v) {
         checkMembers(v, "inspect", {"object", "component", "field"}, {});
         checkString(v["object"], "inspect.object");
         checkString(v["component"], "inspect.component");
         checkString(v["field"], "inspect.field");
       }},
      {"static", [](const Json& v) { checkString(v, "static"); }},
      {"push", checkPush},
      {"ads",
       [](const Json& v) { checkOneOf(v, "ads", {"load", "nofill", "fail", "hang", "close", "reward", "showRewarded"}); }},
      {"review", [](const Json& v) { checkOneOf(v, "review", {"succeed", "fail", "dismiss"}); }},
      {"developmentEnvironment",
       [](const Json& v) { if (!v.is_boolean()) refuse("developmentEnvironment takes true or false"); }},
      {"clock", [](const Json& v) { checkClock(v, "clock"); }},
      {"timeReply",
       [](const Json& v) {
         if (!v.is_string() && !v.is_null()) refuse("timeReply takes the reply's text, or null for the clock's");
       }},
  };
  return table;
}

void checkSteps(const Json& steps) {
  if (!steps.is_array()) refuse("\"steps\" must be a list, not " + typeOf(steps));
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Json& step = steps[i];
    std::string where = "step " + std::to_string(i + 1);
    // One key exactly, because the key names the step and is read with begin(), which an empty
    // object does not support.
    if (!step.is_object() || step.size() != 1) refuse(where + ": each step is an object with one key");
    const std::string& key = step.begin().key();
    auto it = stepChecks().find(key);
    if (it == stepChecks().end()) refuse(where + ": unknown step '" + key + "'");
    try {
      it->second(step.begin().value());
    } catch (const Refused& e) {
      // Adds the position, as in "step 3 (drag): drag steps run from 1 to 10000". Other exceptions
      // pass through to checkReplayScript.
      refuse(where + " (" + key + "): " + e.what());
    }
  }
}

// Members left out keep the defaults of ReplayScript. Unknown names are refused first, so a typing
// slip does not quietly leave a default in force.
ReplayScript readScript(const Json& j, bool needsScene) {
  if (!j.is_object()) refuse("a script is an object, not " + typeOf(j));
  static const char* known[] = {"scene", "fps", "seed", "screen", "steps", "intent", "data",
                                "developmentEnvironment", "testDeviceId", "clock", "watch"};
  for (auto& [k, v] : j.items()) {
    bool ok = false;
    for (const char* n : known) ok |= k == n;
    if (!ok) refuse("unknown script member '" + k + "'");
  }
  ReplayScript s;
  // With needsScene off a scene may be absent, but one that is given is still checked.
  if (j.contains("scene") || needsScene) {
    if (!j.contains("scene") || !j["scene"].is_string()) refuse("a script needs \"scene\": NAME");
    s.scene = j["scene"].get<std::string>();
    if (!engine::SceneCatalogue::validName(s.scene)) refuse("\"scene\" is a scene name (letters, digits, _)");
  }
  if (j.contains("fps")) {
    auto fps = wholeWithin(j["fps"], 1, 1000);
    if (!fps) refuse("fps is a whole number from 1 to 1000");
    s.fps = static_cast<int>(*fps);
  }
  if (j.contains("seed")) {
    const Json& seed = j["seed"];
    // Parsed text stores whole numbers from zero up as unsigned. JSON built in code from an int is
    // signed, which the second branch takes in if it is not negative.
    if (seed.is_number_unsigned()) s.seed = seed.get<std::uint64_t>();
    else if (seed.is_number_integer() && seed.get<long long>() >= 0) s.seed = static_cast<std::uint64_t>(seed.get<long long>());
    else refuse("seed is a whole number from 0 to 18446744073709551615");
  }
  if (j.contains("screen")) {
    const Json& sc = j["screen"];
    std::optional<long long> w, h;
    // Both stay empty unless there are exactly two entries, so one test covers a wrong shape and a
    // wrong size.
    if (sc.is_array() && sc.size() == 2) w = wholeWithin(sc[0], 16, 8192), h = wholeWithin(sc[1], 16, 8192);
    if (!w || !h) refuse("screen is [width, height], whole numbers from 16 to 8192");
    s.screen = std::pair{static_cast<int>(*w), static_cast<int>(*h)};
  }
  if (j.contains("intent")) {
    checkStringMap(j["intent"], "intent");
    for (auto& [k, v] : j["intent"].items()) s.intent[k] = v.get<std::string>();
  }
  if (j.contains("data")) {
    checkString(j["data"], "data");
    // Kept as written; whether the folder exists is tested when it is copied.
    s.data = j["data"].get<std::string>();
  }
  if (j.contains("developmentEnvironment")) {
    if (!j["developmentEnvironment"].is_boolean()) refuse("developmentEnvironment takes true or false");
    s.developmentEnvironment = j["developmentEnvironment"].get<bool>();
  }
  if (j.contains("testDeviceId")) {
    if (!j["testDeviceId"].is_string()) refuse("testDeviceId takes a string");
    s.testDeviceId = j["testDeviceId"].get<std::string>();
  }
  if (j.contains("clock")) {
    checkClock(j["clock"], "clock");
    // Kept as text, because the replay passes it on as an ordinary clock step.
    s.clock = j["clock"].get<std::string>();
  }
  if (j.contains("watch")) {
    if (!j["watch"].is_array()) refuse("watch is a list of \"audio\", \"particles\", \"buttons\"");
    for (auto& w : j["watch"]) {
      checkOneOf(w, "each watch entry", {"audio", "particles", "buttons"});
      s.watch.push_back(w.get<std::string>());
    }
  }
  if (j.contains("steps")) {
    // Copied only after the whole list has passed, so the steps of a finished script are checked
    // ones.
    checkSteps(j["steps"]);
    s.steps = j["steps"];
  }
  return s;
}

}  // namespace

std::optional<std::int64_t> parseUtcMoment(const std::string& text) {
  int y, mo, d, h, mi, se;
  char tail = 0;
  // Exactly 20 characters and exactly six numbers: a further character after the Z would be read
  // into tail and make the count 7.
  if (text.size() != 20 || std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ%c", &y, &mo, &d, &h, &mi, &se, &tail) != 6)
    return std::nullopt;
  // The widths in the format are upper limits, so a field may match with fewer digits; fixed
  // places for the separators rule that out.
  if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' || text[19] != 'Z')
    return std::nullopt;
  // A two-character field can read as a negative number such as -1, hence the tests below zero.
  // Years from 1970 keep the result from going negative. Second 60 is refused, so leap seconds
  // cannot be written.
  if (y < 1970 || y > 9999 || mo < 1 || mo > 12 || h > 23 || mi > 59 || se > 59 || h < 0 || mi < 0 || se < 0)
    return std::nullopt;
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // The month was checked above, so the index is in range; a leap year adds one day to February.
  // 2024-02-29 passes, 2023-02-29 and 2100-02-29 do not.
  if (d < 1 || d > days[mo - 1] + (mo == 2 && leap)) return std::nullopt;
  // Days from the civil date (the proleptic Gregorian calendar).
  int yy = y - (mo <= 2);
  // The year counts from March, so January and February belong to the year before and a leap day
  // comes last. An era is 400 years, or 146097 days.
  int era = yy / 400;
  int yoe = yy - era * 400;
  // Day of that year, from 0 on March 1: (153 * 0 + 2) / 5 + 1 - 1 = 0. February 1 has month index
  // 11 and gives 1685 / 5 = 337.
  int doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 the year is 1969, so era 4, year 369 of it and day 306. That makes doe 134685 +
  // 92 - 3 + 306 = 135080, and 584388 + 135080 - 719468 = 0.
  std::int64_t daysSinceEpoch = static_cast<std::int64_t>(era) * 146097 + doe - 719468;
  return daysSinceEpoch * 86400 + h * 3600 + mi * 60 + se;
}

// Fills either script or error, not both: the script is set only once readScript has returned.
// Depth is tested first, before any part of the JSON is copied.
ParsedReplayScript checkReplayScript(const Json& script, bool needsScene) {
  ParsedReplayScript out;
  try {
    if (jsonDeeperThan(script, engine::SceneLimits{}.maxDepth))
      refuse("nested deeper than " + std::to_string(engine::SceneLimits{}.maxDepth));
    out.script = readScript(script, needsScene);
  } catch (const Refused& e) {
    out.error = e.what();
  } catch (const std::exception& e) {
    // A type the checks above missed; still one line of ours, not the library's.
    out.error = "a value of the wrong type in the script";
  }
  return out;
}

ParsedReplayScript parseReplayScript(std::string_view bytes, bool needsScene) {
  const engine::SceneLimits limits;
  ParsedReplayScript out;
  // Cheapest test first: size, then depth on the raw text, then the parse.
  if (bytes.size() > limits.maxFileBytes) {
    out.error = "larger than " + std::to_string(limits.maxFileBytes) + " bytes";
    return out;
  }
  if (nestedDeeperThan(bytes, limits.maxDepth)) {
    out.error = "nested deeper than " + std::to_string(limits.maxDepth);
    return out;
  }
  // The last argument turns exceptions off; broken text comes back as a discarded value.
  Json j = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (j.is_discarded()) {
    out.error = "not valid JSON";
    return out;
  }
  return checkReplayScript(j, needsScene);
}

}  // namespace cli
