/*
 * Tests the replay of scripted scenes at three levels: parsing a script's text, replaying parsed
 * JSON in-process, and running the command itself with arguments, exit code and captured output.
 * Command-level tests write a script with writeScript and run it through runReplay, while tests of
 * cli::replay hand it a string stream and can read the trace back as JSON with traceLines and
 * lineWhere. Tests that replay the bundled scenes fill the component registry first. The last test
 * covers cli::findObject, which resolves object paths such as A[1]/B.
 */
#include "cli/replay_command.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "cli/object_path.h"
#include "cli/replay_script.h"
#include "cli_fixture.h"
#include "harness/harness.h"

namespace fs = std::filesystem;

namespace {

// What one runReplay call left behind: the exit code and the text printed to each stream.
struct ReplayRun {
  int rc = 0;
  std::string out, err;
};

// Calls the command much as main would. The arguments are taken by value because argv needs
// mutable strings that live until the call returns. No program name is put in front, so an empty
// list gives an argc of 0.
ReplayRun runReplay(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  // googletest allows one capture per stream at a time, so both must be ended below before this
  // function can be called again.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  ReplayRun r;
  r.rc = cli::runReplay(static_cast<int>(argv.size()), argv.data());
  // Text still waiting in the std::cout buffer would be missing from the captured output.
  std::cout.flush();
  r.out = testing::internal::GetCapturedStdout();
  r.err = testing::internal::GetCapturedStderr();
  return r;
}

// Binary mode writes the text byte for byte on every platform. The stream is a temporary, so the
// file is closed and complete before the path is returned.
fs::path writeScript(const fs::path& folder, const std::string& name, const std::string& text) {
  fs::path p = folder / name;
  std::ofstream(p, std::ios::binary) << text;
  return p;
}

TEST(ReplayScript, MalformedStepsAreRefusedWithAMessage) {
  fs::path data = harness::makeTempFolder("playnest-scenario");
  std::ostringstream out;
  for (const char* bad : {R"({"steps": []})", R"({"scene": "ButtonBeep", "steps": [{"fly": 1}]})",
                          R"({"scene": "ButtonBeep", "steps": [{"advance": -1}]})",
                          R"({"scene": "ButtonBeep", "steps": [{"tap": "here"}]})",
                          R"({"scene": "NoSuchScene"})"}) {
    // All the texts are valid JSON, so parse succeeds and the exception comes from replay. The
    // last one has no steps, which leaves its scene name as the only fault.
    EXPECT_THROW(cli::replay(nlohmann::json::parse(bad), {PLAYNEST_TEST_ASSETS}, data, out), std::exception) << bad;
  }
  fs::remove_all(data);
}

// Each refusal is one line of ours that names what is wrong, never the JSON
// library's exception text, and never a silent conversion.
TEST(ReplayScript, OutOfRangeAndWronglyTypedValuesAreRefusedInOneLine) {
  // error is the start of the expected message, not necessarily all of it.
  struct Case {
    std::string script;
    std::string error;
  };
  // The first script never closes its brackets, so the depth limit has to be noticed before the
  // text is found to be incomplete. Numbers are refused, not converted: 1e30 is whole but lies
  // beyond 18446744073709551615, the largest 64-bit value. Steps are counted from 1, so a bad tap
  // after a good advance is reported as step 2. The clock row has the right shape but names 30
  // February, a day that does not exist.
  const Case cases[] = {
      {std::string(100000, '['), "nested deeper than 48"},
      {R"({"scene": "ButtonBeep", "steps": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})",
       "nested deeper than 48"},
      {R"({"scene": "ButtonBeep", "seed": 1e30})", "seed is a whole number from 0 to 18446744073709551615"},
      {R"({"scene": "ButtonBeep", "seed": -1})", "seed is a whole number from 0 to 18446744073709551615"},
      {R"({"scene": "ButtonBeep", "screen": [1e10, 1e10]})", "screen is [width, height], whole numbers from 16 to 8192"},
      {R"({"scene": "ButtonBeep", "screen": [0, 0]})", "screen is [width, height], whole numbers from 16 to 8192"},
      {R"({"scene": "ButtonBeep", "screen": [-1, -1]})", "screen is [width, height], whole numbers from 16 to 8192"},
      {R"({"scene": "ButtonBeep", "screen": [99999999999, 720]})", "screen is [width, height], whole numbers from 16 to 8192"},
      {R"({"scene": "ButtonBeep", "fps": 1e30})", "fps is a whole number from 1 to 1000"},
      {R"({"scene": 3})", "a script needs \"scene\": NAME"},
      {R"({"scene": "ButtonBeep", "steps": {"advance": 1}})", "\"steps\" must be a list, not object"},
      {R"({"scene": "ButtonBeep", "steps": [{"advance": "soon"}]})", "step 1 (advance): advance takes seconds from 0 to 3600"},
      {R"({"scene": "ButtonBeep", "steps": [{"advance": 1}, {"tap": [1e300, 0]}]})",
       "step 2 (tap): tap is [x, y] (screen pixels)"},
      {R"({"scene": "ButtonBeep", "steps": [{"drag": {"from": [0, 0], "to": [1, 1], "steps": 1e30}}]})",
       "step 1 (drag): drag steps run from 1 to 10000"},
      {R"({"scene": "ButtonBeep", "steps": [{"call": {"object": 5, "component": "Button", "op": "x"}}]})",
       "step 1 (call): call.object takes a non-empty string, not number"},
      {R"({"scene": "ButtonBeep", "steps": [{"call": {"object": "A", "component": "B", "op": "c", "args": [1e300]}}]})",
       "step 1 (call): call.args: numbers run from -1e9 to 1e9"},
      {R"({"scene": "ButtonBeep", "steps": [{"state": 7}]})", "step 1 (state): state takes a path or {\"object\": path, \"full\": true}, not number"},
      {R"({"scene": "ButtonBeep", "steps": [{"ads": "explode"}]})", "step 1 (ads): ads is one of \"load\""},
      {R"({"scene": "ButtonBeep", "steps": [{"clock": "2027-02-30T00:00:00Z"}]})",
       "step 1 (clock): clock takes a moment \"YYYY-MM-DDTHH:MM:SSZ\" (UTC)"},
      {R"({"scene": "ButtonBeep", "watch": ["smells"]})", "each watch entry is one of \"audio\""},
      {R"({"scene": "ButtonBeep", "steps": [{"timeReply": 20270105}]})",
       "step 1 (timeReply): timeReply takes the reply's text, or null for the clock's"},
      {R"({"scene": "ButtonBeep", "sceen": "x"})", "unknown script member 'sceen'"},
      {R"({"scene": "ButtonBeep", "intent": {"sceneToOpen": 1}})", "intent: \"sceneToOpen\" takes a string, not number"},
      {"{\"scene\": ", "not valid JSON"},
      // Names from the script are shown escaped, so a refusal stays one line.
      {R"({"scene": "ButtonBeep", "steps": [{"adv\nce": 0.5}]})", "step 1: unknown step 'adv\\nce'"},
      {R"({"scene": "ButtonBeep", "sce\u0000ne": 1})", "unknown script member 'sce\\x00ne'"},
  };
  for (const Case& c : cases) {
    cli::ParsedReplayScript p = cli::parseReplayScript(c.script);

    // Only the first 120 characters are shown on failure, since one of the scripts is 100,000
    // characters long.
    EXPECT_FALSE(p.script) << c.script.substr(0, 120);
    // rfind with position 0 can match only at the very start, which makes it a starts-with test;
    // find would accept the text anywhere in the message.
    EXPECT_EQ(p.error.rfind(c.error, 0), 0u) << "script " << c.script.substr(0, 120) << "\nwanted: " << c.error
                                             << "\ngot:    " << p.error;
    EXPECT_EQ(p.error.find("json.exception"), std::string::npos) << p.error;
    EXPECT_EQ(p.error.find('\n'), std::string::npos) << p.error;
  }
}

TEST(ReplayScript, EveryMemberAndStepOfTheFormatIsAccepted) {
  std::ifstream in(fs::path(PLAYNEST_FUZZ_SEEDS) / "everything.json");
  std::stringstream ss;
  ss << in.rdbuf();

  cli::ParsedReplayScript p = cli::parseReplayScript(ss.str());

  // This has to be an ASSERT: the lines below dereference script, which is empty when parsing
  // failed.
  ASSERT_TRUE(p.script) << p.error;
  EXPECT_EQ(p.script->seed, 7u);
  EXPECT_EQ(p.script->screen, (std::pair{800, 600}));
  EXPECT_EQ(p.script->intent.at("sceneToOpen"), "ButtonBeep");
  EXPECT_FALSE(p.script->developmentEnvironment);
  // Both counts follow the seed file, so a watch entry or step added there changes the numbers
  // here.
  EXPECT_EQ(p.script->watch.size(), 3u);
  EXPECT_EQ(p.script->steps.size(), 25u);
}

TEST(ReplayScript, MomentsAreReadAsUtc) {
  EXPECT_EQ(cli::parseUtcMoment("1970-01-01T00:00:00Z"), 0);
  // 5 January 2027 is day 20823 after 1 January 1970: 20823 * 86400 + 8 * 3600 = 1799136000. A
  // result shifted by whole hours would mean that local time had crept in.
  EXPECT_EQ(cli::parseUtcMoment("2027-01-05T08:00:00Z"), 1799136000);
  EXPECT_EQ(cli::parseUtcMoment("2028-02-29T23:59:59Z"), 1835481599);
  // One kind of fault each: 29 February in a common year, a space in place of the T, hour 24,
  // fields without leading zeros, and no text at all.
  for (const char* bad : {"2027-02-29T00:00:00Z", "2027-01-05 08:00:00Z", "2027-01-05T24:00:00Z", "2027-1-5T8:00:00Z", ""})
    EXPECT_FALSE(cli::parseUtcMoment(bad)) << bad;
}

// A step that names what the scene does not have stops the replay with a
// message naming it, after the lines traced before it.
TEST(ReplayCommand, WrongObjectsComponentsFieldsAndOperationsStopWithTheirNames) {
  // step is the JSON of the one step that must fail, and error is how the message must begin.
  struct Case {
    const char* step;
    const char* error;
  };
  // The rows break one part at a time: the path, the component, the field or operation, the
  // arguments, the static's name, or the state the step needs. In Canvas/Button[1] the index is at
  // fault, because the single Button there has index 0. Where the message lists what the object
  // does have, that list depends on the ButtonBeep scene.
  const Case cases[] = {
      {R"({"inspect": {"object": "Canvas/Buton", "component": "Button", "field": "interactable"}})",
       "step 2 (inspect): object 'Canvas/Buton': no object named 'Buton' under 'Canvas'"},
      {R"({"inspect": {"object": "Canvas/Button", "component": "Slider", "field": "value"}})",
       "step 2 (inspect): no Slider on object 'Canvas/Button' (it has: RectTransform, Image, Button)"},
      {R"({"inspect": {"object": "Canvas/Button", "component": "Button", "field": "colour"}})",
       "step 2 (inspect): Button has no field 'colour'"},
      {R"({"call": {"object": "Nowhere", "component": "Button", "op": "x"}})",
       "step 2 (call): object 'Nowhere': no object named 'Nowhere' in the scene"},
      {R"({"call": {"object": "Canvas/Button[1]", "component": "Button", "op": "x"}})",
       "step 2 (call): object 'Canvas/Button[1]': only 1 object named 'Button' under 'Canvas' (indices from 0)"},
      {R"({"call": {"object": "Speaker", "component": "ManuManager", "op": "GotoYoutube"}})",
       "step 2 (call): no ManuManager on object 'Speaker' (it has: AudioSource)"},
      {R"({"call": {"object": "Speaker", "component": "AudioSource", "op": "explode"}})",
       "step 2 (call): AudioSource has no operation 'explode' (on object 'Speaker')"},
      {R"({"call": {"object": "Speaker", "component": "AudioSource", "op": "play", "args": [1, 2]}})",
       "step 2 (call): AudioSource.play takes (), not the 2 argument(s) given"},
      {R"({"call": {"object": "Speaker", "component": "AudioSource", "op": "play", "arg": {"object": "Ghost"}}})",
       "step 2 (call): argument object 'Ghost': no object named 'Ghost' in the scene"},
      {R"({"static": "CarFindGame.isCarFind"})", "step 2 (static): no static 'CarFindGame.isCarFind' (known: "},
      {R"({"ads": "close"})", "step 2 (ads): no full-screen ad is on screen to close"},
  };
  fs::path data = harness::makeTempFolder("playnest-replay-errors");
  for (const Case& c : cases) {
    // A good step goes in front, so the failing one is reported as step 2 and the replay is
    // already under way when it stops.
    std::string script = std::string(R"({"scene": "ButtonBeep", "steps": [{"advance": 0.1}, )") + c.step + "]}";
    std::ostringstream out;
    std::string error;

    try {
      cli::replay(nlohmann::json::parse(script), {PLAYNEST_TEST_ASSETS}, data, out);
    } catch (const std::invalid_argument& e) {
      // If nothing is thrown, error stays empty and the prefix check below fails. Any other
      // exception type leaves the loop and fails the test.
      error = e.what();
    }

    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.step << "\nwanted: " << c.error << "\ngot:    " << error;
    // The stream belongs to the test, so what was written before the exception can still be read.
    EXPECT_NE(out.str().find(R"("name":"ButtonBeep")"), std::string::npos) << "the trace before the step stays";
  }
  fs::remove_all(data);
}

// Turns a trace into one JSON value per line. A line that is not valid JSON makes parse throw,
// which fails the calling test.
std::vector<nlohmann::json> traceLines(const std::string& out) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
  return lines;
}

