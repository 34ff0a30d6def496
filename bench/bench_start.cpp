// B7: a cold start of the whole program to its first presented hub frame,
// beside the least SDL program that presents one frame (start_floor.cpp).
// Each iteration spawns the program (no shell, SDL's offscreen video and
// dummy audio drivers, a fresh data folder) and waits for it to end; the
// time reported is the child's wall time from spawn to exit, and
// child_cpu_ms its user and system time. The allocation counter only sees
// this process: allocs/iter is what the spawning costs here, not the
// child's allocations.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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

struct Exit {
  bool ok = false;
  std::string error;
  double childCpuSeconds = 0;  // user and system time of the child
};

// Runs `program` with `args` and an environment of the drivers and the
// folder only; its output goes to /dev/null.
Exit runToEnd(const char* program, const std::vector<std::string>& args, const fs::path& home) {
  std::vector<std::string> env = {"SDL_VIDEODRIVER=" + videoDriver(), "SDL_AUDIODRIVER=dummy", "HOME=" + home.string(),
                                  "XDG_DATA_HOME=" + (home / "share").string(),
                                  "XDG_CONFIG_HOME=" + (home / "config").string()};
  std::vector<char*> argv{const_cast<char*>(program)}, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, program, &files, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  Exit out;
  if (rc != 0) {
    out.error = std::string("cannot start ") + program;
    return out;
  }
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
  out.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!out.ok) out.error = std::string(program) + " did not end cleanly (status " + std::to_string(status) + ")";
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
    cpu += e.childCpuSeconds;
  }
  allocs.report(state);
  state.counters["child_cpu_ms"] =
      benchmark::Counter(cpu * 1e3 / static_cast<double>(state.iterations() ? state.iterations() : 1));
}

void ours(benchmark::State& state) { startOnce(state, PLAYNEST_PROGRAM, true); }
void floorProgram(benchmark::State& state) { startOnce(state, PLAYNEST_START_FLOOR, false); }

}  // namespace

// Wall time is what counts here (the table compares B7 by it): this
// process only waits while the child runs.
BENCHMARK(ours)->Name("B7/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(floorProgram)->Name("B7/floor")->Unit(benchmark::kMillisecond);
