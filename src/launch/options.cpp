/*
 * Turns the command line into program options and later lays those flags over the stored grown-up
 * settings. Platform settings are filled first, from defaults, then the environment, then the
 * arguments, and what applyArguments hands back is read here flag by flag. The first problem is
 * put into the error text and ends the reading, so callers must look at that before using the
 * options. withFlags() is a separate step for once the stored values are known.
 */
#include "launch/options.h"

#include <charconv>
#include <cstdlib>
#include <stdexcept>

#include "engine/scene/scene_catalogue.h"

namespace launch {

namespace {

// The number must take up the whole text: "12x", "" and " 5" are refused, as is an out-of-range
// value. For an unsigned type "-1" is refused too, not wrapped round.
template <class T>
std::optional<T> parseNumber(const std::string& text) {
  T v{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

}  // namespace

// Splits at the first 'x', so "1280x720x2" leaves "720x2" as the height and fails.
std::optional<std::pair<int, int>> parseSize(const std::string& text) {
  auto x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  auto w = parseNumber<int>(text.substr(0, x)), h = parseNumber<int>(text.substr(x + 1));
  if (!w || !h || *w < 16 || *h < 16 || *w > 8192 || *h > 8192) return std::nullopt;
  return std::pair{*w, *h};
}

ParsedOptions parseProgramOptions(const std::vector<std::string>& args, const platform::EnvLookup& env) {
  ParsedOptions out;
  ProgramOptions& o = out.options;
  o.settings = platform::Settings::defaults(env);
  o.settings.applyEnvironment(env);
  // Runs after applyEnvironment, so an argument can override a variable.
  std::vector<std::string> rest = o.settings.applyArguments(args);

  for (std::size_t i = 0; i < rest.size() && out.error.empty(); ++i) {
    const std::string& a = rest[i];
    auto eq = a.find('=');
    const std::string name = a.substr(0, eq);
    // Accepts both "--seed=5" and "--seed 5". The second form moves `i` on, so the value is not
    // read again as a flag; it takes the next argument even when that starts with dashes.
    // "--seed=" gives an empty value, which the flag's own check then judges. Call it at most once
    // per flag.
    auto value = [&]() -> std::optional<std::string> {
      if (eq != std::string::npos) return a.substr(eq + 1);
      if (i + 1 < rest.size()) return rest[++i];
      out.error = name + " needs a value";
      return std::nullopt;
    };
    // Switches without a value are compared with the whole argument, so "--mute=1" ends up as
    // unknown.
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--mute") {
      o.mute = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--kiosk") {
      o.kiosk = true;
    } else if (a == "--calm") {
      o.calm = true;
    } else if (a == "--colour-help") {
      o.colourHelp = true;
    } else if (a == "--exit-after-first-frame") {
      o.exitAfterFirstFrame = true;
    } else if (name == "--play-minutes") {
      if (auto v = value()) {
        try {
          std::size_t used = 0;
          int m = std::stoi(*v, &used);
          // stoi stops at the first character it cannot use, so "12abc" gives 12 with `used` 2 and
          // is refused here. Text without digits and numbers too large for an int make stoi itself
          // throw; both ways end in the one message below.
          if (used != v->size() || m < 0 || m > 240) throw std::invalid_argument("range");
          o.playMinutes = m;
        } catch (const std::exception&) {
          out.error = "--play-minutes takes a whole number of minutes from 0 (no limit) to 240, not \"" + *v + "\"";
        }
      }
    } else if (name == "--scene") {
      if (auto v = value()) {
        if (!engine::SceneCatalogue::validName(*v))
          out.error = "--scene takes a scene name (letters, digits, _), not \"" + *v + "\"";
        else
          o.scene = *v;
      }
    } else if (name == "--seed") {
      if (auto v = value()) {
        // Parsed as unsigned 64-bit, so the full range named in the message is available.
        if (auto n = parseNumber<std::uint64_t>(*v))
          o.seed = *n;
        else
          out.error = "--seed takes a whole number from 0 to 18446744073709551615, not \"" + *v + "\"";
      }
    } else if (name == "--frame-seconds") {
      if (auto v = value()) {
        char* end = nullptr;
        const float s = std::strtof(v->c_str(), &end);
        // The end check refuses trailing text such as "0.02s". "nan" does parse, but fails the
        // range comparisons.
        if (!v->empty() && end == v->c_str() + v->size() && s >= 0.001f && s <= 0.334f)
          o.frameSeconds = s;
        else
          out.error = "--frame-seconds takes seconds from 0.001 to 0.334, e.g. 0.0166667, not \"" + *v + "\"";
      }
    } else if (name == "--size") {
      if (auto v = value()) {
        // Width and height are set together or not at all; a bad size leaves the defaults in
        // place.
        if (auto s = parseSize(*v))
          std::tie(o.width, o.height) = *s;
        else
          out.error = "--size takes WIDTHxHEIGHT (16 to 8192 each), e.g. 1280x720, not \"" + *v + "\"";
      }
    } else {
      out.error = "unknown argument \"" + a + "\"";
    }
  }
  return out;
}

// The pieces join into one string literal, so the pointer stays valid for the whole run. Nothing
// ties this text to the parser: a new flag, default or limit has to be written here by hand as
// well.
const char* usageText() {
  return "usage: playnest [flags]                 open the window on the hub\n"
         "       playnest check [SCENE_FILE]...   check every scene file\n"
         "       playnest replay SCRIPT.json      run a scene headless under a script\n"
         "       playnest progress [--child N] [--to FOLDER]  save a child's progress as CSV and PNG\n"
         "       playnest screenshot --scene NAME --at SECONDS --out FILE.png [--size WxH]\n"
         "\n"
         "flags:\n"
         "  --scene NAME        start in this scene (default MenuScene)\n"
         "  --data-dir DIR      preferences, analytics and saves (default $XDG_DATA_HOME/playnest)\n"
         "  --offline           behave as if the network were unreachable\n"
         "  --content-host HOST daily content from HOST (https unless written with http://);\n"
         "                      without it the sample folder assets/content answers\n"
         "  --cartoon-host HOST the cartoon room's network cartoons from HOST; without it\n"
         "                      the room offers its three packaged cartoons only\n"
         "  --intent KEY=VALUE  a launch extra, e.g. --intent sceneToOpen=PlayZoneScene\n"
         "  --fullscreen        start full screen (F11 toggles)\n"
         "  --mute              no sound\n"
         "  --verbose           every log line on the terminal too (it always goes to\n"
         "                      playnest.log in the data folder)\n"
         "  --simulated-services  the simulated ad network and store dialog (demonstrations)\n"
         "  --kiosk             full screen, quitting only through the grown-ups' gate,\n"
         "                      outside links off\n"
         "  --play-minutes N    play-time limit for this run (0: none); the grown-ups'\n"
         "                      settings keep their own in settings.json\n"
         "  --calm              calm mode for this run: no shakes or decorative motion,\n"
         "                      softer music and effects\n"
         "  --colour-help       a small pattern on each colour of the colour games\n"
         "  --seed N            seed of the random numbers\n"
         "  --frame-seconds S   every frame is S seconds of game time (tests, recordings)\n"
         "  --size WxH          window size (default 1280x720)\n"
         "  --exit-after-first-frame  end once the first frame is shown (start-up timing)\n"
         "  --help              this text\n";
}

// The on/off flags can switch a setting on for this run but not off, because they are or-ed with
// the stored value. The time limit replaces the stored one instead: with 30 stored,
// "--play-minutes 0" gives 0, no limit, while leaving the flag out keeps 30. That is why
// playMinutes is optional and 0 does not stand for "not given".
screens::GrownUpValues withFlags(screens::GrownUpValues v, const ProgramOptions& o) {
  v.mute = v.mute || o.mute;
  v.fullScreen = v.fullScreen || o.fullscreen || o.kiosk;
  if (o.playMinutes) v.playMinutes = *o.playMinutes;
  v.calm = v.calm || o.calm;
  v.colourHelp = v.colourHelp || o.colourHelp;
  return v;
}

}  // namespace launch