// The first line of `type` whose `key` is `value`; null when none.
nlohmann::json lineWhere(const std::vector<nlohmann::json>& lines, const char* type, const char* key,
                         const nlohmann::json& value) {
  // The lines are const, and reading a missing key with [] is not allowed on const JSON, so
  // contains has to come before it. A line without a type counts as having an empty one.
  for (const auto& l : lines)
    if (l.value("type", "") == type && l.contains(key) && l[key] == value) return l;
  return nullptr;
}

// The cartoon room on the bundled assets: the first cartoon's length comes
// from its file, it ends, the room asked for landscape, and the time
// component's own state is there to read.
TEST(ReplayCommand, TheCartoonRoomReplaysWithItsClipsLengthsAndTheScreenItAskedFor) {
  // Nothing here goes through bundledConfig, which would fill the registry, so it is done by hand
  // before the scene is loaded.
  clitest::prepareRegistry();
  fs::path data = harness::makeTempFolder("playnest-replay-cartoons");
  // The second state is read 1 + 20 = 21 seconds in, just past the end of the twenty-second clip,
  // while the length label is read after the first second.
  const auto script = nlohmann::json::parse(R"({"scene": "CartoonHome", "steps": [
    {"advance": 1},
    {"state": "Canvas/Times/Length"},
    {"static": "Display.orientation"},
    {"advance": 20},
    {"state": {"object": "Cartoon0", "full": true}}
  ]})");
  std::ostringstream out;

  cli::replay(script, clitest::bundledAssets(), data, out);

  const auto lines = traceLines(out.str());
  const auto length = lineWhere(lines, "state", "object", "Canvas/Times/Length");
  ASSERT_FALSE(length.is_null()) << out.str();
  EXPECT_NE(length.value("text", "").find("/ 00:20"), std::string::npos)
      << "the counting song is twenty seconds long: " << length;
  // No null check is needed: if the line were missing, value() would throw on the null and fail
  // the test.
  EXPECT_EQ(lineWhere(lines, "static", "name", "Display.orientation").value("value", ""), "landscape left");
  const auto after = lineWhere(lines, "state", "object", "Cartoon0");
  ASSERT_FALSE(after.is_null());
  // The default of true makes a missing flag count as still playing, so the check cannot pass by
  // accident.
  EXPECT_FALSE(after["video"].value("playing", true)) << "twenty-one seconds on, the first cartoon has ended: " << after;
  fs::remove_all(data);
}

