/*
 * Bridges the program's polled requests to the browser's promise-based fetch. start() begins a
 * transfer under a fresh id in a table on Module and keeps a Transfer with the same id here.
 * JavaScript fills in status, error and bytes between polls; poll() then turns a finished entry
 * into a result through collect() and drops both records. An entry must stay until fetchDrop,
 * because fetchStatus, fetchSize, fetchCopy and fetchError read it unchecked.
 */
#include "web/fetch_http.h"

#include <emscripten.h>

#include <algorithm>

namespace web {
namespace {

// The page keeps each transfer by id until the program collects or drops it.
// A body past `cap` bytes ends the transfer as too large without keeping more.
EM_JS(void, fetchStart, (int id, const char* address, double cap), {
  const all = Module.playnestFetches || (Module.playnestFetches = {});
  const t = {done: false, status: 0, error: "", bytes: null, abort: new AbortController()};
  all[id] = t;
  const finish = (error) => { t.error = error; t.done = true; };
  fetch(UTF8ToString(address), {credentials: "omit", cache: "no-store", referrerPolicy: "no-referrer",
                                redirect: "follow", signal: t.abort.signal})
    .then(async (reply) => {
      t.status = reply.status;
      if (!/^https?:/.test(reply.url || "http:")) return finish("redirected away from http(s)");
      if (!reply.body) { t.bytes = new Uint8Array(await reply.arrayBuffer()); return finish(""); }
      const reader = reply.body.getReader();
      const parts = [];
      let size = 0;
      for (;;) {
        const {done, value} = await reader.read();
        if (done) break;
        size += value.length;
        // A body of exactly `cap` bytes passes: with a cap of 1000, chunks of 600 and 400 are
        // kept, while 600 and 401 end the transfer. finish() sets the error here, before the abort
        // can reach the catch below, because collect() compares this exact text.
        if (size > cap) { t.abort.abort(); return finish("too large"); }
        parts.push(value);
      }
      const bytes = new Uint8Array(size);
      let at = 0;
      for (const p of parts) { bytes.set(p, at); at += p.length; }
      t.bytes = bytes;
      finish("");
    })
    .catch((e) => { if (!t.done) finish(String(e && e.message || e || "fetch failed")); });
});

EM_JS(int, fetchDone, (int id), { const t = (Module.playnestFetches || {})[id]; return t && t.done ? 1 : 0; });
EM_JS(int, fetchStatus, (int id), { return Module.playnestFetches[id].status; });
EM_JS(int, fetchSize, (int id), { const b = Module.playnestFetches[id].bytes; return b ? b.length : 0; });
EM_JS(void, fetchCopy, (int id, char* to), { HEAPU8.set(Module.playnestFetches[id].bytes, to); });
// The text sits in memory from _malloc, which the caller must free; the extra byte holds the
// closing zero.
EM_JS(char*, fetchError, (int id), {
  const text = Module.playnestFetches[id].error;
  const size = lengthBytesUTF8(text) + 1;
  const at = _malloc(size);
  stringToUTF8(text, at, size);
  return at;
});
// A late callback of an aborted transfer still holds its own `t`, so it writes to the detached
// object and to no table entry.
EM_JS(void, fetchDrop, (int id), {
  const all = Module.playnestFetches || {};
  const t = all[id];
  if (t && !t.done) t.abort.abort();
  delete all[id];
});

int nextId = 1;

}  // namespace

FetchHttp::FetchHttp(const platform::Network& network, platform::HttpLimits limits)
    : network_(network), limits_(limits) {}

FetchHttp::~FetchHttp() {
  for (const Transfer& t : transfers_) fetchDrop(t.id);
}

platform::HttpRequest FetchHttp::getText(const std::string& address) { return start(platform::HttpKind::Text, address); }
platform::HttpRequest FetchHttp::getImage(const std::string& address) {
  return start(platform::HttpKind::Image, address);
}

// A refused request comes back already complete: it uses no id and never enters transfers_, so
// poll() and inFlight() do not see it.
platform::HttpRequest FetchHttp::start(platform::HttpKind kind, const std::string& address) {
  platform::HttpRequest request;
  std::string why;
  auto checked = platform::normaliseHttpAddress(address, &why);
  if (!checked) {
    request.complete(platform::failedReply(why));
    return request;
  }
  if (!network_.reachable()) {
    request.complete(platform::failedReply("network not reachable"));
    return request;
  }
  const std::size_t cap = kind == platform::HttpKind::Text ? limits_.maxTextBytes : limits_.maxImageBytes;
  const int id = nextId++;
  fetchStart(id, checked->c_str(), static_cast<double>(cap));
  // Time counts from the last poll, not from this call: after a poll at 12.0 and with a limit of
  // 10, the transfer times out at the first poll at 22.0 or later.
  transfers_.push_back({id, kind, request, now_});
  return request;
}

platform::HttpResult FetchHttp::collect(const Transfer& t) const {
  const long status = fetchStatus(t.id);
  char* errorText = fetchError(t.id);
  std::string error = errorText;
  free(errorText);
  const std::size_t cap = t.kind == platform::HttpKind::Text ? limits_.maxTextBytes : limits_.maxImageBytes;
  // Errors are judged before the status, since a transfer cut off at the cap can carry status 200.
  if (error == "too large") return platform::failedReply("reply larger than " + std::to_string(cap) + " bytes", status);
  if (!error.empty()) return platform::failedReply(error, status);
  if (status < 200 || status > 299) return platform::failedReply("HTTP status " + std::to_string(status), status);
  std::string body(static_cast<std::size_t>(fetchSize(t.id)), '\0');
  if (!body.empty()) fetchCopy(t.id, body.data());
  return platform::checkReply(t.kind, std::move(body), status, limits_);
}

void FetchHttp::poll(double now) {
  now_ = now;
  // remove_if applies this once to each transfer, so none is completed or dropped twice. Done is
  // tested before the time limit: a reply that came in before a late poll is delivered, not
  // reported as timed out.
  auto finished = [&](Transfer& t) {
    if (t.request.abandoned()) {
      fetchDrop(t.id);
      return true;
    }
    if (fetchDone(t.id)) {
      t.request.complete(collect(t));
      fetchDrop(t.id);
      return true;
    }
    if (now - t.startedAt >= limits_.totalTimeoutSeconds) {
      t.request.complete(platform::failedReply("timed out"));
      fetchDrop(t.id);
      return true;
    }
    return false;
  };
  transfers_.erase(std::remove_if(transfers_.begin(), transfers_.end(), finished), transfers_.end());
}

}  // namespace web
