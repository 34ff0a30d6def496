#pragma once
// HTTP GET through the browser's fetch, under the rules of the desktop's
// client where a page can keep them: the address checked and https put in
// front, the network's reachability, the size cap counted while the body
// arrives (the transfer aborted past it), a total time-out of platform time,
// no cookies or credentials, no referrer, the reply judged by checkReply.
// The browser follows redirects itself (only to http(s)) and verifies
// certificates itself.
#include <vector>

#include "platform/http.h"
#include "platform/network.h"

namespace web {

class FetchHttp final : public platform::Http {
 public:
  explicit FetchHttp(const platform::Network& network, platform::HttpLimits limits = {});
  ~FetchHttp() override;
  FetchHttp(const FetchHttp&) = delete;
  FetchHttp& operator=(const FetchHttp&) = delete;

  platform::HttpRequest getText(const std::string& address) override;
  platform::HttpRequest getImage(const std::string& address) override;
  void poll(double now) override;
  std::size_t inFlight() const override { return transfers_.size(); }

 private:
  struct Transfer {
    int id;
    platform::HttpKind kind;
    platform::HttpRequest request;
    double startedAt;
  };
  platform::HttpRequest start(platform::HttpKind kind, const std::string& address);
  platform::HttpResult collect(const Transfer& t) const;

  const platform::Network& network_;
  platform::HttpLimits limits_;
  std::vector<Transfer> transfers_;
  double now_ = 0;
};

}  // namespace web
