/*
 * Fetches the server's date and time and keeps them in the instance that sharedInstance refers to.
 * awake() settles which instance stays, start() runs the getTime() routine, and store() splits a
 * reply of the form date/time. Until a reply with both parts is stored, the date and time are
 * empty and getCurrentDateNow() throws.
 */
#include "daily/time_manager.h"

#include <stdexcept>

#include "daily/content_request.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace daily {

engine::Ref<TimeManager> TimeManager::sharedInstance;

// Returns at least one part, even for an empty text, so parts[0] can be read without a check.
std::vector<std::string> splitAll(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (;;) {
    std::size_t at = text.find(separator, from);
    parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return parts;
    from = at + 1;
  }
}

// A content path, so the time comes from the content host, or from the local
// clock when no host is set.
TimeManager::TimeManager() : _url(platform::kTimeScriptPath) {}

void TimeManager::awake() {
  if (!sharedInstance) {
    sharedInstance = this;
  } else if (sharedInstance.tryGet() != this) {
    runtime().destroy(object());
    return;
  }
  object().setSurvivesLoads(true);
}

void TimeManager::start() {
  engine::log("==> TimeManager script is Ready.");
  startRoutine(getTime());
}

engine::Routine TimeManager::getTime() {
  engine::log("==> step 1. Getting info from internet now!");
  platform::HttpRequest request = requestContent(*this, platform::HttpKind::Text, _url);
  auto done = engine::until([request] { return request.isDone(); });
  co_await done;
  if (!usableReply(*this, "time", _url, request.result())) co_return;
  engine::log("==> step 2. Got the info from internet!");
  store(request.result().body);
}

void TimeManager::store(const std::string& reply) {
  _timeData = reply;
  std::vector<std::string> parts = splitAll(_timeData, '/');
  // The server's words, escaped: a reply can neither forge a line nor reach a terminal.
  engine::log("The date is : " + engine::escapedForLog(parts[0]));
  // A reply without '/' changes only _timeData; the stored date and time stay as they were. Parts
  // after the second are ignored.
  if (parts.size() < 2) return;
  engine::log("The time is : " + engine::escapedForLog(parts[1]));
  _currentDate = parts[0];
  _currentTime = parts[1];
}

std::int32_t TimeManager::getCurrentDateNow() const {
  std::vector<std::string> parts = splitAll(_currentDate, '-');
  if (parts.size() < 3) throw std::invalid_argument("TimeManager: the date '" + _currentDate + "' has no three parts");
  // Joined without padding: "2026-1-5" gives 202615, while "2026-01-05" gives 20260105.
  std::string joined = parts[0] + parts[1] + parts[2];
  if (joined.empty()) throw std::invalid_argument("TimeManager: the date '" + _currentDate + "' holds no digits");
  std::int64_t value = 0;
  for (char c : joined) {
    if (c < '0' || c > '9') throw std::invalid_argument("TimeManager: the date '" + _currentDate + "' is not a number");
    value = value * 10 + (c - '0');
    // Checked after each digit, so value never exceeds INT32_MAX before the next multiplication
    // and the 64-bit sum cannot overflow.
    if (value > INT32_MAX) throw std::invalid_argument("TimeManager: the date '" + _currentDate + "' is too large");
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace daily
