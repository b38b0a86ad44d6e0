#pragma once
// Push notifications as the app receives them. There is no push service on the desktop: the host
// or a test drives this source. It carries the registration token events, the notifications the
// system hands over (with the app's state at that moment), and the notification that started the
// process, if one did.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "platform/loop/slot.h"

namespace qv {

struct Notification {
  // "remoteRegistration" (a new registration token), "remote" (a push notification), or any other
  // kind the system reports.
  std::string type;
  // The registration token of a "remoteRegistration" event.
  std::string token;
  // The app's state when a "remote" notification arrived: "active" (in the foreground),
  // "inactive" (the user tapped it while the app was not in the foreground).
  std::string applicationState;
  // The notification's own data, as the sender gave it (null when none).
  nlohmann::json custom;
};

class NotificationSource {
 public:
  using Listener = std::function<void(const Notification&)>;

  // The one listener (the app), set while the Handle lives.
  [[nodiscard]] Handle setListener(Listener fn) { return listener_.set(std::move(fn)); }
  bool hasListener() const { return listener_.isSet(); }

  // Hands a notification to the listener, as the system would; without a listener it is dropped.
  void deliver(const Notification& n) { listener_(n); }

  // The notification whose tap started the process (set before the app starts).
  void setLaunchNotification(std::optional<Notification> n) { launch_ = std::move(n); }
  const std::optional<Notification>& launchNotification() const { return launch_; }

 private:
  Slot<const Notification&> listener_;
  std::optional<Notification> launch_;
};

}  // namespace qv
