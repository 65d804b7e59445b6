// The landing that a fault on this thread goes to, set for the length of one
// guarded call and put back as it was however the call ends, so that a guard
// started inside a guarded call lands in its own. Both platforms' fault
// guards use it, each with its own Landing and its own thread's slot.
#pragma once

namespace host {

template <class Landing>
class ActiveLanding {
 public:
  ActiveLanding(Landing*& slot, Landing* landing) : slot_(slot), previous_(slot) { slot_ = landing; }
  ~ActiveLanding() { slot_ = previous_; }
  ActiveLanding(const ActiveLanding&) = delete;
  ActiveLanding& operator=(const ActiveLanding&) = delete;

 private:
  Landing*& slot_;
  Landing* previous_;
};

}  // namespace host
