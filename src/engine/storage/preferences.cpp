/*
 * Keeps named 32-bit integers in memory and mirrors them to one checksummed text file. The
 * constructor loads the file through readFile and decode; a file that fails either is renamed out
 * of the way by setAside and the store starts empty. A change updates both values_, the ordered
 * map that encode writes, and index_, which lookups read, then saves the whole store and tells the
 * observer. A failed save is logged and the change stays in memory.
 */
#include "engine/storage/preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>
#include <system_error>

#include "engine/storage/durable_file.h"
#include "engine/core/log.h"

namespace engine {
namespace {

static_assert(sizeof(int) == sizeof(std::int32_t), "preference values are 32-bit ints");

namespace fs = std::filesystem;

constexpr std::string_view kHeaderPrefix = "playnest-preferences 1 crc32 ";
constexpr std::size_t kCrcDigits = 8;
// Far above what the program writes (a few dozen keys), far below what makes
// every write slow: a store past it is set aside, a write past it refused.
constexpr std::size_t kMaxStoreBytes = 1u << 20;
constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

std::uint32_t crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    // The mask 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
    // polynomial is applied without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string errnoMessage() { return std::error_code(errno, std::generic_category()).message(); }

// The file body is JSON, which holds only UTF-8 text; the serializer is the judge.
bool isUtf8(const std::string& key) {
  // Building the value does not check the text; dump does, and throws on invalid UTF-8.
  try {
    (void)nlohmann::json(key).dump();
    return true;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

std::string encode(const std::map<std::string, std::int32_t>& values) {
  // The map is ordered, so equal stores give equal bytes. The checksum covers the body with its
  // newline; an empty store is {} and a newline.
  std::string body = nlohmann::json(values).dump() + "\n";
  char digits[kCrcDigits + 1];
  std::snprintf(digits, sizeof digits, "%08x", crc32(body));
  return std::string(kHeaderPrefix) + digits + "\n" + body;
}

struct Decoded {
  std::map<std::string, std::int32_t> values;
  std::string error;  // empty when the text is a good store
  std::vector<std::string> refused;  // values left out, each why (a store that keeps the valid ones)
};

// Large positive numbers parse as unsigned and would wrap if read as signed.
bool fitsInt32(const nlohmann::json& value) {
  // Read as signed, 18446744073709551615 would become -1 and pass.
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax);
  return value.get<std::int64_t>() >= kMin && value.get<std::int64_t>() <= kMax;
}

Decoded decode(std::string_view text, BadValue policy) {
  // The prefix takes 29 characters and the digits 8, so the newline stands at index 37 and the
  // body starts at 38. The size test comes first so that index 37 exists.
  std::size_t headerEnd = kHeaderPrefix.size() + kCrcDigits;
  if (text.size() <= headerEnd || text.substr(0, kHeaderPrefix.size()) != kHeaderPrefix ||
      text[headerEnd] != '\n')
    return {{}, "no preference header", {}};
  std::uint32_t expected = 0;
  const char* digits = text.data() + kHeaderPrefix.size();
  auto [end, ec] = std::from_chars(digits, digits + kCrcDigits, expected, 16);
  // from_chars stops quietly at the first character that is no hex digit, so the end pointer shows
  // whether all eight were read.
  if (ec != std::errc() || end != digits + kCrcDigits) return {{}, "malformed checksum", {}};
  std::string_view body = text.substr(headerEnd + 1);
  if (crc32(body) != expected) return {{}, "checksum mismatch", {}};

  // With exceptions off, text that does not parse gives a discarded value, which is no object
  // either; one test covers both.
  nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
  if (!json.is_object()) return {{}, "body is not a JSON object", {}};
  Decoded decoded;
  for (auto& [key, value] : json.items()) {
    // The key came from the file: quoted as JSON, it cannot break the log line.
    std::string fault;
    // 1.0 and true are refused here too: only numbers written as integers count.
    if (!value.is_number_integer())
      fault = "value of " + nlohmann::json(key).dump() + " is not an integer";
    else if (!fitsInt32(value))
      fault = "value of " + nlohmann::json(key).dump() + " is out of 32-bit range";
    if (fault.empty()) {
      decoded.values.emplace(key, static_cast<std::int32_t>(value.get<std::int64_t>()));
      continue;
    }
    if (policy == BadValue::SetsAsideTheStore) return {{}, fault, {}};
    decoded.refused.push_back(std::move(fault));
  }
  return decoded;
}

std::string tooLarge() { return "larger than " + std::to_string(kMaxStoreBytes) + " bytes"; }

// Reads the whole file; nullopt with `error` set when it cannot be read or
// holds more than kMaxStoreBytes (counted while reading: the file may grow).
std::optional<std::string> readFile(const fs::path& path, std::string& error) {
  int fd = openRegularFile(path, O_RDONLY, error);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[4096];
  for (;;) {
    // Checked before each read, so the text exceeds the limit by at most one buffer, and a store
    // of exactly 1048576 bytes still passes.
    if (text.size() > kMaxStoreBytes) {
      error = tooLarge();
      ::close(fd);
      return std::nullopt;
    }
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read: " + errnoMessage();
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

}  // namespace

Preferences::Preferences(std::filesystem::path file, BadValue badValue) : file_(std::move(file)), badValue_(badValue) {
  std::string failure;
  if (file_.has_parent_path() && !makeFolders(file_.parent_path(), failure))
    log("preferences: cannot create folder " + file_.parent_path().string() + " (" + failure +
        "); changes will stay in memory until it can be written");
  removeStaleTemporaries(file_);
  load();
}

void Preferences::load() {
  std::error_code ec;
  // symlink_status does not follow links, so a link to nowhere counts as present and goes on to
  // the read.
  if (!fs::exists(fs::symlink_status(file_, ec))) return;  // a fresh install: empty store
  std::string error;
  std::optional<std::string> text = readFile(file_, error);
  if (text) {
    Decoded decoded = decode(*text, badValue_);
    if (decoded.error.empty()) {
      values_ = std::move(decoded.values);
      index_.insert(values_.begin(), values_.end());
      // Refused values are not in values_, so the next save writes the file without them.
      for (const std::string& why : decoded.refused)
        log("preferences: " + file_.string() + ": the " + why + " and is refused; the other values are kept");
      return;
    }
    error = decoded.error;
  }
  setAside(error);
}

void Preferences::setAside(const std::string& reason) {
  std::error_code ec;
  fs::path aside;
  int n = 0;
  // Takes the first free number, counting from 1, since a rename could replace an earlier file of
  // that name.
  do aside = file_.string() + ".corrupt-" + std::to_string(++n);
  while (fs::exists(fs::symlink_status(aside, ec)));
  fs::rename(file_, aside, ec);
  if (!ec) {
    log("preferences: " + file_.string() + " could not be read (" + reason + "); set aside as " +
        aside.string() + ", starting with an empty store");
    return;
  }
  // From here on save returns at once, so the file that could not be moved is not overwritten.
  mayReplaceFile_ = false;
  log("preferences: " + file_.string() + " could not be read (" + reason + ") nor set aside (" +
      ec.message() + "); starting with an empty store kept in memory only, the file is left as it is");
}

void Preferences::save() {
  if (!mayReplaceFile_) return;
  std::string encoded = encode(values_);
  // The same limit as in readFile applies to header and body together, so a saved store is not too
  // large to read back.
  if (encoded.size() > kMaxStoreBytes) {
    log("preferences: could not save " + file_.string() + " (the store would be " + tooLarge() +
        "); the change is kept in memory and the previous file is untouched");
    return;
  }
  DurableWrite written = replaceFileDurably(file_, encoded);
  std::error_code ec;
  std::string failure;
  // The whole store is in memory, so a folder removed under the program loses nothing.
  if (!written.ok() && file_.has_parent_path() && !fs::exists(file_.parent_path(), ec) &&
      makeFolders(file_.parent_path(), failure)) {
    // Tried once more only because the folder is back; other failures go straight to the log.
    written = replaceFileDurably(file_, encoded);
    if (written.ok()) {
      log("preferences: the folder " + file_.parent_path().string() + " had gone; made it again and saved the store there");
      return;
    }
  }
  if (!written.ok()) {
    log("preferences: could not save " + file_.string() + " (" + written.failure +
        "); the change is kept in memory and the previous file is untouched");
    return;
  }
  if (!written.syncFailure.empty())
    log("preferences: saved " + file_.string() + " but could not make it durable (" + written.syncFailure + ")");
}

void Preferences::notify(const std::string& key, std::optional<std::int32_t> value) {
  if (observer_) observer_(key, value);
}

int Preferences::getInt(std::string_view key, int fallback) const {
  auto it = index_.find(key);
  return it == index_.end() ? fallback : it->second;
}

void Preferences::setInt(const std::string& key, int value) {
  // encode would throw on such a key, so it is stopped before either map changes.
  if (!isUtf8(key)) {
    // The replace handler is needed because the default dump would throw on this very key.
    log("preferences: key " + nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
        " is not valid UTF-8 text and cannot be stored; use a text key");
    return;
  }
  values_[key] = value;
  index_[key] = value;
  save();
  notify(key, value);
}

bool Preferences::hasKey(std::string_view key) const { return index_.find(key) != index_.end(); }

void Preferences::deleteKey(const std::string& key) {
  index_.erase(key);
  // A key that was not stored costs no write, yet the observer is still told.
  if (values_.erase(key) > 0) save();
  notify(key, std::nullopt);
}

void Preferences::setMany(const std::map<std::string, std::optional<std::int32_t>>& changes) {
  // The keys are all checked before the first change, so a bad one leaves the store as it was.
  for (const auto& [key, value] : changes)
    if (!isUtf8(key)) {
      log("preferences: key " + nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
          " is not valid UTF-8 text and cannot be stored; nothing of this change is stored");
      return;
    }
  for (const auto& [key, value] : changes) {
    if (value) {
      values_[key] = *value;
      index_[key] = *value;
    } else {
      values_.erase(key);
      index_.erase(key);
    }
  }
  // One write for the whole set: three changes give one save and three notifications, sent once
  // all are in place.
  if (!changes.empty()) save();
  for (const auto& [key, value] : changes) notify(key, value);
}

void Preferences::deleteAll() {
  if (values_.empty()) return;
  // Kept so the observer can be told of each key after the store is emptied and saved; a
  // moved-from map has no promised content, hence the clear.
  auto removed = std::move(values_);
  values_.clear();
  index_.clear();
  save();
  for (auto& [key, value] : removed) notify(key, std::nullopt);
}

const std::map<std::string, std::int32_t>& Preferences::values() const { return values_; }

void Preferences::setObserver(Observer observer) { observer_ = std::move(observer); }

const std::filesystem::path& Preferences::file() const { return file_; }

}  // namespace engine
