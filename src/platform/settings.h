#pragma once
// Every value of the program that is not scene data: outside addresses, the
// content server, advertising units, the data folder. Defaults live in
// settings.cpp only; the environment overrides them and flags override both.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

// getenv or a test double: the value of a variable, nullptr when unset.
using EnvLookup = std::function<const char*(const char*)>;

struct Settings {
  std::string contentServerHost;
  // Where the cartoon room's network cartoons come from; empty: the room
  // shows its packaged cartoons only.
  std::string cartoonHost;
  std::string socialPageAddress;
  std::string videoChannelAddress;
  std::string contactAddress;
  std::string storePageAddress;
  std::string bannerUnitId;
  std::string interstitialUnitId;
  std::string rewardedUnitId;
  std::string testDeviceId;
  std::filesystem::path dataFolder;
  std::string linkOpener;
  bool offline = false;
  bool developmentEnvironment = false;
  // The simulated ad network and store dialog instead of the desktop's
  // unfilled and unavailable services: for demonstrations and tests.
  bool simulatedServices = false;
  // No outside address is opened (kiosk mode).
  bool outsideLinksOff = false;
  std::map<std::string, std::string> intentExtras;

  // The defaults, with the data folder taken from the XDG convention.
  static Settings defaults(const EnvLookup& lookup);

  // Reads the PLAYNEST_* variables.
  void applyEnvironment(const EnvLookup& lookup);

  // Consumes the flags it knows (`--flag VALUE` or `--flag=VALUE`) and returns
  // the arguments it left alone, in order. A flag without its value is logged
  // and ignored.
  std::vector<std::string> applyArguments(const std::vector<std::string>& args);
};

// $XDG_DATA_HOME/playnest when that is an absolute path, else ~/.local/share/playnest.
std::filesystem::path defaultDataFolder(const EnvLookup& lookup);

// "https://" + host + path for the content server; a host written with its
// scheme ("http://127.0.0.1:8080") keeps it.
std::string contentServerAddress(const Settings& settings, const std::string& path);

// The address of a network cartoon: its path on the configured cartoon host
// (https unless the host is written with its scheme); "" when no host is set
// or the host is not a plain host name with an optional port.
std::string cartoonAddress(const Settings& settings, const std::string& path);

}  // namespace platform