// State the components keep for themselves, read by a script in the
// shipped scenes a second after they open.
TEST(ReplayCommand, InspectReadsTheStateAComponentKeepsForItself) {
  // One field to inspect in one scene, with a function that judges the value found.
  struct Case {
    const char* scene;
    const char* object;
    const char* component;
    const char* state;
    // The return type has to be void because ASSERT macros return from the function they stand in.
    // A failed one ends this check alone, and the loop goes on to the next row.
    std::function<void(const nlohmann::json&)> check;
  };
  const Case cases[] = {
      {"Gallery", "Time", "TimeManager", "_url", [](const nlohmann::json& v) { EXPECT_EQ(v, "/1Game/time.php"); }},
      {"Gallery", "Time", "TimeManager", "_currentDate",
       [](const nlohmann::json& v) { EXPECT_EQ(v.get<std::string>().size(), 10u) << "YYYY-MM-DD: " << v; }},
      {"SolarSystemHome", "Solar", "SolarManager", "timer",
       [](const nlohmann::json& v) { EXPECT_TRUE(v.is_number()) << v; }},
      {"PaintingHome", "Scratch Cards/Card 1/Cover", "DeleteSprite", "Drawing",
       [](const nlohmann::json& v) { EXPECT_EQ(v, false) << "nobody is scratching"; }},
      {"MenuScene", "Canvas/PlayZone/Ring", "UIOutline", "triangles",
       [](const nlohmann::json& v) {
         ASSERT_TRUE(v.is_array());
         EXPECT_GT(v.size(), 0u);
         EXPECT_EQ(v.size() % 3, 0u) << "three vertex indices a triangle";
       }},
      {"MenuScene", "Canvas/PlayZone/Ring", "UIOutline", "_verts",
       [](const nlohmann::json& v) {
         ASSERT_TRUE(v.is_array());
         // The element read below exists only if the list is not empty, so this must stop the
         // check and not merely report.
         ASSERT_GT(v.size(), 0u);
         EXPECT_EQ(v[0].size(), 4u) << "x, y, u, v";
       }},
      {"SolarSystemHome", "Main Camera", "SelectiveGlow", "shaderCamera",
       [](const nlohmann::json& v) {
         // Both defaults are the opposite of what is expected, so a missing member fails instead
         // of passing unnoticed.
         EXPECT_EQ(v.value("hidden", false), true) << v;
         EXPECT_EQ(v.value("enabled", true), false) << "it renders only when the glow asks: " << v;
       }},
      {"SolarSystemHome", "Main Camera", "SelectiveGlow", "renderTargets",
       [](const nlohmann::json& v) {
         // The script sets no screen, so the glow target has the replay's default size of 1280 by
         // 720. The blur target divides each side by 8: 1280 / 8 = 160 and 720 / 8 = 90.
         EXPECT_EQ(v["glow"]["size"], nlohmann::json::array({1280, 720})) << "the whole screen: " << v;
         EXPECT_EQ(v["blur"]["size"], nlohmann::json::array({160, 90})) << "an eighth each way, as the scene says: " << v;
       }},
      {"SolarSystemHome", "Main Camera", "SelectiveGlow", "materialInputs",
       [](const nlohmann::json& v) { EXPECT_EQ(v["composite"].value("_Outter", 0.0), 4.0) << v; }},
  };
  clitest::prepareRegistry();
  for (const Case& c : cases) {
    // All rows share the assertions below, so a failure has to say which component and field it
    // belongs to.
    SCOPED_TRACE(std::string(c.component) + "." + c.state);
    fs::path data = harness::makeTempFolder("playnest-replay-state");
    // The doubled braces matter: nlohmann::json turns a list of pairs that begin with a string
    // into an object. {{"advance", 1}} is therefore an object with one member, and steps becomes
    // an array of two such objects. With single braces steps itself would become an object.
    nlohmann::json script{{"scene", c.scene},
                          {"steps", {{{"advance", 1}},
                                     {{"inspect", {{"object", c.object}, {"component", c.component}, {"field", c.state}}}}}}};
    std::ostringstream out;

    cli::replay(script, clitest::bundledAssets(), data, out);

    const auto line = lineWhere(traceLines(out.str()), "inspect", "field", c.state);
    // Without this stop the check would be given the value of a line that was never traced.
    ASSERT_FALSE(line.is_null()) << out.str();
    c.check(line["value"]);
    fs::remove_all(data);
  }
}

