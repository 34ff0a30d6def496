#pragma once
// Network reachability as the game sees it: a setting (`--offline`) at start,
// changed later by the desktop program or by a test.
namespace platform {

enum class Reachability { NotReachable, ViaCarrierData, ViaLocalAreaNetwork };

class Network {
 public:
  explicit Network(bool offline = false)
      : state_(offline ? Reachability::NotReachable : Reachability::ViaLocalAreaNetwork) {}
  Reachability reachability() const { return state_; }
  bool reachable() const { return state_ != Reachability::NotReachable; }
  void setReachability(Reachability r) { state_ = r; }

 private:
  Reachability state_;
};

}  // namespace platform
