#include "harness/killed_child.h"

#include <algorithm>
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace harness {

namespace {
// Far longer than any step of a writer takes, even on a loaded machine.
constexpr int kSilentChildMs = 30000;
}  // namespace

KilledChild runAndKill(const std::vector<std::string>& argv, int progress, const std::function<void()>& beforeKill) {
  KilledChild result;
  int fds[2];
  if (argv.empty() || ::pipe(fds) != 0) return result;
  std::vector<std::string> args = argv;
  std::vector<char*> cargs;
  for (auto& a : args) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    ::execv(cargs[0], cargs.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  if (pid < 0) {
    ::close(fds[0]);
    return result;
  }
  result.started = true;
  char buffer[256];
  while (result.acknowledged < progress) {
    // A child that neither writes nor ends is killed as it stands, so a
    // stuck writer fails its test on the count instead of hanging it.
    pollfd waiting{fds[0], POLLIN, 0};
    if (::poll(&waiting, 1, kSilentChildMs) != 1) break;
    ssize_t n = ::read(fds[0], buffer, std::min<std::size_t>(sizeof buffer, progress - result.acknowledged));
    if (n <= 0) break;
    result.acknowledged += static_cast<int>(n);
  }
  if (beforeKill) beforeKill();
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &result.status, 0);
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) result.acknowledged += static_cast<int>(n);
  ::close(fds[0]);
  return result;
}

}  // namespace harness
