#pragma once
// Listens to the push-messaging service and logs what it reports.
#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "platform/push_messaging.h"

namespace app {

class PushMessageManager : public engine::Component {
 public:
  // The two handlers take the service's events, which no scene binding can
  // carry, so nothing is reflected.
  static void reflect(engine::ClassBuilder<PushMessageManager>&) {}

  void start() override;
  void onDestroy() override;

  void OnTokenReceived(platform::PushMessaging& sender, const platform::TokenReceivedEvent& token);
  void OnMessageReceived(platform::PushMessaging& sender, const platform::MessageReceivedEvent& message);

 private:
  platform::PushMessaging* service_ = nullptr;
  std::uint64_t serviceGeneration_ = 0;
  int tokenSubscription_ = 0;
  int messageSubscription_ = 0;
};

// `text` with control characters shown as \xNN, so outside text stays one log line.
std::string oneLine(const std::string& text);

}  // namespace app
