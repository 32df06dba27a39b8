// Qt event loop binding of the forms model.
#include "gui/qt_loop.h"

#include <QCoreApplication>
#include <QEventLoop>

#include "ui/app.h"
#include "ui/controls.h"

namespace zelvart::gui {
namespace {

// How soon a tick held back (by a modal box or its own running handler) is tried again.
constexpr int kHeldTickRetryMs = 25;

}  // namespace

QtLoop::QtLoop() : context_(std::make_unique<QObject>()) { clock_.start(); }

QtLoop::~QtLoop() { timers_.clear(); }

void QtLoop::Post(std::function<void()> event) {
  QTimer::singleShot(0, context_.get(), [this, event = std::move(event)] {
    // An event still queued when the program ends, or run while no app is set, is dropped without
    // being called.
    if (app() == nullptr || app()->Ended()) return;
    app()->Entry(event);
  });
}

void QtLoop::Pump() {
  if (app() != nullptr && app()->Ended()) throw ui::ProgramEnded();
  if (app() != nullptr) {
    ui::App::PumpScope scope(*app());
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  } else {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  // Checked again because an event handled by the pump may itself have ended the program; the
  // caller must then unwind rather than carry on.
  if (app() != nullptr && app()->Ended()) throw ui::ProgramEnded();
}

void QtLoop::RunModal(ui::Form&, const std::function<bool()>& done) {
  if (app() != nullptr && app()->Ended()) throw ui::ProgramEnded();
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done() || (app() != nullptr && app()->Ended())) loop.quit();
  });
  poll.start();
  // `done` is asked first, so a form already closed never enters the loop; otherwise the 10 ms
  // poll notices the change, and the end of the program too.
  if (!done()) loop.exec();
  if (app() != nullptr && app()->Ended()) throw ui::ProgramEnded();
}

void QtLoop::TimerChanged(ui::Timer& timer) {
  Entry& e = timers_[&timer];
  if (!e.timer) {
    e.timer = std::make_unique<QTimer>();
    QObject::connect(e.timer.get(), &QTimer::timeout, context_.get(), [this, t = &timer] {
      if (timers_.count(t) != 0) Tick(*t);
    });
  }
  if (timer.Armed()) {
    // Starting an active QTimer begins its wait afresh, so a running timer whose interval is
    // unchanged is left alone.
    if (!e.timer->isActive() || e.timer->interval() != timer.Interval()) {
      e.timer->start(timer.Interval());
    }
  } else {
    e.timer->stop();
  }
}

void QtLoop::TimerRemoved(ui::Timer& timer) { timers_.erase(&timer); }

void QtLoop::Tick(ui::Timer& timer) {
  if (app() == nullptr || app()->Ended() || !timer.Armed()) return;
  if (app()->TimerMayFire(timer)) {
    app()->FireTimer(timer);
    return;
  }
  // Held back: the tick stays pending (once) and fires as soon as it may.
  Entry& e = timers_[&timer];
  // One retry at a time: a 10 ms timer held back ticks several times within the 25 ms wait, yet
  // leaves a single retry.
  if (e.retry_pending) return;
  e.retry_pending = true;
  QTimer::singleShot(kHeldTickRetryMs, context_.get(), [this, t = &timer] {
    // The timer may be removed during the wait. Its address serves only as a key until the entry
    // is found.
    auto it = timers_.find(t);
    if (it == timers_.end()) return;
    it->second.retry_pending = false;
    Tick(*t);
  });
}

}  // namespace zelvart::gui
