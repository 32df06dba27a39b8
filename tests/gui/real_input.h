// Real input for the window tests: mouse and keys sent through the X server (xdotool), so that
// the window manager sees them as a user's. A test that needs it derives from RealInputTest,
// which skips it without an X display or xdotool, or fails it there when
// ZELVART_REQUIRE_WINDOW_TESTS is set (continuous integration must not skip them silently).
// Input is sent and not waited for: a check that follows it waits for its condition first
// (WaitUntil). Keys go where the window manager has put the focus: Qt takes a window for active
// as soon as the program asks the window manager to activate it, before the manager has done
// so, so a test waits for `ActiveForTheManager` before it presses keys meant for a window it
// has just seen open or come back.
#pragma once

#include <gtest/gtest.h>

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QPoint>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gui_fixture.h"
#include "support/command_output.h"

namespace zelvart::gui::testing {

class RealInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string missing;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
      missing = "no X display";
    } else if (std::system("command -v xdotool >/dev/null 2>&1") != 0) {
      missing = "no xdotool";
    }
    if (!missing.empty()) {
      if (!qEnvironmentVariableIsEmpty("ZELVART_REQUIRE_WINDOW_TESTS")) {
        FAIL() << missing << ", and ZELVART_REQUIRE_WINDOW_TESTS asks for the window tests";
      }
      GTEST_SKIP() << missing;
    }
    EnsureApp();
  }

  // Runs xdotool with `args`.
  static void X(const std::string& args) {
    ASSERT_EQ(std::system(("xdotool " + args).c_str()), 0) << "xdotool " << args;
  }
  // Whether `w`'s window is on the screen where Qt has it: mapped and exposed, at the place the
  // X server gives it. A window the window manager has just listed may not be mapped yet, and a
  // click sent then goes to the window under it.
  static bool OnScreen(const QWidget* w) {
    const QWidget* window = w->window();
    if (!window->isVisible() || window->windowHandle() == nullptr ||
        !window->windowHandle()->isExposed()) {
      return false;
    }
    const std::string info =
        zelvart::testing::RunCommandLine("xwininfo -id " + std::to_string(window->winId())).output;
    const auto absolute = [&](const char* label) {
      const std::size_t at = info.find(label);
      return at == std::string::npos ? -1000000 : std::atoi(info.c_str() + at + std::strlen(label));
    };
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    return absolute("Absolute upper-left X:") == origin.x() &&
           absolute("Absolute upper-left Y:") == origin.y();
  }
  // Moves the pointer to `at` in `w` (its centre by default) and clicks the left button there,
  // once `w`'s window is on the screen.
  static void ClickOn(QWidget* w, QPoint at = QPoint(-1, -1)) {
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(WaitUntil(std::string("the window of the ") + w->metaObject()->className() +
                              " clicked on to be on the screen",
                          [&] { return OnScreen(w); }));
    if (at.x() < 0) at = w->rect().center();
    const QPoint g = w->mapToGlobal(at);
    X("mousemove " + std::to_string(g.x()) + " " + std::to_string(g.y()) + " click 1");
  }
  // Types `text` as keys; "--" lets it begin with a minus sign.
  static void Type(const std::string& text) { X("type --delay 30 -- '" + text + "'"); }
  // Presses and releases a key or a combination in xdotool's names ("Return", "ctrl+z").
  static void Press(const std::string& keys) { X("key " + keys); }
  // Whether `w`'s window is the one the window manager has made active (its _NET_ACTIVE_WINDOW),
  // so that keys and its own bindings (Alt+F4) go to it; Qt's own view may be ahead of it. On a
  // display without a window manager Qt's view is the only one.
  static bool ActiveForTheManager(const QWidget* w) {
    if (w == nullptr || !w->isVisible()) return false;
    const std::string answer =
        zelvart::testing::RunCommandLine("xdotool getactivewindow 2>&1").output;
    if (answer.find("not to support _NET_ACTIVE_WINDOW") != std::string::npos) {
      return w->isActiveWindow();
    }
    return std::strtoull(answer.c_str(), nullptr, 10) == w->window()->winId();
  }
};

// Notes when a key reaches a widget: a key nothing answers (F12), sent after others, tells that
// they have all been handled.
class KeySeen : public QObject {
 public:
  KeySeen(QWidget* widget, int key) : key_(key) { widget->installEventFilter(this); }
  bool seen() const { return seen_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == key_) {
      seen_ = true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  int key_;
  bool seen_ = false;
};

}  // namespace zelvart::gui::testing
