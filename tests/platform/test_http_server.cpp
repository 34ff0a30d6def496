/*
 * Serves canned replies over loopback sockets, with one thread accepting and one more for each
 * connection. A worker reads the request head, records it, copies the route for its path under the
 * mutex and then replies without holding the lock. Socket waits are cut into short polls so that
 * the threads notice stop_ and the destructor can join them.
 */
#include "test_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace platform::test {
namespace {

constexpr int kTickMs = 20;
constexpr auto kPatience = std::chrono::seconds(20);

// send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a client that
// hung up into an error return, where SIGPIPE would end the test program; the rest is then
// dropped.
void sendAll(int fd, const std::string& data) {
  std::size_t sent = 0;
  while (sent < data.size()) {
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

const char* reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    default: return "Status";
  }
}

}  // namespace

TestHttpServer::TestHttpServer() {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port; getsockname below reads the choice back into a.
  a.sin_port = 0;
  socklen_t len = sizeof a;
  if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::listen(listenFd_, 16) != 0 || ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    throw std::runtime_error("test server: cannot listen on 127.0.0.1");
  }
  port_ = ntohs(a.sin_port);
  acceptThread_ = std::thread([this] { acceptLoop(); });
}

TestHttpServer::~TestHttpServer() {
  stop_ = true;
  changed_.notify_all();
  // The accept thread is the one that adds to workers_, so it must end before the workers are
  // joined; that order also lets workers_ go without a lock.
  acceptThread_.join();
  for (auto& w : workers_) w.join();
  ::close(listenFd_);
}

void TestHttpServer::route(const std::string& path, Route r) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(r);
}

std::string TestHttpServer::address(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void TestHttpServer::releaseStalled() {
  std::lock_guard lock(mutex_);
  released_ = true;
  changed_.notify_all();
}

std::vector<std::string> TestHttpServer::requests() {
  std::lock_guard lock(mutex_);
  return requests_;
}

void TestHttpServer::acceptLoop() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, kTickMs) <= 0) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    workers_.emplace_back([this, fd] {
      serve(fd);
      ::close(fd);
    });
  }
}

void TestHttpServer::serve(int fd) {
  std::string head;
  auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (head.find("\r\n\r\n") == std::string::npos) {
    if (stop_ || std::chrono::steady_clock::now() > deadline) return;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kTickMs) <= 0) continue;
    char buf[2048];
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return;
    head.append(buf, static_cast<std::size_t>(n));
    // 0x16 opens a TLS handshake: note it and hang up, as a plain server would.
    if (head[0] == '\x16') {
      std::lock_guard lock(mutex_);
      requests_.push_back(kTlsHandshake);
      return;
    }
  }
  auto first = head.find(' ');
  auto second = head.find(' ', first + 1);
  // In "GET /a HTTP/1.1" the spaces are at 3 and 6, which gives substr(4, 2), "/a".
  std::string path = head.substr(first + 1, second - first - 1);

  Route r;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(head);
    auto it = routes_.find(path);
    r = it != routes_.end() ? it->second : Route{404, "no such path", {}, true, false};
    changed_.notify_all();
  }
  std::string reply = "HTTP/1.1 " + std::to_string(r.status) + " " + reason(r.status) + "\r\n";
  for (const auto& h : r.headers) reply += h + "\r\n";
  if (r.withLength) reply += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
  reply += "Connection: close\r\n\r\n";
  if (!r.stall) {
    sendAll(fd, reply + r.body);
    return;
  }
  // Content-Length still gives the full size: a 10-byte body announces 10 and sends 5, so the
  // client is left waiting for more.
  sendAll(fd, reply + r.body.substr(0, r.body.size() / 2));
  std::unique_lock lock(mutex_);
  // The wait gives up the mutex, so releaseStalled can set released_; once set it stays set, and
  // later stalled routes are not held.
  changed_.wait_for(lock, kPatience, [&] { return released_ || stop_.load(); });
}

}  // namespace platform::test
