// The desktop's HTTP client and media stream on libcurl.
#include "platform/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/links.h"
#include "platform/network.h"

namespace platform {

// A redirect may lead to this machine or the local network only where the
// request itself went (a content host on this machine, as in tests); a
// public server's 302 to 127.0.0.1:other-port is refused at the connection,
// before a byte is sent, whatever name led there.
struct RedirectGuard {
  CURL* easy = nullptr;
  std::string firstIp;
  long firstPort = -1;
  bool refused = false;
};

namespace {

int onConnected(void* user, char* ip, char*, int port, int) {
  auto* g = static_cast<RedirectGuard*>(user);
  long redirects = 0;
  curl_easy_getinfo(g->easy, CURLINFO_REDIRECT_COUNT, &redirects);
  if (redirects == 0) {
    g->firstIp = ip;
    g->firstPort = port;
    return CURL_PREREQFUNC_OK;
  }
  if (isLocalAddress(ip) && !(ip == g->firstIp && port == g->firstPort)) {
    g->refused = true;
    return CURL_PREREQFUNC_ABORT;
  }
  return CURL_PREREQFUNC_OK;
}

constexpr const char* kLocalRedirect = "a redirect to this machine or the local network was refused";

// One running request. libcurl keeps bare pointers to this object and to its guard, so it must
// stay at one address until drop() has closed the handle; the unique_ptr in the map sees to that.
struct Transfer {
  HttpKind kind;
  HttpRequest request;
  std::string body;
  std::size_t cap;
  bool tooLarge = false;
  double startedAt;
  RedirectGuard guard{};
};

// The packaged libcurl does not enforce its size cap while receiving, so the
// cap is counted here and the transfer aborted by returning short.
std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::size_t n = size * count;
  // With a cap of 100 and 90 bytes held, 10 more fit and 11 set tooLarge. The flag is needed
  // because libcurl reports a short return only as a write error.
  if (t->body.size() + n > t->cap) {
    t->tooLarge = true;
    return 0;
  }
  t->body.append(data, n);
  return n;
}

void initCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct CurlHttp::Impl {
  Impl(const Network& n, HttpLimits l) : network(n), limits(l) {}

  const Network& network;
  HttpLimits limits;
  CURLM* multi = nullptr;
  std::map<CURL*, std::unique_ptr<Transfer>> transfers;
  double now = 0;

  HttpRequest start(HttpKind kind, const std::string& address);
  void configure(CURL* easy, const std::string& address, Transfer& t) const;
  void finish(CURL* easy, CURLcode code);
  void drop(CURL* easy);
  HttpResult judge(CURL* easy, CURLcode code, Transfer& t) const;
};

namespace {
// The rules every transfer follows: schemes, redirects, certificates, time-outs, size.
void setCommonOptions(CURL* easy, const std::string& address, const HttpLimits& limits, std::size_t cap,
                      RedirectGuard& guard) {
  curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
  guard.easy = easy;
  curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, onConnected);
  curl_easy_setopt(easy, CURLOPT_PREREQDATA, &guard);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, limits.maxRedirects);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!limits.certificateAuthorities.empty()) {
    curl_easy_setopt(easy, CURLOPT_CAINFO, limits.certificateAuthorities.c_str());
  }
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
  // No Accept-Encoding is sent and nothing is decoded, so the cap counts the real bytes.
  curl_easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L);
  // libcurl compares this with the size a server announces; onData() and onStreamData() count what
  // really arrives.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(cap));
  curl_easy_setopt(easy, CURLOPT_USERAGENT, CurlHttp::kUserAgent);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
}
}  // namespace

void CurlHttp::Impl::configure(CURL* easy, const std::string& address, Transfer& t) const {
  setCommonOptions(easy, address, limits, t.cap, t.guard);
  // A backstop only: the total time-out is counted in platform time by poll().
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeoutSeconds * 1000) + 5000);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onData);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
}

// A failure before the transfer exists gives back a request already completed with the reason.
// Otherwise the Transfer holds a copy of the returned request, and completing that copy is how the
// caller gets the result. The transfer only advances when poll() runs.
HttpRequest CurlHttp::Impl::start(HttpKind kind, const std::string& address) {
  HttpRequest request;
  std::string why;
  auto checked = normaliseHttpAddress(address, &why);
  if (!checked) {
    request.complete(failedReply(why));
    return request;
  }
  if (!network.reachable()) {
    request.complete(failedReply("network not reachable"));
    return request;
  }
  CURL* easy = curl_easy_init();
  if (!easy) {
    request.complete(failedReply("cannot start a transfer"));
    return request;
  }
  std::size_t cap = kind == HttpKind::Text ? limits.maxTextBytes : limits.maxImageBytes;
  auto t = std::make_unique<Transfer>(Transfer{kind, request, {}, cap, false, now});
  configure(easy, *checked, *t);
  curl_multi_add_handle(multi, easy);
  transfers.emplace(easy, std::move(t));
  return request;
}

