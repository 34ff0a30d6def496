// The program in a real window on a virtual X display: a click on the hub's
// play-house tile counts the visit and opens the play house, and the program
// ends cleanly on SIGTERM. Time here is the X server's and the program's own:
// every wait is for an event, bounded so a broken build fails instead of hanging.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "engine/rect_transform.h"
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
  Child(std::vector<std::string> args, const std::vector<std::string>& extraEnv, const fs::path& output) {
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
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Child() {
    if (pid_ > 0 && !exited_) {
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
  int terminate(double seconds) {
    kill(pid_, SIGTERM);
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

// A display is taken while its lock names a running process; the X server
// takes over a lock left by one that is gone (and its socket).
bool displayTaken(int n) {
  const fs::path lock = "/tmp/.X" + std::to_string(n) + "-lock";
  if (!fs::exists(lock)) return false;
  std::ifstream in(lock);
  long pid = 0;
  if (!(in >> pid) || pid <= 0) return true;
  return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// True once a server accepts connections on the socket (a file left by a
// server that is gone accepts none).
bool listening(const fs::path& socketPath) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return ok;
}

// A private X display on a free number.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const fs::path& folder) {
    const std::string xvfb = findTool("Xvfb");
    if (xvfb.empty()) return;
    for (int n = 90 + getpid() % 100; n < 400 && !ready_; n += 7) {
      if (displayTaken(n)) continue;
      name_ = ":" + std::to_string(n);
      server_ = std::make_unique<Child>(
          std::vector<std::string>{xvfb, name_, "-screen", "0", "1280x720x24", "-nolisten", "tcp"},
          std::vector<std::string>{}, folder / ("xvfb" + std::to_string(n) + ".log"));
      ready_ = waitFor([&] { return listening("/tmp/.X11-unix/X" + std::to_string(n)); }, 30);
    }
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
  fs::remove_all(folder);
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

  // One click, inside the window once it is mapped; then wait for its effects.
  const std::string click = "DISPLAY=" + display.name() + " " + xdotool + " search --sync --onlyvisible --name '^playnest$'" +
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
  const std::string click = "DISPLAY=" + display.name() + " " + xdotool + " search --sync --onlyvisible --name '^playnest$'" +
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
