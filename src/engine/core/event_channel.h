#pragma once
// A multicast event: handlers subscribed by a receiving component and an
// operation name, called in subscription order when the channel is raised.
// Channels may live outside any scene (a shared asset object) and so outlive
// their receivers: a destroyed receiver is skipped and forgotten.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"

namespace engine {

template <class... Args>
class EventChannel {
 public:
  using Handler = std::function<void(Args...)>;

  // A second subscription of the same receiver and operation is ignored,
  // so a handler is never called twice for one raise.
  void subscribe(Component& receiver, std::string operation, Handler handler) {
    if (find(receiver, operation) != npos) return;
    entries_.push_back(Entry{Ref<Component>(&receiver), std::move(operation), std::move(handler), false});
  }

  // Removes the subscription matched by receiver and operation; safe inside raise.
  void unsubscribe(const Component& receiver, const std::string& operation) {
    std::size_t i = find(receiver, operation);
    if (i == npos) return;
    entries_[i].removed = true;
    if (raising_ == 0) compact();
  }

  // Calls every live handler in subscription order, each inside the
  // runtime's fault boundary. Handlers subscribed during the raise wait for
  // the next one; handlers removed during it are not called.
  void raise(Args... args) {
    ++raising_;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (entries_[i].removed) continue;
      Component* receiver = entries_[i].receiver.tryGet();
      if (!receiver) {
        entries_[i].removed = true;
        continue;
      }
      // Copied: the handler may subscribe and so move the list.
      Handler handler = entries_[i].handler;
      const std::string where = "event " + entries_[i].operation;
      receiver->runtime().guard(*receiver, where.c_str(), [&] { handler(args...); });
    }
    if (--raising_ == 0) compact();
  }

  bool subscribed(const Component& receiver, const std::string& operation) const {
    return find(receiver, operation) != npos;
  }
  // Live subscriptions.
  std::size_t size() const {
    std::size_t n = 0;
    for (auto& e : entries_)
      if (!e.removed && e.receiver) ++n;
    return n;
  }
  void clear() {
    for (auto& e : entries_) e.removed = true;
    if (raising_ == 0) compact();
  }

 private:
  struct Entry {
    Ref<Component> receiver;
    std::string operation;
    Handler handler;
    bool removed;
  };
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  std::size_t find(const Component& receiver, const std::string& operation) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const Entry& e = entries_[i];
      if (!e.removed && e.receiver.tryGet() == &receiver && e.operation == operation) return i;
    }
    return npos;
  }
  void compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.removed || !e.receiver; });
  }

  std::vector<Entry> entries_;
  int raising_ = 0;
};

}  // namespace engine