TEST(ReplayCommand, AMissingScriptOrAnUnknownFlagSaysSo) {
  fs::path folder = harness::makeTempFolder("playnest-replay-cli");
  fs::path script = writeScript(folder, "ok.json", R"({"scene": "ButtonBeep"})");
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Each row is refused before any scene is replayed. The script itself is good, so in the rows
  // that use it the fault lies in the other arguments.
  const Case cases[] = {
      {{(folder / "missing.json").string()}, "replay: cannot open " + (folder / "missing.json").string() + " (no such file)"},
      {{folder.string()}, "replay: cannot open " + folder.string() + " (not a file)"},
      {{script.string(), "--asets", "x"}, "replay: unknown flag '--asets'"},
      {{script.string(), "--data-dir"}, "replay: --data-dir needs a folder"},
      {{}, "replay: no script given"},
      {{script.string(), script.string()}, "replay: one script at a time"},
  };
  for (const Case& c : cases) {
    ReplayRun r = runReplay(c.args);

    EXPECT_EQ(r.rc, 2) << c.error;
    EXPECT_EQ(r.err.rfind(c.error, 0), 0u) << "wanted: " << c.error << "\ngot:    " << r.err;
    // An unopened file reads as empty text, and parsing that would blame the script's contents
    // when the path is at fault.
    EXPECT_EQ(r.err.find("not valid JSON"), std::string::npos) << r.err;
  }
  fs::remove_all(folder);
}

