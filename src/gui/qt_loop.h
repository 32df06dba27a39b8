// The forms model's event loop on Qt: posted events, pumping, modal loops and one QTimer per
// model timer under the model's timer rules.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <map>
#include <memory>

#include "ui/event_loop.h"

namespace zelvart::gui {

class QtLoop final : public ui::EventLoop {
 public:
  QtLoop();
  ~QtLoop() override;

  std::int64_t NowMs() const override { return clock_.elapsed(); }
  void Post(std::function<void()> event) override;
  void Pump() override;
  void RunModal(ui::Form& form, const std::function<bool()>& done) override;
  void TimerChanged(ui::Timer& timer) override;
  void TimerRemoved(ui::Timer& timer) override;

 private:
  struct Entry {
    std::unique_ptr<QTimer> timer;
    bool retry_pending = false;
  };
  void Tick(ui::Timer& timer);

  QElapsedTimer clock_;
  std::unique_ptr<QObject> context_;  // receiver of queued calls; gone with the loop
  std::map<ui::Timer*, Entry> timers_;
};

}  // namespace zelvart::gui
