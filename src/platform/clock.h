// The wall clock, injectable so that tests and scripted runs see a fixed date and time.
#pragma once

#include <memory>
#include <string>

namespace zelvart::platform {

struct LocalDateTime {
  int year = 2000, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalDateTime Now() const = 0;
};

// The process-wide clock; the system clock unless a test or script installed another.
const Clock& CurrentClock();
// Installs a clock (nullptr restores the system clock). Not thread-safe; call at start-up.
void SetClock(std::shared_ptr<const Clock> clock);

class FixedClock : public Clock {
 public:
  explicit FixedClock(LocalDateTime t) : t_(t) {}
  LocalDateTime Now() const override { return t_; }
  void Set(LocalDateTime t) { t_ = t; }

 private:
  LocalDateTime t_;
};

std::string TodayText();    // "yyyy/MM/dd" of CurrentClock()
std::string NowTimeText();  // "HH:mm:ss" of CurrentClock()

}  // namespace zelvart::platform
