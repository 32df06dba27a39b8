// The event loop interface: the clock, posted events, pumping, modal loops and timers.
//
// Timer rules every loop follows (App::TimerMayFire decides the last two):
// - interval 0, disabled, form not loaded or program ended: the timer is stopped;
// - ticks coalesce: a timer that is due several times over while the UI thread is busy ticks
//   once, and counts its next interval from that tick;
// - a timer never re-enters its own running handler (its tick stays pending until it returns);
// - while a message box or a modal form is open, no timer ticks except those of the modal form
//   itself; held ticks stay pending and fire once afterwards.
// Ticks run when the UI thread is idle and inside Pump().
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>

namespace zelvart::ui {

class App;
class Form;
class Timer;

// Thrown by Pump(), RunModal() and message boxes once the program has ended, so code that was
// waiting cannot continue. Front ends catch it at their top level (App entry points do).
class ProgramEnded : public std::runtime_error {
 public:
  ProgramEnded() : std::runtime_error("the program has ended") {}
};

class EventLoop {
 public:
  virtual ~EventLoop() = default;

  // Milliseconds on the loop's clock (monotonic; the manual loop's starts at 0).
  virtual std::int64_t NowMs() const = 0;
  // Queues an event that runs after the current one (at the next pump or idle moment).
  virtual void Post(std::function<void()> event) = 0;
  // Lets pending events and due timer ticks run once ("let pending window events run").
  // Throws ProgramEnded when the program has ended.
  virtual void Pump() = 0;
  // Runs events until `done` returns true; used by Form::ShowModal for `form`.
  virtual void RunModal(Form& form, const std::function<bool()>& done) = 0;
  // A timer was created or its interval, enabled state or form state changed.
  virtual void TimerChanged(Timer& timer) = 0;
  // A timer is being destroyed.
  virtual void TimerRemoved(Timer& timer) = 0;

  // Set by App's constructor; the loop fires ticks and runs events through it.
  void Attach(App* app) { app_ = app; }

 protected:
  App* app() const { return app_; }

 private:
  App* app_ = nullptr;
};

}  // namespace zelvart::ui
