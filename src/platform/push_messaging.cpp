#include "platform/push_messaging.h"

#include "platform/guard.h"

namespace platform {

int PushMessaging::subscribeTokenReceived(TokenHandler handler) {
  int id = nextId_++;
  tokenHandlers_.emplace(id, std::move(handler));
  return id;
}

int PushMessaging::subscribeMessageReceived(MessageHandler handler) {
  int id = nextId_++;
  messageHandlers_.emplace(id, std::move(handler));
  return id;
}

void PushMessaging::unsubscribe(int id) {
  tokenHandlers_.erase(id);
  messageHandlers_.erase(id);
}

void PushMessaging::postToken(std::string token) { queue_.push_back(TokenReceivedEvent{std::move(token)}); }

void PushMessaging::postMessage(MessageReceivedEvent message) { queue_.push_back(std::move(message)); }

void PushMessaging::poll() {
  // A moved-from deque allocates its new map: a frame without messages must not.
  if (queue_.empty()) return;
  auto pending = std::move(queue_);
  queue_.clear();
  for (const auto& event : pending) {
    // A handler may unsubscribe itself or others, so walk a copy of the ids.
    if (auto* token = std::get_if<TokenReceivedEvent>(&event)) {
      auto handlers = tokenHandlers_;
      for (auto& [id, h] : handlers) {
        auto& handler = h;  // clang before 16 cannot capture a structured binding
        if (tokenHandlers_.count(id)) guarded("Push token", [&] { handler(*this, *token); });
      }
    } else {
      const auto& message = std::get<MessageReceivedEvent>(event);
      auto handlers = messageHandlers_;
      for (auto& [id, h] : handlers) {
        auto& handler = h;
        if (messageHandlers_.count(id)) guarded("Push message", [&] { handler(*this, message); });
      }
    }
  }
}

}  // namespace platform
