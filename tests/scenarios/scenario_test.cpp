// Runs every replay script in this folder on the runtime's own test scenes
// (tests/assets) and the scenario fixtures (assets/ here) and compares its
// trace with the expected .trace file beside it; a script that must stop
// has its expected message in a .error file. Set PLAYNEST_UPDATE_TRACES=1 to
// write the traces afresh after a deliberate change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>

#include "cli/replay_command.h"
#include "harness/harness.h"
#include "replay_probe.h"

namespace fs = std::filesystem;

namespace {

// Splits at newlines and drops them, so a final newline adds no empty entry: "a\nb\n" gives two
// lines, and an empty text gives none.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Reads in binary so the bytes arrive unchanged. A file that cannot be opened yields an empty
// string rather than an error, so callers that must tell the two apart check for existence first.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// What a script's trace must hold, whatever was recorded: lines with these
// keys and values (and any others), this many times.
struct Must {
  const char* line;  // a JSON object, the keys a matching line has
  // An exact count, not a minimum; 0 says that no line may match.
  int times;
};

// Keyed by the script names given to the suite at the end of this file. A script without an entry
// here fails in expectMusts, even when its trace equals the recorded one.
const std::map<std::string, std::vector<Must>>& musts() {
  // Built on the first call and shared by reference afterwards. Patterns whose text holds a
  // closing bracket right before a quote, such as "(dog)", need the R"j( form, because a plain R"(
  // string would end at that bracket.
  static const std::map<std::string, std::vector<Must>> table{
      {"button_beep",
       {{R"({"type":"audio","clip":"beep","source":"Speaker"})", 2},  // the tap beside the button is silent
        {R"({"type":"state","object":"Canvas/Button","active":true})", 1}}},
      {"tiny_hub",
       {{R"({"type":"pref","key":"youtube","value":1})", 1},
        {R"({"type":"link","address":"https://playnest.example/videos"})", 1},
        {R"({"type":"pref","key":"PlayHouse","value":1})", 1},
        {R"({"type":"scene","name":"PlayRoomHome"})", 1}}},
      {"launch_intent",
       {{R"({"type":"log","text":"Loading Scene: ButtonBeep"})", 1}, {R"({"type":"scene","name":"ButtonBeep"})", 1}}},
      {"stored_data",
       {{R"({"type":"pref","key":"youtube","value":5})", 1}, {R"({"type":"analytics","name":"Openyoutube5"})", 1}}},
      {"push_front",
       {{R"({"type":"log","text":"Received a message from: maker"})", 1},
        {R"({"type":"scene","name":"ButtonBeep"})", 0}}},  // a message in front opens nothing
      {"push_background",
       {{R"({"type":"log","text":"Received a message from: maker"})", 1},
        {R"({"type":"scene","name":"ButtonBeep"})", 1}}},
      {"push_without_scene",
       {{R"({"type":"log","text":"Received a message from: maker"})", 1}, {R"({"type":"scene"})", 1}}},
      {"ads_interstitial",
       {{R"({"type":"ad","event":"configured","childDirected":true})", 1},
        {R"({"type":"ad","event":"shown","format":"interstitial"})", 2},
        {R"({"type":"ad","event":"loaded","format":"interstitial"})", 2},  // the hung one never loads
        {R"({"type":"ad","event":"failed","error":"No fill"})", 1},
        {R"({"type":"ad","event":"failed","error":"Internal error: the simulated network failed"})", 1},
        {R"({"type":"ad","event":"shown","format":"banner"})", 1}}},
      {"ads_rewarded",
       {{R"({"type":"ad","event":"rewarded","format":"rewarded"})", 1},
        {R"({"type":"ad","event":"rewardDelivered","reward":{"amount":1.0,"type":"star"}})", 1},
        {R"({"type":"ad","event":"closed","format":"rewarded"})", 1}}},
      {"ads_test_device", {{R"({"type":"ad","event":"configured","testDevices":["my-phone"]})", 1}}},
      {"review_success",
       {{R"({"type":"review","event":"asked"})", 1},
        {R"({"type":"review","event":"launched"})", 1},
        {R"({"type":"review","event":"ended"})", 1}}},
      {"review_failure",
       {{R"({"type":"review","event":"answered","result":"service unavailable"})", 1},
        {R"({"type":"review","event":"asked"})", 2},
        {R"({"type":"review","event":"launched"})", 1}}},
      {"inspect_fields",
       {{R"({"type":"inspect","field":"count","value":3})", 1},
        {R"({"type":"inspect","field":"count","value":7})", 1},
        {R"({"type":"inspect","field":"label","value":"tiles"})", 1},
        {R"({"type":"log","text":"Place 0.25 7"})", 1}}},
      {"full_state",
       {{R"({"type":"state","object":"Gone","missing":true})", 1},
        {R"({"type":"state","object":"Speaker","audio":{"clip":"beep","playing":false,"volume":0.6}})", 1},
        {R"({"type":"state","object":"Main Camera","camera":{"orthographicSize":5.0,"cullingMask":3}})", 1}}},
      {"sibling_index",
       {{R"({"type":"state","object":"Board/Tile[1]","collider":{"enabled":false,"isTrigger":false}})", 1},
        {R"({"type":"state","object":"Board/Tile[2]","collider":{"enabled":true,"isTrigger":true}})", 1},
        {R"({"type":"state","object":"Board/Tile[3]","missing":true})", 1}}},
      {"watch_events",
       {{R"({"type":"particles","object":"Sparks","playing":true})", 1},
        {R"({"type":"particles","object":"Sparks","playing":false})", 1},
        {R"({"type":"audio","clip":"beep"})", 1},  // the tap on the button that cannot be pressed is silent
        {R"({"type":"button","object":"Canvas/Gate","interactable":false})", 1},
        {R"({"type":"button","object":"Canvas/Gate","interactable":true})", 1}}},
      {"class_statics",
       {{R"({"type":"static","name":"TrashindexMAnager.trashindex","value":-1})", 1},
        {R"({"type":"static","name":"AdsManagering.instance","value":null})", 1}}},
      {"clock",
       {{R"({"type":"log","text":"The date is : 2027-01-05"})", 1},
        {R"({"type":"log","text":"The time is : 08:00:00"})", 1},
        {R"({"type":"state","object":"Canvas/Date","text":"Today is Tuesday, 5 January 2027"})", 1}}},
      {"child_switch",
       {{R"j({"type":"log","text":"Child 2 plays now (dog)"})j", 1},
        {R"j({"type":"log","text":"Child 1 plays now (cat)"})j", 1},
        {R"({"type":"pref","key":"youtube","value":1})", 1},  // the dog's own count starts at one
        {R"({"type":"pref","key":"youtube","value":5})", 1}}},  // the cat's count kept from before
      {"time_reply",
       {{R"({"type":"log","text":"The date is : 2026-12-24"})", 1},
        {R"({"type":"log","text":"The time is : 18:30:05"})", 1},
        {R"({"type":"call","op":"getCurrentDateNow","result":20261224})", 1},
        {R"({"type":"call","op":"getCurrentTimeNow","result":"18:30:05"})", 1},
        {R"({"type":"state","object":"Canvas/Date","text":"Today is Thursday, 24 December 2026"})", 1}}},
      {"time_reply_malformed",
       {{R"({"type":"log","text":"The date is : 24 December, half past six"})", 1},
        {R"({"type":"call","op":"getCurrentDateNow","error":"TimeManager: the date '' has no three parts"})", 1},
        {R"({"type":"call","op":"getCurrentTimeNow","result":""})", 1},
        {R"({"type":"log","text":"The time is : 18:30:05"})", 0},
        {R"({"type":"state","object":"Canvas/Date","text":"Today"})", 1}}},  // no date to put into words
  };
  return table;
}

// Whether `line` has every key of `want` with the same value (objects: again
// by their keys, so a pattern may name part of a nested object).
bool holds(const nlohmann::json& line, const nlohmann::json& want) {
  // Anything but an object is compared whole, so an array such as ["my-phone"] must match in full,
  // while numbers compare by value, 5.0 equal to 5.
  if (!want.is_object()) return line == want;
  // This also turns away a trace line that failed to parse, since a discarded value is no object.
  if (!line.is_object()) return false;
  // The contains check has to come first: reading an absent key of a const object is not allowed.
  // For example {"type":"scene"} matches a scene line of any name, and the pattern
  // {"audio":{"clip":"beep"}} would match whatever volume stood beside the clip.
  for (auto& [key, value] : want.items())
    if (!line.contains(key) || !holds(line[key], value)) return false;
  return true;
}

void expectMusts(const std::string& script, const std::string& trace) {
  auto it = musts().find(script);
  // Leaves only this function when it fails; the calling test goes on to its own comparison.
  ASSERT_NE(it, musts().end()) << "say what the trace of " << script << " must hold in musts()";
  std::vector<nlohmann::json> parsed;
  // With exceptions off, a line that is no JSON becomes a discarded value that matches no pattern,
  // instead of ending the test here.
  for (const std::string& l : lines(trace)) parsed.push_back(nlohmann::json::parse(l, nullptr, false));
  for (const Must& m : it->second) {
    // The patterns are parsed with exceptions on, so a mistyped entry in the table shows up as a
    // failure rather than as a count of zero.
    const nlohmann::json want = nlohmann::json::parse(m.line);
    int n = 0;
    // A match adds 1. For button_beep two lines with the clip from Speaker give n = 2 and pass; a
    // third, from the tap that should be silent, would give 3 and fail.
    for (const auto& l : parsed) n += holds(l, want);
    EXPECT_EQ(n, m.times) << script << ": lines holding " << m.line;
  }
}

// The parameter is a script's file name without its ending; the .json, .trace and .error paths are
// all formed from it.
class Scenario : public ::testing::TestWithParam<std::string> {};

// Replays one script into a string, holds the result to musts(), then either records it or
// compares it line by line with the stored trace and message.
TEST_P(Scenario, TraceMatchesTheExpectedOne) {
  // The time script answers in local time; one zone for every machine.
  setenv("TZ", "UTC", 1);
  // Makes the C library take up the TZ value just set; it has to happen before the replay asks for
  // any local time.
  tzset();
  // Every script passes through here, and the registration itself runs only for the first; it
  // comes before the replay so that the registry already knows the probe.
  scenarios::registerReplayProbe();
  fs::path dir(PLAYNEST_SCENARIOS);
  fs::path expectedFile = dir / (GetParam() + ".trace"), errorFile = dir / (GetParam() + ".error");
  fs::path data = harness::makeTempFolder("playnest-scenario");
  cli::ParsedReplayScript parsed = cli::parseReplayScript(readFile(dir / (GetParam() + ".json")));
  // Ends the test with the parser's message before the script is dereferenced below.
  ASSERT_TRUE(parsed.script) << parsed.error;
  std::ostringstream out;
  std::string error;

  // Only std::invalid_argument counts as a script's expected stop, and its text is kept for
  // comparison. Any other exception leaves the test body and is reported as a failure. Whatever
  // was written to the stream before the stop stays there and is still checked.
  try {
    cli::replay(*parsed.script, cli::ReplayOptions{{dir / "assets", PLAYNEST_TEST_ASSETS}, data, dir}, out);
  } catch (const std::invalid_argument& e) {
    error = e.what();
  }
  // Removed ahead of the checks, because an ASSERT or the skip below leaves the test at once and
  // would leave the folder behind.
  fs::remove_all(data);
  // Stands before the update branch, so a freshly recorded trace is held to these counts as well.
  expectMusts(GetParam(), out.str());

  // Only the exact value "1" records; an unset variable or any other text goes on to the
  // comparison.
  if (const char* u = std::getenv("PLAYNEST_UPDATE_TRACES"); u && std::string(u) == "1") {
    std::ofstream(expectedFile) << out.str();
    // Written only when the run stopped with a message.
    if (!error.empty()) std::ofstream(errorFile) << error << "\n";
    // Returns from the test, so a trace is not compared with the copy just made of it.
    GTEST_SKIP() << "trace written to " << expectedFile;
  }
  ASSERT_TRUE(fs::exists(expectedFile)) << "no expected trace " << expectedFile << " (run with PLAYNEST_UPDATE_TRACES=1 once)";
  auto want = lines(readFile(expectedFile)), got = lines(out.str());
  // Runs to the longer of the two, so a missing or extra line fails too: with 3 lines expected and
  // 5 traced, i = 3 sets "(nothing)" against the fourth traced line. The first difference ends the
  // test, as later lines would mostly repeat it.
  for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
    std::string w = i < want.size() ? want[i] : "(nothing)", g = i < got.size() ? got[i] : "(nothing)";
    ASSERT_EQ(w, g) << "line " << i + 1 << " of " << GetParam();
  }
  // Without an .error file the script has to run to its end, as the empty text then equals only an
  // empty message. With one, its first line must be the message, so a script that no longer stops
  // fails here.
  std::string wantError = fs::exists(errorFile) ? lines(readFile(errorFile)).at(0) : "";
  EXPECT_EQ(wantError, error) << GetParam();
}

// The folder is not searched: a script runs only when it is named here, and each name also needs
// its entry in musts().
INSTANTIATE_TEST_SUITE_P(Scripts, Scenario,
                         ::testing::Values("button_beep", "tiny_hub", "launch_intent", "stored_data", "push_front",
                                           "push_background", "push_without_scene", "ads_interstitial",
                                           "ads_rewarded", "ads_test_device", "review_success", "review_failure", "inspect_fields",
                                           "full_state", "sibling_index", "watch_events", "class_statics",
                                           "clock", "child_switch", "time_reply", "time_reply_malformed"));

}  // namespace
