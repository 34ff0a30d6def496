// B7: a cold start of the whole program to its first presented hub frame,
// beside the least SDL program that presents one frame (start_floor.cpp).
// Each iteration spawns the program (no shell, SDL's offscreen video and
// dummy audio drivers, a fresh data folder); the time reported is the wall
// time from spawn to the line each prints on its standard output once its
// first frame is presented (what comes after, SDL's shut-down included, is
// not the start), and child_cpu_ms the child's user and system time to its
// exit. The allocation counter only sees
// this process: allocs/iter is what the spawning costs here, not the
// child's allocations.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "alloc_count.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A data folder of its own per start, so no run finds what another stored.
class FreshFolder {
 public:
  FreshFolder() {
    std::string pattern = (fs::temp_directory_path() / "playnest-start-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~FreshFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  FreshFolder(const FreshFolder&) = delete;
  FreshFolder& operator=(const FreshFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// SDL's offscreen driver draws through EGL as a window on a device would;
// PLAYNEST_BENCH_VIDEO_DRIVER=dummy measures the software path instead.
std::string videoDriver() {
  const char* chosen = std::getenv("PLAYNEST_BENCH_VIDEO_DRIVER");
  return chosen && *chosen ? chosen : "offscreen";
}

// What both programs print once their first frame is presented.
constexpr char kShown[] = "first frame shown\n";

struct Exit {
  bool ok = false;
  std::string error;
  double shownSeconds = 0;     // from spawn to the line
  double childCpuSeconds = 0;  // user and system time of the child
};

// Reads the child's output until the line (true) or its end (false).
bool awaitShown(int fd) {
  const std::string want = kShown;
  std::string seen;
  char buffer[512];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    seen.append(buffer, static_cast<std::size_t>(n));
    if (seen.find(want) != std::string::npos) return true;
    if (seen.size() > 4 * want.size()) seen.erase(0, seen.size() - want.size());
  }
}

// Runs `program` with `args` and an environment of the drivers and the
// folder only; its output comes back through a pipe, its errors go to
// /dev/null.
Exit runToEnd(const char* program, const std::vector<std::string>& args, const fs::path& home) {
  std::vector<std::string> env = {"SDL_VIDEODRIVER=" + videoDriver(), "SDL_AUDIODRIVER=dummy", "HOME=" + home.string(),
                                  "XDG_DATA_HOME=" + (home / "share").string(),
                                  "XDG_CONFIG_HOME=" + (home / "config").string()};
  std::vector<char*> argv{const_cast<char*>(program)}, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  Exit out;
  int output[2];
  if (::pipe2(output, O_CLOEXEC) != 0) {
    out.error = "no pipe";
    return out;
  }
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const auto spawned = std::chrono::steady_clock::now();
  int rc = posix_spawn(&pid, program, &files, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  ::close(output[1]);
  if (rc != 0) {
    ::close(output[0]);
    out.error = std::string("cannot start ") + program;
    return out;
  }
  const bool shown = awaitShown(output[0]);
  out.shownSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - spawned).count();
  // Drained to the end, so a child writing more never blocks on a full pipe.
  char rest[512];
  for (;;) {
    const ssize_t n = ::read(output[0], rest, sizeof rest);
    if (n == 0 || (n < 0 && errno != EINTR)) break;
  }
  ::close(output[0]);
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      out.error = "lost the child";
      return out;
    }
  }
  auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  out.childCpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  out.ok = shown && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!shown) out.error = std::string(program) + " ended without showing a frame";
  else if (!out.ok) out.error = std::string(program) + " did not end cleanly (status " + std::to_string(status) + ")";
  return out;
}

void startOnce(benchmark::State& state, const char* program, bool ours) {
  bench::AllocScope allocs;
  double cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto home = std::make_unique<FreshFolder>();
    std::vector<std::string> args;
    if (ours) args = {"--data-dir", (home->path() / "data").string(), "--exit-after-first-frame"};
    state.ResumeTiming();
    Exit e = runToEnd(program, args, home->path());
    state.PauseTiming();
    home.reset();
    state.ResumeTiming();
    if (!e.ok) {
      state.SkipWithError(e.error.c_str());
      break;
    }
    state.SetIterationTime(e.shownSeconds);
    cpu += e.childCpuSeconds;
  }
  allocs.report(state);
  state.counters["child_cpu_ms"] =
      benchmark::Counter(cpu * 1e3 / static_cast<double>(state.iterations() ? state.iterations() : 1));
}

void ours(benchmark::State& state) { startOnce(state, PLAYNEST_PROGRAM, true); }
void floorProgram(benchmark::State& state) { startOnce(state, PLAYNEST_START_FLOOR, false); }

}  // namespace

// Wall time to the first frame is what counts here (the table compares B7 by
// it): this process only waits while the child runs.
BENCHMARK(ours)->Name("B7/ours")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(floorProgram)->Name("B7/floor")->UseManualTime()->Unit(benchmark::kMillisecond);
