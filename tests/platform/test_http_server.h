#pragma once
// A small HTTP/1.1 server on 127.0.0.1 and an ephemeral port for the client
// tests. Each connection gets one reply and is closed. A stalled route sends
// its headers and half its body, then holds the connection until released or
// until the server stops.
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::test {

// Recorded in place of a request head when a client opened with a TLS handshake.
inline constexpr const char* kTlsHandshake = "<TLS handshake>";

struct Route {
  int status = 200;
  std::string body;
  std::vector<std::string> headers;  // extra header lines
  bool withLength = true;            // false: the body ends when the connection closes
  bool stall = false;
};

// A route answering `status` with `body` and extra header lines.
inline Route reply(int status, std::string body, std::vector<std::string> headers = {}) {
  Route r;
  r.status = status;
  r.body = std::move(body);
  r.headers = std::move(headers);
  return r;
}

class TestHttpServer {
 public:
  TestHttpServer();
  ~TestHttpServer();

  void route(const std::string& path, Route r);
  std::string address(const std::string& path) const;  // "http://127.0.0.1:PORT" + path
  int port() const { return port_; }
  void releaseStalled();
  // The request heads received so far, in order.
  std::vector<std::string> requests();

 private:
  void acceptLoop();
  void serve(int fd);

  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable changed_;
  bool released_ = false;
  std::map<std::string, Route> routes_;
  std::vector<std::string> requests_;
  std::thread acceptThread_;
  std::vector<std::thread> workers_;
};

}  // namespace platform::test
