#pragma once
// Push messages reach the game as two events, token received and message
// received, delivered from poll() on the main loop. The desktop has no push
// service of its own: tokens and messages are posted by the desktop program
// or by a test.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace platform {

struct TokenReceivedEvent {
  std::string token;
};

struct MessageReceivedEvent {
  std::string from;  // the message's sender
  std::map<std::string, std::string> data;
};

class PushMessaging {
 public:
  using TokenHandler = std::function<void(PushMessaging& sender, const TokenReceivedEvent&)>;
  using MessageHandler = std::function<void(PushMessaging& sender, const MessageReceivedEvent&)>;

  // Returns an id for unsubscribe; handlers run in subscription order.
  int subscribeTokenReceived(TokenHandler handler);
  int subscribeMessageReceived(MessageHandler handler);
  void unsubscribe(int id);

  void postToken(std::string token);
  void postMessage(MessageReceivedEvent message);

  // Delivers what was posted before this call.
  void poll();

  std::size_t subscriberCount() const { return tokenHandlers_.size() + messageHandlers_.size(); }

 private:
  int nextId_ = 1;
  std::map<int, TokenHandler> tokenHandlers_;
  std::map<int, MessageHandler> messageHandlers_;
  std::deque<std::variant<TokenReceivedEvent, MessageReceivedEvent>> queue_;
};

}  // namespace platform