// The order matters: when onData() or onConnected() stops a transfer, libcurl gives only a general
// error code, so the flags are tested before the code. Only a status from 200 to 299 reaches
// checkReply(); the status is 0 when no response came.
HttpResult CurlHttp::Impl::judge(CURL* easy, CURLcode code, Transfer& t) const {
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    return failedReply("reply larger than " + std::to_string(t.cap) + " bytes", status);
  }
  if (t.guard.refused) return failedReply(kLocalRedirect, status);
  if (code != CURLE_OK) return failedReply(curl_easy_strerror(code), status);
  if (status < 200 || status > 299) return failedReply("HTTP status " + std::to_string(status), status);
  return checkReply(t.kind, std::move(t.body), status, limits);
}

void CurlHttp::Impl::finish(CURL* easy, CURLcode code) {
  auto it = transfers.find(easy);
  if (it == transfers.end()) return;
  Transfer& t = *it->second;
  t.request.complete(judge(easy, code, t));
  drop(easy);
}

// The easy handle leaves the multi handle first, then is closed, and the Transfer goes last
// because the handle's options point into it. References to the Transfer are dead after this.
void CurlHttp::Impl::drop(CURL* easy) {
  curl_multi_remove_handle(multi, easy);
  curl_easy_cleanup(easy);
  transfers.erase(easy);
}

CurlHttp::CurlHttp(const Network& network, HttpLimits limits) : impl_(std::make_unique<Impl>(network, limits)) {
  initCurlOnce();
  impl_->multi = curl_multi_init();
}

// Requests still open are completed as cancelled, so their holders are not left waiting. The
// handles are listed first because drop() erases from the map.
CurlHttp::~CurlHttp() {
  std::vector<CURL*> open;
  for (auto& [easy, t] : impl_->transfers) open.push_back(easy);
  for (CURL* easy : open) {
    impl_->transfers[easy]->request.complete(failedReply("cancelled"));
    impl_->drop(easy);
  }
  curl_multi_cleanup(impl_->multi);
}

HttpRequest CurlHttp::getText(const std::string& address) { return impl_->start(HttpKind::Text, address); }

HttpRequest CurlHttp::getImage(const std::string& address) { return impl_->start(HttpKind::Image, address); }

std::size_t CurlHttp::inFlight() const { return impl_->transfers.size(); }

// Lets libcurl move data, delivers what has finished, then ends what is abandoned or late.
// Finished transfers leave the map first, so one that completes in this call is not reported as
// timed out. With a limit of 30, a transfer started at 10 is late from 40 on. An abandoned one is
// dropped without a result.
void CurlHttp::poll(double now) {
  Impl& m = *impl_;
  m.now = now;
  int running = 0;
  curl_multi_perform(m.multi, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(m.multi, &left)) {
    // The handle and result are passed by value, as removing the handle makes msg invalid.
    if (msg->msg == CURLMSG_DONE) m.finish(msg->easy_handle, msg->data.result);
  }
  std::vector<CURL*> late, unwanted;
  for (auto& [easy, t] : m.transfers) {
    if (t->request.abandoned()) {
      unwanted.push_back(easy);
    } else if (now - t->startedAt >= m.limits.totalTimeoutSeconds) {
      late.push_back(easy);
    }
  }
  for (CURL* easy : unwanted) m.drop(easy);
  for (CURL* easy : late) {
    m.transfers[easy]->request.complete(failedReply("timed out"));
    m.drop(easy);
  }
}

// Sleeps until a socket is ready or the time is up. It delivers nothing itself, so poll() must
// follow.
void CurlHttp::waitForActivity(int maxMilliseconds) {
  int fds = 0;
  curl_multi_poll(impl_->multi, nullptr, 0, maxMilliseconds, &fds);
}

