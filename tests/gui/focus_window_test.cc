// Keyboard focus as a user meets it under a window manager: a message box over a dialog hands
// the focus back to that dialog, the panel's header fields keep it while Enter, Tab or a click
// moves between them, and a selection that ends with Enter ends with the pointer over the
// drawing. The boxes are the real Qt boxes, answered by key presses as a user would.
#include <QApplication>
#include <QScreen>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdlib>
#include <fstream>

#include "app/program_folder.h"
#include "app/program_hooks.h"
#include "gui_fixture.h"
#include "host/globals.h"
#include "output/csv_save_form.h"
#include "panel/com_menu_form.h"
#include "rules/keyword_editor_form.h"

namespace zelvart::gui {
namespace {

using testing::Wait;
using testing::WaitFor;

class FocusWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureApp();
    drawing_ = testing::SaveTestDrawing(dir_);
  }

  void Start(int layout = 1) {
    {
      std::ofstream key(app_.path() + "/mykey.dat", std::ios::binary | std::ios::trunc);
      key << layout << "\r\n";
    }
    WindowOptions options;
    options.app_folder = app_.path();
    options.drawing = drawing_;
    options.hooks = app::ProgramStartupHooks();
    session_ = std::make_unique<WindowSession>(options);
    ASSERT_EQ(session_->Start(), Draxon_Form::LoadOutcome::kRunning);
    ASSERT_TRUE(WaitFor([&] {
      panel_ = session_->forms().Loaded<ComMenu_Form>();
      return panel_ != nullptr && panel_->DrawingSeen == 1;
    }));
    Wait(300);
  }

  QWidget* Widget(const ui::Control& c) { return session_->binder().WidgetOf(c); }

  // Real input through the X server (xdotool), so the window manager sees the clicks.
  static void X(const std::string& args) {
    ASSERT_EQ(std::system(("xdotool " + args).c_str()), 0) << args;
    Wait(150);
  }
  static void ClickOn(QWidget* w, QPoint at = QPoint(-1, -1)) {
    if (at.x() < 0) at = w->rect().center();
    const QPoint g = w->mapToGlobal(at);
    X("mousemove " + std::to_string(g.x()) + " " + std::to_string(g.y()) + " click 1");
  }
  static void Type(const std::string& text) { X("type --delay 30 '" + text + "'"); }
  static void Press(const std::string& key) { X("key " + key); }

  // Answers the next message box with Enter once it is the active window, as a user would, and
  // keeps its text. The box runs its own loop, so a timer watches for it.
  void AnswerNextBox() {
    box_text_.clear();
    auto* timer = new QTimer(&session_->window());
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box == nullptr || !box->isVisible() || !box->isActiveWindow()) continue;
        box_text_ = box->text().toStdString();
        timer->deleteLater();
        timer->stop();
        Press("Return");
        return;
      }
    });
    timer->start(100);
  }

  // Where typed keys go now: the widget with the keyboard focus, and its window.
  static std::string Describe(QWidget* w) {
    if (w == nullptr) return "(none)";
    return w->metaObject()->className() + std::string(" in ") +
           w->window()->windowTitle().toStdString();
  }

  zelvart::testing::ProgramFolder app_;
  zelvart::testing::TempDir dir_;
  std::string drawing_;
  std::unique_ptr<WindowSession> session_;
  ComMenu_Form* panel_ = nullptr;
  std::string box_text_;
};

class ActLog : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate) {
      if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow())
        std::printf("  [%s %s]\n", e->type() == QEvent::WindowActivate ? "act" : "deact",
                    w->windowTitle().toStdString().c_str());
    }
    return false;
  }
};

TEST_F(FocusWindowTest, Explore) {
  setvbuf(stdout, nullptr, _IONBF, 0);
  Start();
  ActLog log;
  qApp->installEventFilter(&log);
  KeyWord_Form* editor = nullptr;
  ClickOn(Widget(panel_->Command5));
  ASSERT_TRUE(WaitFor([&] {
    editor = session_->forms().Loaded<KeyWord_Form>();
    return editor != nullptr && Widget(editor->Text1) && Widget(editor->Text1)->isVisible();
  }));
  Wait(300);
  QGuiApplication::primaryScreen()->grabWindow(0).save("/tmp/focus1.png");
  {
    QWidget* t = Widget(editor->Text1);
    const QPoint g = t->mapToGlobal(t->rect().center());
    std::printf("text1 at %d,%d window %d,%d %dx%d visible %d\n", g.x(), g.y(), t->window()->x(), t->window()->y(), t->window()->width(), t->window()->height(), t->window()->isVisible());
  }
  ClickOn(Widget(editor->Text1));
  for (int i = 0; i < 5; ++i) {
    std::printf("c%d: %s active %s model %s\n", i, Describe(QApplication::focusWidget()).c_str(),
                QApplication::activeWindow()
                    ? QApplication::activeWindow()->windowTitle().toStdString().c_str()
                    : "-", session_->forms().Focused() ? session_->forms().Focused()->Name().c_str() : "-");
    Wait(100);
  }
  QGuiApplication::primaryScreen()->grabWindow(0).save("/tmp/focus2.png");
  std::printf("after click: %s\n", Describe(QApplication::focusWidget()).c_str());
  Type("a^b");
  AnswerNextBox();
  ClickOn(Widget(editor->Command4));
  Wait(500);
  std::printf("box: %s\n", box_text_.c_str());
  for (int i = 0; i < 5; ++i) {
    Wait(100);
    std::printf("%d: %s active %s\n", i, Describe(QApplication::focusWidget()).c_str(),
                QApplication::activeWindow()
                    ? QApplication::activeWindow()->windowTitle().toStdString().c_str()
                    : "-");
  }
  Type("x/y");
  Wait(200);
  std::printf("text1 %s, cmdline %s\n", editor->Text1.Text().c_str(),
              session_->window().command_line().text().toStdString().c_str());
}

}  // namespace
}  // namespace zelvart::gui
