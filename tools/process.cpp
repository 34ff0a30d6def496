/*
 * Starts a program found on PATH, waits for that child and sorts the outcome into a RunResult; the
 * probe takes the same path, so it too runs a program to its end and needs exit code 0.
 */
#include "process.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace tools {

RunResult runProgram(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);

  pid_t pid = 0;
  const int err = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err == ENOENT) return RunResult::NotFound;
  if (err != 0) return RunResult::Failed;

  int status = 0;
  // A signal can interrupt the wait with EINTR while the child still runs, so only other errors
  // end the loop.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return RunResult::Failed;
  }
  // posix_spawnp may report a missing program only through the child's exit code 127.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) return RunResult::NotFound;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? RunResult::Ok : RunResult::Failed;
}

bool programAvailable(const std::string& program, const std::string& probeArg) {
  return runProgram({program, probeArg}) == RunResult::Ok;
}

}  // namespace tools
