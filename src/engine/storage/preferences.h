#pragma once
// The persistent preference store: 32-bit integers by string key.
//
// The file is one header line "playnest-preferences 1 crc32 XXXXXXXX" followed by a
// JSON object; the CRC-32 covers everything after the header line. Every change
// rewrites the whole store through a fresh temporary beside it (write, fsync, rename
// over the store, fsync the folder; see durable_file.h), so a crash leaves either
// the old or the new store on disk, never a mix.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// What one value in a readable store that is not a 32-bit integer does:
// the store is set aside whole (a store damaged in an unknown way), or only
// that value is refused, with one line naming it (a store of settings a
// grown-up chose, none of which may go silently with another).
enum class BadValue { SetsAsideTheStore, IsRefusedAlone };

class Preferences {
 public:
  using Observer = std::function<void(const std::string& key, std::optional<std::int32_t> value)>;

  // Opens the store in `file`, creating its folder and removing temporaries a killed
  // writer left. An unreadable store, or one over 1 MiB, is renamed to
  // "<file>.corrupt-N" (the first free N), logged in one line, and the store starts empty.
  explicit Preferences(std::filesystem::path file, BadValue badValue = BadValue::SetsAsideTheStore);

  // A lookup in a hash index beside the ordered store; no allocation.
  int getInt(std::string_view key, int fallback = 0) const;
  // Writes through to disk at once; if the write fails the value is still kept in
  // memory (and saved with the next write that succeeds) and the old file stays;
  // so it does when the store would grow past 1 MiB.
  // A key that is not valid UTF-8 is refused with a log line.
  void setInt(const std::string& key, int value);
  bool hasKey(std::string_view key) const;
  void deleteKey(const std::string& key);
  // Sets (a value) and deletes (nullopt) several keys in one write: a crash
  // leaves all of them done or none. Nothing is changed when a key is not
  // valid UTF-8 (one log line names it).
  void setMany(const std::map<std::string, std::optional<std::int32_t>>& changes);
  void deleteAll();
  const std::map<std::string, std::int32_t>& values() const;

  // Sees every setInt and deleteKey call (nullopt for a delete); deleteAll is
  // reported as a delete of each key it removed.
  void setObserver(Observer observer);
  const Observer& observer() const { return observer_; }

  const std::filesystem::path& file() const;

 private:
  void load();
  void setAside(const std::string& reason);
  void save();
  void notify(const std::string& key, std::optional<std::int32_t> value);

  std::filesystem::path file_;
  std::map<std::string, std::int32_t> values_;
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  // The same values for gets; every change to values_ is made here too.
  std::unordered_map<std::string, std::int32_t, KeyHash, std::equal_to<>> index_;
  Observer observer_;
  // False when an unreadable store could not be set aside: replacing it would
  // destroy it, so changes then live in memory only.
  bool mayReplaceFile_ = true;
  BadValue badValue_;
};

}  // namespace engine
