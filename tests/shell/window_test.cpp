// The program in a real window on a virtual X display: a click on the hub's
// play-house tile counts the visit and opens the play house, and the program
// ends cleanly on SIGTERM. Time here is the X server's and the program's own:
// every wait is for an event, bounded so a broken build fails instead of hanging.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "engine/ui/rect_transform.h"
#include "shell_fixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string findTool(const std::string& name) {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
    if (fs::exists(fs::path(dir) / name)) return (fs::path(dir) / name).string();
  return "";
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool waitFor(const std::function<bool()>& ready, double seconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return ready();
}

class Child {
 public:
  // `handOver`, when given, is the child's descriptor 3.
  Child(std::vector<std::string> args, const std::vector<std::string>& extraEnv, const fs::path& output,
        int handOver = -1) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (handOver >= 0) posix_spawn_file_actions_adddup2(&actions, handOver, 3);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  // Asked to end first, so a server can take down its lock file and socket;
  // killed only when it does not.
  ~Child() {
    if (pid_ > 0 && !exited_ && terminate(10) < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool running() const { return pid_ > 0; }
  // The exit code once it ends by itself.
  int wait() {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  // The exit code after SIGTERM, or -1 when it did not end by itself.
  int terminate(double seconds) { return endWith(SIGTERM, seconds); }
  // The exit code after `signal`, or -1 when it did not end by itself.
  int endWith(int signal, double seconds) {
    kill(pid_, signal);
    int status = 0;
    bool ended = waitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, seconds);
    if (!ended) return -1;
    exited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
};

// A private X display. The server picks a free number itself and writes it
// to the pipe once it accepts clients, so stale lock files of earlier runs
// cannot use up the numbers and nothing is polled.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const fs::path& folder) {
    const std::string xvfb = findTool("Xvfb");
    int fds[2];
    if (xvfb.empty() || pipe2(fds, O_CLOEXEC) != 0) return;
    server_ = std::make_unique<Child>(
        std::vector<std::string>{xvfb, "-displayfd", "3", "-screen", "0", "1280x720x24", "-nolisten", "tcp"},
        std::vector<std::string>{}, folder / "xvfb.log", fds[1]);
    close(fds[1]);
    std::string number;
    pollfd waitFd{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&waitFd, 1, 30000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    ready_ = c == '\n' && !number.empty();
    if (ready_) name_ = ":" + number;
  }
  bool available() const { return !findTool("Xvfb").empty(); }
  bool ready() const { return ready_; }
  const std::string& name() const { return name_; }

 private:
  std::unique_ptr<Child> server_;
  std::string name_;
  bool ready_ = false;
};

// For timing a start: the hub's first frame is shown, then the program ends
// by itself, cleanly. No display is needed: SDL's dummy drivers stand in.
TEST(ProgramStart, ExitAfterFirstFrameEndsByItselfOnceTheHubIsShown) {
  fs::path folder = harness::makeTempFolder("playnest-start");
  fs::path data = folder / "data", terminal = folder / "terminal.txt";
  Child program({PLAYNEST_PROGRAM, "--data-dir", data.string(), "--exit-after-first-frame"},
                {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"}, terminal);
  ASSERT_TRUE(program.running());

  EXPECT_EQ(program.wait(), 0) << readFile(terminal) << readFile(data / "playnest.log");
  EXPECT_NE(readFile(data / "playnest.log").find("Scene loaded: MenuScene"), std::string::npos)
      << readFile(data / "playnest.log");
  // What start-up timing waits for, once the frame is on the screen.
  EXPECT_NE(readFile(terminal).find("first frame shown\n"), std::string::npos) << readFile(terminal);
  fs::remove_all(folder);
}

// Kiosk mode asks the gate before the child's close button ends it; a
// logout, a shutdown or a closed terminal end it at once, through the same
// way out as a passed gate (the log's last line says which signal).
TEST(ProgramStart, KioskModeEndsCleanlyOnTermAndHangup) {
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    fs::path folder = harness::makeTempFolder("playnest-kiosk");
    fs::path data = folder / "data", terminal = folder / "terminal.txt", log = data / "playnest.log";
    Child program({PLAYNEST_PROGRAM, "--data-dir", data.string(), "--kiosk", "--mute"},
                  {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"}, terminal);
    ASSERT_TRUE(program.running());
    ASSERT_TRUE(waitFor([&] { return readFile(log).find("Scene loaded: MenuScene") != std::string::npos; }, 60))
        << readFile(log) << readFile(terminal);
    EXPECT_EQ(program.endWith(signal, 30), 0) << strsignal(signal) << "\n" << readFile(log) << readFile(terminal);
    const std::string name = signal == SIGTERM ? "SIGTERM" : signal == SIGHUP ? "SIGHUP" : "SIGINT";
    EXPECT_NE(readFile(log).find("Ending on " + name), std::string::npos) << readFile(log);
    fs::remove_all(folder);
  }
}

TEST(RealWindow, AClickOnThePlayHouseTileCountsTheVisitAndOpensIt) {
  fs::path folder = harness::makeTempFolder("playnest-window");
  VirtualDisplay display(folder);
  if (!display.available()) GTEST_SKIP() << "Xvfb is not installed (./dev setup installs xvfb and xdotool)";
  ASSERT_TRUE(display.ready()) << "Xvfb did not start";
  const std::string xdotool = findTool("xdotool");
  ASSERT_FALSE(xdotool.empty()) << "xdotool is missing (./dev setup installs it)";

  harness::Harness layout(shelltest::bundledConfig(1280, 720));
  shelltest::installRecordingServices(layout.dataFolder());
  layout.loadScene("MenuScene");
  engine::Rect r = layout->find("Canvas/PlayHouse")->getComponent<engine::RectTransform>()->screenRect();
  const int clickX = static_cast<int>(r.x + r.width / 2), clickY = static_cast<int>(720 - (r.y + r.height / 2));

  // The program's log is the file in its data folder; the terminal keeps warnings only.
  fs::path data = folder / "data", terminal = folder / "terminal.txt", log = data / "playnest.log";
  Child program({PLAYNEST_PROGRAM, "--data-dir", data.string(), "--mute", "--seed", "7"},
                // The system's display libraries (D-Bus, GL) keep allocations until exit; the
                // program's own code runs under the leak checker in the in-process tests.
                {"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"}, terminal);
  ASSERT_TRUE(program.running());
  ASSERT_TRUE(waitFor([&] { return readFile(log).find("Scene loaded: MenuScene") != std::string::npos; }, 60))
      << readFile(log);

  // One click, inside the window once it is mapped (xdotool waits for the map without a limit of its
  // own, so the wait is bounded here); then wait for its effects.
  const std::string click = "DISPLAY=" + display.name() + " timeout 60 " + xdotool + " search --sync --onlyvisible --name '^playnest$'" +
                            " mousemove --window %1 " + std::to_string(clickX) + " " + std::to_string(clickY) +
                            " click 1 >" + (folder / "xdotool.log").string() + " 2>&1";
  ASSERT_EQ(std::system(click.c_str()), 0) << readFile(folder / "xdotool.log");
  bool clicked =
      waitFor([&] { return readFile(data / "analytics.jsonl").find("openPlayHouse1") != std::string::npos; }, 60);

  EXPECT_TRUE(clicked) << "analytics.jsonl: " << readFile(data / "analytics.jsonl") << "\nlog:\n" << readFile(log);
  EXPECT_TRUE(waitFor([&] { return readFile(log).find("Scene loaded: PlayRoomHome") != std::string::npos; }, 60))
      << readFile(log);
  EXPECT_EQ(program.terminate(30), 0) << readFile(log);
  EXPECT_EQ(readFile(terminal).find("Scene loaded"), std::string::npos) << "ordinary lines stay off the terminal";
  fs::remove_all(folder);
}

// The letter balloons in the window: the answer balloon of the first question
// (its slot is in the program's "index2" line) is clicked until the program
// starts the second question.
TEST(RealWindow, PressingTheAnswerBalloonStartsTheNextLetter) {
  fs::path folder = harness::makeTempFolder("playnest-window");
  VirtualDisplay display(folder);
  if (!display.available()) GTEST_SKIP() << "Xvfb is not installed (./dev setup installs xvfb and xdotool)";
  ASSERT_TRUE(display.ready()) << "Xvfb did not start";
  const std::string xdotool = findTool("xdotool");
  ASSERT_FALSE(xdotool.empty()) << "xdotool is missing (./dev setup installs it)";

  fs::path data = folder / "data", log = folder / "playnest.log";
  // --verbose: the games' own lines reach the terminal, which this test reads.
  Child program({PLAYNEST_PROGRAM, "--scene", "MiniGamesHome", "--data-dir", data.string(), "--mute", "--seed", "7",
                 "--verbose"},
                {"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"}, log);
  ASSERT_TRUE(program.running());
  std::size_t at = std::string::npos;
  ASSERT_TRUE(waitFor([&] { return (at = readFile(log).find("\nindex2")) != std::string::npos; }, 60)) << readFile(log);
  const int slot = readFile(log)[at + 7] - '0';
  ASSERT_TRUE(slot >= 0 && slot <= 3) << readFile(log);

  harness::Harness layout(shelltest::bundledConfig(1280, 720));
  shelltest::installRecordingServices(layout.dataFolder());
  layout.loadScene("MiniGamesHome");
  layout.step(5.5);  // the balloons have flown in
  engine::Vec2 p = layout.toScreen(layout->find("Balloons/Balloon" + std::to_string(slot + 1))->transform().position());
  const std::string click = "DISPLAY=" + display.name() + " timeout 60 " + xdotool + " search --sync --onlyvisible --name '^playnest$'" +
                            " mousemove --window %1 " + std::to_string(static_cast<int>(p.x)) + " " +
                            std::to_string(720 - static_cast<int>(p.y)) + " click 1 >" +
                            (folder / "xdotool.log").string() + " 2>&1";
  // The balloon opens 5.21 s into the question; clicks before that do nothing.
  bool next = waitFor([&] {
    if (std::system(click.c_str()) != 0) return false;
    return readFile(log).find("\nindex11") != std::string::npos;
  }, 60);

  EXPECT_TRUE(next) << readFile(log) << readFile(folder / "xdotool.log");
  EXPECT_EQ(program.terminate(30), 0) << readFile(log);
  fs::remove_all(folder);
}

}  // namespace