// 100,000 nested arrays once overflowed the stack while the steps were copied.
TEST(ReplayCommand, ADeeplyNestedScriptIsRefusedNotACrash) {
  fs::path folder = harness::makeTempFolder("playnest-replay-deep");
  // The brackets are balanced, so depth is the only thing wrong with this script, unlike the
  // unclosed one in the parser test.
  fs::path script = writeScript(folder, "deep.json",
                                R"({"scene": "ButtonBeep", "steps": )" + std::string(100000, '[') +
                                    std::string(100000, ']') + "}");

  ReplayRun r = runReplay({script.string(), "--assets", PLAYNEST_TEST_ASSETS});

  EXPECT_EQ(r.rc, 2);
  // The whole of the error output is compared, so the refusal must be this single line and nothing
  // else.
  EXPECT_EQ(r.err, "replay: " + script.string() + ": nested deeper than 48\n");
  fs::remove_all(folder);
}

// The bundled folders stay underneath: the beep still comes from tests/assets.
TEST(ReplayCommand, AnAddedAssetFolderWinsPerFileAndTheLaterAddedWins) {
  fs::path folder = harness::makeTempFolder("playnest-replay-add");
  // The tap is at the middle of a 1280 by 720 screen and has to hit the button, since every check
  // below looks for the beep it plays.
  fs::path script = writeScript(folder, "beep.json", R"({"scene": "ButtonBeep", "steps": [{"tap": [640, 360]}]})");
  fs::path low = fs::path(PLAYNEST_CLI_FIXTURES) / "override_low", high = fs::path(PLAYNEST_CLI_FIXTURES) / "override_high";
  struct Case {
    std::vector<std::string> added;
    const char* volume;
  };
  // The volume shows whose settings won: 0.8 from the base folder, 0.3 from override_low, 0.5 from
  // override_high. The last two rows add the same folders in opposite order and get 0.5 and 0.3,
  // so the position on the command line decides.
  const Case cases[] = {
      {{}, R"("volume":0.8)"},
      {{low.string()}, R"("volume":0.3)"},
      {{low.string(), high.string()}, R"("volume":0.5)"},
      {{high.string(), low.string()}, R"("volume":0.3)"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{script.string(), "--assets", PLAYNEST_TEST_ASSETS};
    // Each folder needs a flag of its own, so two folders add four arguments, in the order given.
    for (auto& a : c.added) args.insert(args.end(), {"--assets-add", a});

    ReplayRun r = runReplay(args);

    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.out.find(R"("clip":"beep")"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(c.volume), std::string::npos) << c.volume << "\n" << r.out;
  }
  fs::remove_all(folder);
}

// --data-dir keeps the folder: a second run counts on from the first.
TEST(ReplayCommand, TheDataFolderIsKeptBetweenRuns) {
  fs::path folder = harness::makeTempFolder("playnest-replay-keep");
  fs::path script = writeScript(folder, "hub.json",
                                R"({"scene": "TinyHub", "steps": [{"call": {"object": "Hub", "component": "ManuManager", "op": "GotoYoutube"}}]})");
  // This folder does not exist yet, so the first run has to create it.
  fs::path data = folder / "data";
  std::vector<std::string> args{script.string(), "--assets", PLAYNEST_TEST_ASSETS, "--data-dir", data.string()};

  ReplayRun first = runReplay(args);
  // Exactly the same arguments are used again, so a different count can come only from what the
  // first run left in the data folder.
  ReplayRun second = runReplay(args);

  EXPECT_EQ(first.rc, 0) << first.err;
  // Matching the raw text relies on nlohmann::json printing members in alphabetical order without
  // spaces: key, t, type, value.
  EXPECT_NE(first.out.find(R"("key":"youtube","t":0.0,"type":"pref","value":1)"), std::string::npos) << first.out;
  EXPECT_NE(second.out.find(R"("key":"youtube","t":0.0,"type":"pref","value":2)"), std::string::npos) << second.out;
  fs::remove_all(folder);
}

}  // namespace

