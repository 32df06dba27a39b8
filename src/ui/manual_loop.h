// The event loop of tests and batch runs: a clock that moves only when told to.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/event_loop.h"

namespace zelvart::ui {

class ManualLoop final : public EventLoop {
 public:
  ManualLoop() = default;

  std::int64_t NowMs() const override { return now_; }
  void Post(std::function<void()> event) override;
  // Runs the actions queued with AtNextPump, posted events, then every overdue timer once in
  // the order of their due times. Never moves the clock.
  void Pump() override;
  // Runs the scripted actions queued with OnModal for the form's name (and posted events);
  // throws std::logic_error when the form is still open afterwards (the script forgot to
  // close it), so a test cannot hang.
  void RunModal(Form& form, const std::function<bool()>& done) override;
  void TimerChanged(Timer& timer) override;
  void TimerRemoved(Timer& timer) override;

  // Idle time passes: posted events run, and every tick due within `ms` runs at its due time
  // in time order (timers due at the same moment in creation order).
  void Advance(std::int64_t ms);
  // Busy time passes: the clock moves and nothing runs; the ticks that fell due are pending and
  // run once each at the next Pump() or Advance().
  void Elapse(std::int64_t ms);
  // A user action that arrives while a long run lets events run: it runs inside the next
  // Pump() called by the program (not at idle).
  void AtNextPump(std::function<void()> action);
  // What the user does in the modal form `form_name` the next time it is shown modal.
  void OnModal(std::string form_name, std::function<void(Form&)> action);

  // When the next tick of `timer` is due; -1 when it is stopped.
  std::int64_t DueAt(const Timer& timer) const;
  int PendingModalScripts() const;

 private:
  struct Entry {
    Timer* timer;
    bool armed;
    std::int64_t due;
  };
  Entry* FindEntry(const Timer& timer);
  const Entry* FindEntry(const Timer& timer) const;
  // The armed timer due earliest at or before `limit` that may tick now; nullptr if none.
  Timer* NextDue(std::int64_t limit);
  void FireAt(Timer& timer);
  void RunPosted();

  std::int64_t now_ = 0;
  std::vector<Entry> timers_;
  std::deque<std::function<void()>> posted_;
  std::deque<std::function<void()>> at_next_pump_;
  std::map<std::string, std::deque<std::function<void(Form&)>>> modal_scripts_;
};

}  // namespace zelvart::ui