// Shared by the stream's thread, which fills bytes, and the reader, which empties them; m guards
// the queue, the flags, the error and the count. cap is set before the thread starts, and guard is
// used by that thread alone. received counts everything that came, so reading does not make room
// under the cap.
struct HttpStream::State {
  RedirectGuard guard;
  std::mutex m;
  std::condition_variable cv;
  std::deque<std::uint8_t> bytes;
  std::size_t received = 0, cap = 0;
  bool done = false, failed = false, cancelled = false;
  std::string error;
  std::thread thread;
};

namespace {
std::size_t onStreamData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* s = static_cast<HttpStream::State*>(user);
  const std::size_t n = size * count;
  std::lock_guard lock(s->m);
  if (s->cancelled) return 0;
  // Counted here as for the other requests: the packaged libcurl does not enforce its cap while receiving.
  if (s->received + n > s->cap) {
    s->error = "the stream is larger than allowed";
    return 0;
  }
  s->received += n;
  s->bytes.insert(s->bytes.end(), data, data + n);
  s->cv.notify_all();
  return n;
}

// libcurl calls this even while no data arrives, so a cancelled stream also ends on a stalled
// connection, where onStreamData() would not run.
int onStreamProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* s = static_cast<HttpStream::State*>(user);
  std::lock_guard lock(s->m);
  return s->cancelled ? 1 : 0;
}
}  // namespace

std::unique_ptr<HttpStream> HttpStream::open(const Network& network, const std::string& address, HttpLimits limits,
                                             std::string* why) {
  auto checked = normaliseHttpAddress(address, why);
  if (!checked) return nullptr;
  if (!network.reachable()) {
    if (why) *why = "network not reachable";
    return nullptr;
  }
  initCurlOnce();
  std::unique_ptr<HttpStream> stream(new HttpStream);
  stream->state_ = std::make_shared<State>();
  State* s = stream->state_.get();
  s->cap = limits.maxStreamBytes;
  // The thread has a bare pointer to the state, which holds because the destructor joins the
  // thread before the state goes. The limits and address are copied, since this call returns while
  // the thread runs.
  s->thread = std::thread([s, limits, url = *checked] {
    CURL* easy = curl_easy_init();
    CURLcode code = CURLE_FAILED_INIT;
    if (easy) {
      setCommonOptions(easy, url, limits, limits.maxStreamBytes, s->guard);
      curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.maxStreamSeconds * 1000));
      // Without this, the error page of a status of 400 or more would be handed to the reader as
      // media.
      curl_easy_setopt(easy, CURLOPT_FAILONERROR, 1L);
      curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onStreamData);
      curl_easy_setopt(easy, CURLOPT_WRITEDATA, s);
      curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
      curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onStreamProgress);
      curl_easy_setopt(easy, CURLOPT_XFERINFODATA, s);
      code = curl_easy_perform(easy);
      curl_easy_cleanup(easy);
    }
    std::lock_guard lock(s->m);
    s->done = true;
    if (code != CURLE_OK) {
      s->failed = true;
      // A message set by onStreamData() is kept, since libcurl's own text would speak only of a
      // write error.
      if (s->error.empty()) s->error = s->cancelled ? "cancelled" : s->guard.refused ? kLocalRedirect : curl_easy_strerror(code);
    }
    s->cv.notify_all();
  });
  return stream;
}

HttpStream::~HttpStream() {
  cancel();
  if (state_->thread.joinable()) state_->thread.join();
}

// Blocks until there are bytes, an end or a cancel. Bytes received before the end or a failure are
// handed out first; then comes 0 for a normal end or -1 for a failure. A cancel gives -1 at once,
// whatever is still held. With 10 bytes held and a size of 4, it returns 4 and leaves 6.
int HttpStream::read(std::uint8_t* buffer, int size) {
  State& s = *state_;
  std::unique_lock lock(s.m);
  s.cv.wait(lock, [&] { return s.cancelled || s.done || !s.bytes.empty(); });
  if (s.cancelled) return -1;
  if (s.bytes.empty()) return s.failed ? -1 : 0;
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, size)), s.bytes.size());
  std::copy_n(s.bytes.begin(), n, buffer);
  s.bytes.erase(s.bytes.begin(), s.bytes.begin() + static_cast<std::ptrdiff_t>(n));
  return static_cast<int>(n);
}

void HttpStream::cancel() {
  std::lock_guard lock(state_->m);
  state_->cancelled = true;
  state_->cv.notify_all();
}

std::string HttpStream::error() const {
  std::lock_guard lock(state_->m);
  return state_->error;
}

}  // namespace platform

