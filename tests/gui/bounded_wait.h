// Waits of the window tests, every one bounded: a wait for a condition ends when the condition
// holds or its time is up, and then fails naming what it waited for; a box or dialog the test
// answers is answered as soon as it shows, and one that does not show fails the test instead of
// leaving the code that opens it waiting for a user.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>

namespace zelvart::gui::testing {

// How long a wait lasts at most unless it says otherwise; generous, for a loaded machine.
inline constexpr int kWaitMs = 10000;

// Runs events until `done` holds or `ms` milliseconds have passed; returns `done()`.
inline bool RunEventsUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() >= ms) return done();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);  // leaves the processor to the X server and the window manager
  }
  return true;
}

// Runs events until `done` holds, at most `ms` milliseconds; past that, a failure that names
// `what`. Use it as ASSERT_TRUE(WaitUntil(...)) or EXPECT_TRUE(WaitUntil(...)), before a check
// that depends on events still to come (input, a timer, the window manager).
[[nodiscard]] inline ::testing::AssertionResult WaitUntil(const std::string& what,
                                                          const std::function<bool()>& done,
                                                          int ms = kWaitMs) {
  if (RunEventsUntil(done, ms)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "waited " << ms << " ms for " << what;
}

// The visible top-level windows, as a failure names them: class, title and a box's text.
inline std::string OpenWindows() {
  std::string out;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    out += std::string(out.empty() ? "" : ", ") + w->metaObject()->className() + " \"" +
           w->windowTitle().toStdString() + "\"";
    if (auto* box = qobject_cast<QMessageBox*>(w)) out += " (" + box->text().toStdString() + ")";
    if (w == QApplication::activeModalWidget()) out += " modal";
  }
  return out.empty() ? "(none)" : out;
}

// Answers a box or dialog that the code under test opens, as a user would. From its making it
// offers `take` every visible top-level widget (the active modal one first) every 20 ms until
// `take` answers one and returns true; `take` returns false for a widget it does not await.
// Nothing taken within `ms` fails the test naming `what` and the windows that are open; from then
// on any modal window is closed (rejected) as it shows, so that the code that opened it returns
// instead of waiting for ever. Nothing taken by the time this ends fails the test as well.
class AnswerWhenShown {
 public:
  AnswerWhenShown(std::string what, std::function<bool(QWidget*)> take, int ms = kWaitMs)
      : what_(std::move(what)), take_(std::move(take)), ms_(ms) {
    clock_.start();
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start(20);
  }
  AnswerWhenShown(const AnswerWhenShown&) = delete;
  AnswerWhenShown& operator=(const AnswerWhenShown&) = delete;
  ~AnswerWhenShown() {
    timer_.stop();
    if (!taken_ && !late_) ADD_FAILURE() << what_ << " did not show; open: " << OpenWindows();
  }

  bool taken() const { return taken_; }

 private:
  void Look() {
    if (in_take_) return;  // a nested event loop of the answer itself
    if (taken_) {
      // Answered: the window must go within the same time, or it is closed here, so that a
      // click that missed cannot leave the test in the window's own loop.
      if (answered_ == nullptr || !answered_->isVisible()) {
        timer_.stop();
      } else if (answered_clock_.elapsed() >= ms_) {
        timer_.stop();
        ADD_FAILURE() << what_ << " was answered but still open after " << ms_ << " ms; closed it";
        if (auto* dialog = qobject_cast<QDialog*>(answered_.data())) {
          dialog->reject();
        } else {
          answered_->close();
        }
      }
      return;
    }
    if (late_) {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        ADD_FAILURE() << "closed " << OpenWindows() << " while waiting for " << what_;
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
          dialog->reject();
        } else {
          modal->close();
        }
      }
      return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal->isVisible() && Take(modal)) return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w != modal && w->isVisible() && Take(w)) return;
    }
    if (clock_.elapsed() < ms_) return;
    late_ = true;
    ADD_FAILURE() << what_ << " did not show within " << ms_ << " ms; open: " << OpenWindows();
  }
  bool Take(QWidget* w) {
    in_take_ = true;
    const bool took = take_(w);
    in_take_ = false;
    if (!took) return false;
    taken_ = true;
    answered_ = w;
    answered_clock_.start();
    return true;
  }

  std::string what_;
  std::function<bool(QWidget*)> take_;
  int ms_;
  QElapsedTimer clock_;
  QTimer timer_;
  bool taken_ = false;
  bool late_ = false;
  bool in_take_ = false;
  QPointer<QWidget> answered_;
  QElapsedTimer answered_clock_;
};

// A `take` for AnswerWhenShown: a widget of type T that `wanted` accepts (any, without it) is
// handed to `answer`.
template <class T>
std::function<bool(QWidget*)> Take(std::function<void(T*)> answer,
                                   std::function<bool(T*)> wanted = nullptr) {
  return [answer = std::move(answer), wanted = std::move(wanted)](QWidget* w) {
    T* t = qobject_cast<T*>(w);
    if (t == nullptr || (wanted && !wanted(t))) return false;
    answer(t);
    return true;
  };
}

}  // namespace zelvart::gui::testing
