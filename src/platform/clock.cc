// The system clock, the process-wide clock slot and the date and time texts.
#include "platform/clock.h"

#include <cstdio>
#include <ctime>

namespace zelvart::platform {
namespace {

// Produces zero-padded date and time texts from one shared clock slot, which starts with the
// system clock and can be refilled through SetClock.
class SystemClock : public Clock {
 public:
  LocalDateTime Now() const override {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    LocalDateTime t;
    // std::tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    return t;
  }
};

// Built on first use, so the slot is filled before CurrentClock() dereferences it, even during
// static initialisation.
std::shared_ptr<const Clock>& Slot() {
  static std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>();
  return clock;
}

}  // namespace

const Clock& CurrentClock() { return *Slot(); }

void SetClock(std::shared_ptr<const Clock> clock) {
  Slot() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

std::string TodayText() {
  LocalDateTime t = CurrentClock().Now();
  char buf[32];
  std::snprintf(buf, sizeof(buf), "%04d/%02d/%02d", t.year, t.month, t.day);
  return buf;
}

std::string NowTimeText() {
  LocalDateTime t = CurrentClock().Now();
  char buf[32];
  std::snprintf(buf, sizeof(buf), "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return buf;
}

}  // namespace zelvart::platform
