// Kill trials: `durability_trials [N] [--seed S]` runs a writer of the
// preference store or of the room save in a child process N times, kills it
// with SIGKILL at a random moment, and checks that the file it leaves holds
// the last acknowledged write or the next one: never a mix of two, never a
// file that cannot be read. The trials alternate between the two writers.
// Exit code 0 when every trial found a whole file.
//
// The child is this program again (`--child prefs|room FOLDER`): for round
// v = 1, 2, ... it writes every entry as v, then sends one byte on standard
// output. The parent reads a random number of those acknowledgements, waits
// a random fraction of a few writes' time and kills it, so kills land in
// every step of a write: before the temporary, while it is written or
// synced, between the rename and the folder's sync, and between writes.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/durable_file.h"
#include "engine/core/log.h"
#include "engine/storage/preferences.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "harness/harness.h"
#include "harness/killed_child.h"
#include "playhouse/room/new_save.h"

namespace {

namespace fs = std::filesystem;

// Enough entries that a store or a save spans pages, so a torn write would show.
constexpr int kPreferenceKeys = 300;
constexpr int kRoomObjects = 400;

bool acknowledge() {
  char byte = '.';
  return ::write(STDOUT_FILENO, &byte, 1) == 1;
}

std::string key(int i) { return "key" + std::to_string(i); }

// Write w (counting from 1) sets key (w mod kPreferenceKeys) to w.
using Values = std::map<std::string, std::int32_t>;
Values storeAfter(int writes) {
  Values values;
  for (int w = 1; w <= writes; ++w) values[key(w % kPreferenceKeys)] = w;
  return values;
}

int writePreferences(const fs::path& folder) {
  engine::Preferences prefs(folder / "preferences.json");
  for (int w = 1;; ++w) {
    prefs.setInt(key(w % kPreferenceKeys), w);
    if (!acknowledge()) return 0;
  }
}

struct Room {
  engine::Runtime runtime;
  playhouse::NewSave* saver;

  explicit Room(const fs::path& folder) : runtime(config(folder)) {
    saver = &runtime.createObject("Room").addComponent<playhouse::NewSave>();
    for (int i = 0; i < kRoomObjects; ++i) saver->Transforms.emplace_back(&runtime.createObject("Item" + std::to_string(i)));
  }
  static engine::RuntimeConfig config(const fs::path& folder) {
    engine::RuntimeConfig c;
    c.dataFolder = folder;
    return c;
  }
  void arrange(int v) {
    for (std::size_t i = 0; i < saver->Transforms.size(); ++i)
      saver->Transforms[i]->transform().setLocalPosition({float(v), float(-v), float(i)});
  }
  // The round every object holds, -1 when they hold no single round, 0 when nothing loaded.
  int loadedRound() {
    arrange(0);
    saver->Load();
    int v = static_cast<int>(saver->Transforms[0]->transform().localPosition().x);
    for (std::size_t i = 0; i < saver->Transforms.size(); ++i)
      if (saver->Transforms[i]->transform().localPosition() != engine::Vec3{float(v), float(-v), float(i)}) return -1;
    return v;
  }
};

int writeRoom(const fs::path& folder) {
  Room room(folder);
  for (int v = 1;; ++v) {
    room.arrange(v);
    room.saver->Save();
    if (!acknowledge()) return 0;
  }
}

struct Tally {
  int trials = 0;
  int last = 0;        // the file held the last acknowledged write
  int next = 0;        // the write in flight had landed
  int midWrite = 0;    // a temporary was left behind: the kill came inside a write
  int mixed = 0;       // a readable file that is no state any write left
  int unreadable = 0;  // the reader refused the file
  int broken = 0;      // the child did not run or ended by itself
};

class Trials {
 public:
  Trials(std::string self, std::uint64_t seed) : self_(std::move(self)), random_(seed) {
    root_ = harness::makeTempFolder("playnest-durability");
    sink_ = engine::addLogSink([this](std::string_view line) { lines_.emplace_back(line); });
    // The store each preference trial starts from: large enough that a write spans pages.
    engine::Preferences base(root_ / "base" / "preferences.json");
    for (int i = 0; i < kPreferenceKeys; ++i) base.setInt("pad" + std::to_string(i), i);
    base_ = base.values();
  }
  ~Trials() {
    engine::removeLogSink(sink_);
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

  void run(int n) {
    writeTime_[0] = calibrate("prefs");
    writeTime_[1] = calibrate("room");
    for (int t = 0; t < n; ++t) t % 2 == 0 ? preferenceTrial(t) : roomTrial(t);
  }
  const Tally& tally(int writer) const { return tally_[writer]; }
  std::chrono::microseconds writeTime(int writer) const { return writeTime_[writer]; }

 private:
  // The mean time of one acknowledged write, so kill moments span a few writes.
  std::chrono::microseconds calibrate(const char* kind) {
    fs::path folder = root_ / (std::string("calibrate-") + kind);
    auto start = std::chrono::steady_clock::now();
    harness::KilledChild child = harness::runAndKill({self_, "--child", kind, folder.string()}, 20);
    auto spent = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    fs::remove_all(folder);
    return std::max(std::chrono::microseconds(50), spent / std::max(1, child.acknowledged));
  }

  harness::KilledChild killSomewhere(const char* kind, const fs::path& folder, int writer) {
    int progress = std::uniform_int_distribution<int>(0, 3)(random_);
    auto delay = std::chrono::microseconds(
        std::uniform_int_distribution<long>(0, 2 * writeTime_[writer].count())(random_));
    return harness::runAndKill({self_, "--child", kind, folder.string()}, progress,
                               [delay] { std::this_thread::sleep_for(delay); });
  }

  static bool killedBySignal(const harness::KilledChild& child) {
    return child.started && WIFSIGNALED(child.status) && WTERMSIG(child.status) == SIGKILL;
  }

  static int temporariesOf(const fs::path& file) {
    int n = 0;
    std::error_code ec;
    for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec))
      n += engine::isTemporaryOf(it->path().filename().string(), file.filename().string());
    return n;
  }

