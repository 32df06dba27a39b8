// The manual event loop: a clock moved by the caller, posted events and timer ticks.
#include "ui/manual_loop.h"

#include <algorithm>

#include "ui/app.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace zelvart::ui {

// Simulates time for forms: now_ moves only through Advance, Elapse and timer ticks, while events,
// pump actions and modal scripts wait in queues. TimerChanged registers a timer and its due time,
// NextDue picks the earliest one allowed to tick, and FireAt moves the clock and fires it. Posted
// events are drained before the first tick and after each one, so what a handler posts runs before
// the next timer.
ManualLoop::Entry* ManualLoop::FindEntry(const Timer& timer) {
  for (Entry& e : timers_) {
    if (e.timer == &timer) return &e;
  }
  return nullptr;
}

const ManualLoop::Entry* ManualLoop::FindEntry(const Timer& timer) const {
  for (const Entry& e : timers_) {
    if (e.timer == &timer) return &e;
  }
  return nullptr;
}

void ManualLoop::TimerChanged(Timer& timer) {
  Entry* e = FindEntry(timer);
  if (e == nullptr) {
    timers_.push_back(Entry{&timer, false, 0});
    e = &timers_.back();
  }
  // Any change of interval or enabled state starts the count afresh.
  e->armed = timer.Armed();
  e->due = now_ + timer.Interval();
}

void ManualLoop::TimerRemoved(Timer& timer) {
  std::erase_if(timers_, [&](const Entry& e) { return e.timer == &timer; });
}

std::int64_t ManualLoop::DueAt(const Timer& timer) const {
  const Entry* e = FindEntry(timer);
  return e != nullptr && e->armed ? e->due : -1;
}

Timer* ManualLoop::NextDue(std::int64_t limit) {
  const Entry* best = nullptr;
  for (const Entry& e : timers_) {
    if (!e.armed || e.due > limit) continue;
    if (app() == nullptr || !app()->TimerMayFire(*e.timer)) continue;
    // The strict comparison keeps the earlier entry on a tie, so timers due together tick in the
    // order they were registered.
    if (best == nullptr || e.due < best->due) best = &e;
  }
  return best != nullptr ? best->timer : nullptr;
}

void ManualLoop::FireAt(Timer& timer) {
  Entry* e = FindEntry(timer);
  // An overdue tick never turns the clock back. With interval 100, due at 100 and the clock at
  // 350, it fires at 350 and is next due at 450; the ticks for 200 and 300 are dropped.
  now_ = std::max(now_, e->due);
  // The next interval counts from this tick, so overdue ticks coalesce into this one.
  e->due = now_ + timer.Interval();
  // The entry is updated before this call, since the handler may add or remove timers and so
  // invalidate e.
  app()->FireTimer(timer);
}

void ManualLoop::Post(std::function<void()> event) { posted_.push_back(std::move(event)); }

void ManualLoop::RunPosted() {
  while (!posted_.empty()) {
    // Taken off the queue before it runs, so the event can post more or re-enter this loop without
    // being repeated.
    std::function<void()> event = std::move(posted_.front());
    posted_.pop_front();
    if (app() == nullptr || app()->Ended()) continue;
    app()->Entry(event);
  }
}

void ManualLoop::Pump() {
  if (app() == nullptr) return;
  if (app()->Ended()) throw ProgramEnded();
  App::PumpScope scope(*app());
  while (!at_next_pump_.empty()) {
    std::function<void()> action = std::move(at_next_pump_.front());
    at_next_pump_.pop_front();
    app()->Entry(action);
  }
  RunPosted();
  // Every overdue timer ticks once, earliest first.
  std::vector<Timer*> fired;
  while (Timer* t = NextDue(now_)) {
    if (std::find(fired.begin(), fired.end(), t) != fired.end()) break;
    fired.push_back(t);
    FireAt(*t);
    RunPosted();
  }
  if (app()->Ended()) throw ProgramEnded();
}

void ManualLoop::Advance(std::int64_t ms) {
  if (app() == nullptr || ms < 0) return;
  // From 0 with interval 100, Advance(250) ticks at 100 and 200 and leaves the clock at 250.
  const std::int64_t target = now_ + ms;
  RunPosted();
  while (!app()->Ended()) {
    Timer* t = NextDue(target);
    if (t == nullptr) break;
    FireAt(*t);
    RunPosted();
  }
  now_ = std::max(now_, target);
}

void ManualLoop::Elapse(std::int64_t ms) {
  if (ms > 0) now_ += ms;
}

void ManualLoop::AtNextPump(std::function<void()> action) {
  at_next_pump_.push_back(std::move(action));
}

void ManualLoop::OnModal(std::string form_name, std::function<void(Form&)> action) {
  modal_scripts_[std::move(form_name)].push_back(std::move(action));
}

int ManualLoop::PendingModalScripts() const {
  int n = 0;
  for (const auto& [name, queue] : modal_scripts_) n += static_cast<int>(queue.size());
  return n;
}

void ManualLoop::RunModal(Form& form, const std::function<bool()>& done) {
  if (app() == nullptr) return;
  if (app()->Ended()) throw ProgramEnded();
  RunPosted();
  auto it = modal_scripts_.find(form.Name());
  // At most one action is used per showing; if posted events have already closed the form, the
  // action stays queued for a later one.
  if (!done() && it != modal_scripts_.end() && !it->second.empty()) {
    std::function<void(Form&)> action = std::move(it->second.front());
    it->second.pop_front();
    action(form);
    RunPosted();
  }
  if (app()->Ended()) throw ProgramEnded();
  if (!done()) {
    throw std::logic_error("modal form " + form.Name() +
                           " is still open: the script has no action that closes it");
  }
}

}  // namespace zelvart::ui
