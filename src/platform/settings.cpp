/*
 * Builds the program's settings in layers: defaults, then environment variables, then flags. Each
 * step simply overwrites the fields it finds a value for, so the caller has to run them in that
 * order for flags to win. The environment and flag steps walk the same two tables, which tie a
 * flag and a variable to a member of Settings. The functions at the end join a configured host and
 * a path into a full address.
 */
#include "platform/settings.h"

#include <array>
#include <cctype>

#include "engine/core/log.h"

namespace platform {
namespace {

// The maker's addresses. They are placeholders under a reserved domain until
// the maker's real pages are configured through flags or the environment.
// No content host by default: the daily content then comes from the sample
// folder shipped with the assets (platform/content.h).
constexpr const char* kContentServerHost = "";
constexpr const char* kSocialPage = "https://playnest.example/social";
constexpr const char* kVideoChannel = "https://playnest.example/videos";
constexpr const char* kContact = "mailto:hello@playnest.example";
constexpr const char* kStorePage = "https://playnest.example/apps";
constexpr const char* kBannerUnit = "playnest/banner/main";
constexpr const char* kInterstitialUnit = "playnest/interstitial/main";
constexpr const char* kRewardedUnit = "playnest/rewarded/main";
constexpr const char* kLinkOpener = "xdg-open";

// The member pointer lets one loop fill any text field, so a new text option needs a field in
// Settings and a row in the table below.
struct TextOption {
  const char* flag;
  const char* variable;
  std::string Settings::*member;
};

constexpr std::array kTextOptions{
    TextOption{"--content-host", "PLAYNEST_CONTENT_HOST", &Settings::contentServerHost},
    TextOption{"--cartoon-host", "PLAYNEST_CARTOON_HOST", &Settings::cartoonHost},
    TextOption{"--social-page", "PLAYNEST_SOCIAL_PAGE", &Settings::socialPageAddress},
    TextOption{"--video-channel", "PLAYNEST_VIDEO_CHANNEL", &Settings::videoChannelAddress},
    TextOption{"--contact-address", "PLAYNEST_CONTACT_ADDRESS", &Settings::contactAddress},
    TextOption{"--store-page", "PLAYNEST_STORE_PAGE", &Settings::storePageAddress},
    TextOption{"--banner-unit", "PLAYNEST_BANNER_UNIT", &Settings::bannerUnitId},
    TextOption{"--interstitial-unit", "PLAYNEST_INTERSTITIAL_UNIT", &Settings::interstitialUnitId},
    TextOption{"--rewarded-unit", "PLAYNEST_REWARDED_UNIT", &Settings::rewardedUnitId},
    TextOption{"--test-device", "PLAYNEST_TEST_DEVICE", &Settings::testDeviceId},
    TextOption{"--link-opener", "PLAYNEST_LINK_OPENER", &Settings::linkOpener},
};

struct SwitchOption {
  const char* flag;
  const char* variable;
  bool Settings::*member;
};

constexpr std::array kSwitchOptions{
    SwitchOption{"--offline", "PLAYNEST_OFFLINE", &Settings::offline},
    SwitchOption{"--development", "PLAYNEST_DEVELOPMENT", &Settings::developmentEnvironment},
    SwitchOption{"--simulated-services", "PLAYNEST_SIMULATED_SERVICES", &Settings::simulatedServices},
};

constexpr const char* kDataDirFlag = "--data-dir";
constexpr const char* kDataDirVariable = "PLAYNEST_DATA_DIR";
constexpr const char* kIntentFlag = "--intent";

// The match is exact and case-sensitive: "TRUE", "0" and an empty text all count as false.
bool truthy(std::string_view v) { return v == "1" || v == "true" || v == "yes" || v == "on"; }

void addIntent(Settings& s, const std::string& pair) {
  // Splits at the first '=', so "a=b=c" stores "b=c" under "a". An empty value is accepted, an
  // empty key is not, and a repeated key keeps the last value.
  auto eq = pair.find('=');
  if (eq == std::string::npos || eq == 0) {
    engine::log("Ignored --intent \"" + pair + "\": expected KEY=VALUE, e.g. --intent sceneToOpen=PlayZoneScene");
    return;
  }
  s.intentExtras[pair.substr(0, eq)] = pair.substr(eq + 1);
}

}  // namespace

std::filesystem::path defaultDataFolder(const EnvLookup& lookup) {
  // XDG: a relative XDG_DATA_HOME is invalid and must be ignored.
  if (const char* xdg = lookup("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "playnest";
  }
  if (const char* home = lookup("HOME"); home && home[0] == '/') {
    return std::filesystem::path(home) / ".local" / "share" / "playnest";
  }
  // The last resort depends on the directory the program was started from.
  return std::filesystem::current_path() / "playnest-data";
}

Settings Settings::defaults(const EnvLookup& lookup) {
  Settings s;
  s.contentServerHost = kContentServerHost;
  s.socialPageAddress = kSocialPage;
  s.videoChannelAddress = kVideoChannel;
  s.contactAddress = kContact;
  s.storePageAddress = kStorePage;
  s.bannerUnitId = kBannerUnit;
  s.interstitialUnitId = kInterstitialUnit;
  s.rewardedUnitId = kRewardedUnit;
  s.linkOpener = kLinkOpener;
  s.dataFolder = defaultDataFolder(lookup);
  return s;
}

void Settings::applyEnvironment(const EnvLookup& lookup) {
  for (const auto& o : kTextOptions) {
    // A variable that is set but empty still counts here and clears the field.
    if (const char* v = lookup(o.variable)) this->*o.member = v;
  }
  for (const auto& o : kSwitchOptions) {
    // A variable that is set can also switch an option off, while an unset one leaves it as it
    // was.
    if (const char* v = lookup(o.variable)) this->*o.member = truthy(v);
  }
  // Unlike the text options, an empty value is skipped, so the folder chosen earlier stays.
  if (const char* v = lookup(kDataDirVariable); v && v[0]) dataFolder = v;
}

std::vector<std::string> Settings::applyArguments(const std::vector<std::string>& args) {
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto eq = a.find('=');
    // Without '=' eq is npos and substr returns the whole argument; "--data-dir=/tmp/a" gives the
    // name "--data-dir".
    std::string name = a.substr(0, eq);
    bool inlineValue = eq != std::string::npos;
    // Takes the value after '=' or the next argument.
    auto value = [&](std::string& out) {
      if (inlineValue) {
        out = a.substr(eq + 1);
        return true;
      }
      if (i + 1 < args.size()) {
        // Advancing i keeps the main loop from reading the value again as an argument of its own.
        // The value is taken as it stands, even if it starts with dashes; a still refers to the
        // flag's entry.
        out = args[++i];
        return true;
      }
      engine::log("Ignored " + name + ": it needs a value");
      return false;
    };

    bool known = false;
    for (const auto& o : kTextOptions) {
      if (name != o.flag) continue;
      // Set before the value is read, so a flag that lacks its value is still consumed and does
      // not appear in the returned list.
      known = true;
      std::string v;
      if (value(v)) this->*o.member = v;
    }
    for (const auto& o : kSwitchOptions) {
      // Compares the whole argument, not just the name: a switch takes no value, and "--offline=1"
      // goes back to the caller as unknown.
      if (a != o.flag) continue;
      known = true;
      this->*o.member = true;
    }
    if (name == kDataDirFlag) {
      known = true;
      std::string v;
      if (value(v) && !v.empty()) dataFolder = v;
    } else if (name == kIntentFlag) {
      known = true;
      std::string v;
      if (value(v)) addIntent(*this, v);
    }
    if (!known) rest.push_back(a);
  }
  return rest;
}

std::string cartoonAddress(const Settings& settings, const std::string& path) {
  std::string host = settings.cartoonHost, scheme = "https://";
  for (const char* s : {"https://", "http://"}) {
    if (host.rfind(s, 0) == 0) {
      scheme = s;
      host = host.substr(std::string(s).size());
    }
  }
  if (host.empty()) return "";
  // A host name (and port) only: an address that carries a path, a user or
  // anything a URL parser reads otherwise is not taken from outside.
  for (char c : host)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':')) return "";
  // Puts a slash between host and path only where the path lacks one: "a.mp4" and "/a.mp4" give
  // the same address, and an empty path gives the host followed by "/".
  return scheme + host + (path.empty() || path[0] != '/' ? "/" : "") + path;
}

std::string contentServerAddress(const Settings& settings, const std::string& path) {
  const std::string& host = settings.contentServerHost;
  // No slash is added in either case, so the path has to bring its own.
  if (host.find("://") != std::string::npos) return host + path;
  return "https://" + host + path;
}

}  // namespace platform
