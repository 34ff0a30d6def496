#pragma once
// HTTP GET of text and of picture bytes, advanced by poll() once a frame;
// nothing here blocks the frame. The desktop runs it on libcurl's multi
// interface (curl_http.cpp), the browser on its fetch.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/content_check.h"
#include "platform/pending.h"

namespace platform {

class Network;

enum class HttpKind { Text, Image };

struct HttpLimits {
  std::size_t maxTextBytes = 256 * 1024;
  std::size_t maxImageBytes = 8 * 1024 * 1024;
  std::uint32_t maxImageSide = 4096;
  long maxRedirects = 3;
  long connectTimeoutSeconds = 10;
  double totalTimeoutSeconds = 30;  // of platform time, counted from the request
  long lowSpeedBytesPerSecond = 16;
  long lowSpeedSeconds = 20;
  std::size_t maxStreamBytes = 64 * 1024 * 1024;
  double maxStreamSeconds = 600;  // a backstop; the low-speed rule ends a stalled stream first
  // A PEM file of authorities to trust instead of the system's; empty keeps the system's.
  std::string certificateAuthorities;
};

// A failed request (any error, a status outside 2xx, a reply of the wrong kind
// or too large) has ok false, an error text and an empty body.
struct HttpResult {
  bool ok = false;
  long status = 0;
  std::string body;
  std::string error;
  std::optional<ImageInfo> image;
};

using HttpRequest = Pending<HttpResult>;

// A failed request's result: ok false, `error`, an empty body.
HttpResult failedReply(std::string error, long status = 0);

// The verdict on a received 2xx body: within the cap of its kind, UTF-8 text
// or a PNG or JPEG picture within the side limit.
HttpResult checkReply(HttpKind kind, std::string body, long status, const HttpLimits& limits);

// An http or https address with "https://" put in front when no scheme is
// given; nullopt (and `why`) for anything else.
std::optional<std::string> normaliseHttpAddress(std::string_view address, std::string* why = nullptr);

class Http {
 public:
  virtual ~Http() = default;
  virtual HttpRequest getText(const std::string& address) = 0;
  // The bytes of a PNG or JPEG picture, its size checked; decoding is the caller's.
  virtual HttpRequest getImage(const std::string& address) = 0;
  // Advances transfers; a request nobody holds any more is cancelled.
  virtual void poll(double now) = 0;
  virtual std::size_t inFlight() const = 0;
};

class CurlHttp final : public Http {
 public:
  static constexpr const char* kUserAgent = "playnest/1.0";

  explicit CurlHttp(const Network& network, HttpLimits limits = {});
  ~CurlHttp() override;
  CurlHttp(const CurlHttp&) = delete;
  CurlHttp& operator=(const CurlHttp&) = delete;

  HttpRequest getText(const std::string& address) override;
  HttpRequest getImage(const std::string& address) override;
  void poll(double now) override;
  std::size_t inFlight() const override;

  // Sleeps until a socket is ready or maxMilliseconds pass; for an idle loop or a test.
  void waitForActivity(int maxMilliseconds);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A media body read as it arrives (the cartoon room's network cartoons), under
// the same address, scheme, redirect, certificate, connect and low-speed rules
// as every other request, with a size cap of its own. The transfer runs on a
// thread of its own and is cancelled and joined when the stream goes; read()
// blocks its caller (a decode thread, never the main loop).
class HttpStream {
 public:
  // nullptr (and `why`) for a refused address or a network that is not reachable.
  static std::unique_ptr<HttpStream> open(const Network& network, const std::string& address,
                                          HttpLimits limits = {}, std::string* why = nullptr);
  ~HttpStream();
  HttpStream(const HttpStream&) = delete;
  HttpStream& operator=(const HttpStream&) = delete;

  // Up to `size` bytes once some have come; 0 at the end of the body; -1 when
  // the transfer failed (a status outside 2xx, a time-out, too large) or was cancelled.
  int read(std::uint8_t* buffer, int size);
  // Ends the transfer; a read waiting now returns -1.
  void cancel();
  // Why the transfer failed; empty while it goes well.
  std::string error() const;

  struct State;

 private:
  HttpStream() = default;
  std::shared_ptr<State> state_;
};

// Replies scripted by address; requests finish on the next poll unless held.
class RecordingHttp final : public Http {
 public:
  void reply(const std::string& address, HttpResult result) { replies_[address] = std::move(result); }
  void hold(bool on) { hold_ = on; }

  HttpRequest getText(const std::string& address) override { return start(HttpKind::Text, address); }
  HttpRequest getImage(const std::string& address) override { return start(HttpKind::Image, address); }
  void poll(double now) override;
  std::size_t inFlight() const override { return pending_.size(); }

  const std::vector<std::pair<HttpKind, std::string>>& requests() const { return requests_; }

 private:
  HttpRequest start(HttpKind kind, const std::string& address);

  std::map<std::string, HttpResult> replies_;
  std::vector<std::pair<std::string, HttpRequest>> pending_;
  std::vector<std::pair<HttpKind, std::string>> requests_;
  bool hold_ = false;
};

}  // namespace platform
