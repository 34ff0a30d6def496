#include "app/push_message_manager.h"

#include "engine/core/log.h"
#include "platform/services.h"

namespace app {

std::string oneLine(const std::string& text) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7f) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void PushMessageManager::start() {
  service_ = &platform::services().push;
  serviceGeneration_ = platform::servicesGeneration();
  // The handlers hold the component weakly: a service that outlives it (or
  // one it could not unsubscribe from) calls nothing.
  engine::Ref<PushMessageManager> self(this);
  tokenSubscription_ = service_->subscribeTokenReceived(
      [self](platform::PushMessaging& s, const platform::TokenReceivedEvent& e) {
        if (auto* me = self.tryGet()) me->OnTokenReceived(s, e);
      });
  messageSubscription_ = service_->subscribeMessageReceived(
      [self](platform::PushMessaging& s, const platform::MessageReceivedEvent& e) {
        if (auto* me = self.tryGet()) me->OnMessageReceived(s, e);
      });
}

// Unsubscribes only from the service it subscribed to, which is gone once
// another set of services has been installed.
void PushMessageManager::onDestroy() {
  if (!service_ || serviceGeneration_ != platform::servicesGeneration()) return;
  service_->unsubscribe(tokenSubscription_);
  service_->unsubscribe(messageSubscription_);
  service_ = nullptr;
}

// The token identifies the device, so it is never written anywhere.
void PushMessageManager::OnTokenReceived(platform::PushMessaging&, const platform::TokenReceivedEvent&) {
  engine::log("Received a registration token");
}

void PushMessageManager::OnMessageReceived(platform::PushMessaging&, const platform::MessageReceivedEvent& message) {
  engine::log("Received a message from: " + oneLine(message.from));
}

}  // namespace app