namespace {

// Paths as scripts write them: plain names try every object of the name,
// an index picks one of several, and a miss says which part failed.
TEST(ObjectPath, NamesAndIndicesFindTheObjectOrSayWhichPartFailed) {
  harness::Harness h;
  engine::Runtime& rt = h.runtime();
  // There are two roots named A. Only the second has a B and only the first has Tiles, so the
  // paths below can tell the two apart.
  engine::SceneObject& first = rt.createObject("A");
  engine::SceneObject& second = rt.createObject("A");
  engine::SceneObject& b = rt.createObject("B", &second);
  // This Tile takes index 0, which makes the next one Tile[1].
  rt.createObject("Tile", &first);
  engine::SceneObject& tile1 = rt.createObject("Tile", &first);
  struct Case {
    const char* path;
    engine::SceneObject* object;
    const char* problem;
  };
  // A/B succeeds although the first A has no B, because a plain name tries every A; A[0]/B pins
  // the search to the first one and fails. A lone B is found below the root. With two objects of a
  // name the valid indices are 0 and 1, so [2] is the first one refused. A//B has an empty part
  // between its slashes.
  const Case cases[] = {
      {"A/B", &b, ""},
      {"A[1]/B", &b, ""},
      {"A[0]/Tile[1]", &tile1, ""},
      {"B", &b, ""},
      {"A[0]/B", nullptr, "no object named 'B' under 'A'"},
      {"A[2]", nullptr, "only 2 objects named 'A' at the root of the scene (indices from 0)"},
      {"A/Tile[2]", nullptr, "only 2 objects named 'Tile' under 'A' (indices from 0)"},
      {"A/Tile[x]", nullptr, "'Tile[x]' is not a name or Name[index]"},
      {"A//B", nullptr, "'' is not a name or Name[index]"},
      {"C", nullptr, "no object named 'C' in the scene"},
  };
  for (const Case& c : cases) {
    cli::FoundObject f = cli::findObject(rt, c.path);

    // Object and problem are checked together: a hit comes with an empty problem, a miss with a
    // null object and the reason.
    EXPECT_EQ(f.object, c.object) << c.path;
    EXPECT_EQ(f.problem, c.problem) << c.path;
  }
}

}  // namespace