  void preferenceTrial(int t) {
    Tally& tally = tally_[0];
    ++tally.trials;
    fs::path folder = root_ / ("trial-" + std::to_string(t));
    fs::create_directories(folder);
    fs::path file = folder / "preferences.json";
    fs::copy_file(root_ / "base" / "preferences.json", file);
    harness::KilledChild child = killSomewhere("prefs", folder, 0);
    if (!killedBySignal(child)) {
      ++tally.broken;
      return;
    }
    tally.midWrite += temporariesOf(file) > 0;
    lines_.clear();
    Values found = engine::Preferences(file).values();
    Values last = base_, next = base_;
    for (auto& [k, v] : storeAfter(child.acknowledged)) last[k] = v;
    for (auto& [k, v] : storeAfter(child.acknowledged + 1)) next[k] = v;
    if (!lines_.empty()) report(tally.unreadable, t, "unreadable: " + lines_.front());
    else if (found == last) ++tally.last;
    else if (found == next) ++tally.next;
    else report(tally.mixed, t, "a store that no write left, after " + std::to_string(child.acknowledged) + " writes");
    fs::remove_all(folder);
  }

  void roomTrial(int t) {
    Tally& tally = tally_[1];
    ++tally.trials;
    fs::path folder = root_ / ("trial-" + std::to_string(t));
    harness::KilledChild child = killSomewhere("room", folder, 1);
    if (!killedBySignal(child)) {
      ++tally.broken;
      return;
    }
    tally.midWrite += temporariesOf(folder / "save.txt") > 0;
    lines_.clear();
    int round = Room(folder).loadedRound();
    if (!lines_.empty()) report(tally.unreadable, t, "unreadable: " + lines_.front());
    else if (round == child.acknowledged) ++tally.last;
    else if (round == child.acknowledged + 1) ++tally.next;
    else report(tally.mixed, t, "round " + std::to_string(round) + " after " + std::to_string(child.acknowledged) + " saves");
    fs::remove_all(folder);
  }

  void report(int& counter, int t, const std::string& what) {
    ++counter;
    std::fprintf(stderr, "durability: trial %d: %s\n", t, what.c_str());
  }

  std::string self_;
  std::mt19937_64 random_;
  fs::path root_;
  int sink_ = 0;
  std::vector<std::string> lines_;
  Values base_;
  Tally tally_[2];
  std::chrono::microseconds writeTime_[2]{};
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--child") {
    std::string kind = argv[2];
    if (kind == "prefs") return writePreferences(argv[3]);
    if (kind == "room") return writeRoom(argv[3]);
    return 2;
  }
  int n = 10000;
  std::uint64_t seed = std::random_device{}();
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--seed" && i + 1 < argc) seed = std::strtoull(argv[++i], nullptr, 10);
    else if (std::atoi(a.c_str()) > 0) n = std::atoi(a.c_str());
    else {
      std::fprintf(stderr, "usage: durability_trials [N] [--seed S]\n");
      return 2;
    }
  }
  std::signal(SIGPIPE, SIG_IGN);
  Trials trials(fs::canonical("/proc/self/exe").string(), seed);
  trials.run(n);
  std::printf("durability: %d kill trials, seed %llu\n", n, static_cast<unsigned long long>(seed));
  bool clean = true;
  const char* names[] = {"preference store", "room save"};
  for (int w = 0; w < 2; ++w) {
    const Tally& t = trials.tally(w);
    std::printf(
        "  %-16s %5d trials (one write about %lld us): %d held the last acknowledged write, %d the next; "
        "%d kills inside a write; %d mixed, %d unreadable, %d children that did not run\n",
        names[w], t.trials, static_cast<long long>(trials.writeTime(w).count()), t.last, t.next, t.midWrite, t.mixed,
        t.unreadable, t.broken);
    clean = clean && t.mixed == 0 && t.unreadable == 0 && t.broken == 0;
  }
  std::printf("durability: %s\n", clean ? "every file whole" : "FAILED");
  return clean ? 0 : 1;
}
