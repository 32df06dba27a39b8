// Keyboard focus as a user meets it under a window manager: a message box over a dialog hands
// the focus back to that dialog, the panel's header fields keep it while Enter, Tab or a click
// moves between them, and a selection that ends with Enter ends with the pointer over the
// drawing. The boxes are the real Qt boxes, answered by key presses as a user would.
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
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
    // Real input needs an X server and xdotool (scripts/setup installs it with Xvfb).
    if (qEnvironmentVariableIsEmpty("DISPLAY") ||
        std::system("command -v xdotool >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "no X display or no xdotool";
    }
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
    session_ = testing::StartWindow(options);
    panel_ = session_->forms().Loaded<ComMenu_Form>();
    ASSERT_TRUE(panel_ != nullptr && panel_->DrawingSeen == 1);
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

  // Clicks `button` of `dialog`, answers the box it shows (`message`) with Enter, and checks that
  // the dialog is the active window again with the keyboard in it.
  void ClickAndAnswerTheBox(ui::Form& dialog, ui::Button& button, const char* message) {
    AnswerNextBox();
    ClickOn(Widget(button));
    ASSERT_TRUE(WaitFor([&] { return !box_text_.empty(); }));
    EXPECT_EQ(box_text_, message);
    Wait(300);
    QWidget* window = session_->binder().WindowOf(dialog);
    EXPECT_EQ(QApplication::activeWindow(), window);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->window(), window)
        << Describe(QApplication::focusWidget());
  }

  // Where typed keys go now: the widget with the keyboard focus, and its window (messages).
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

// A box over a dialog: when the user answers it, the dialog has the keyboard again, and what the
// user types next goes into the dialog, not into the drawing window's command line.
TEST_F(FocusWindowTest, ABoxOverADialogGivesTheKeyboardBackToTheDialog) {
  Start();
  // The keyword editor's 追加 refuses a keyword with "^".
  ClickOn(Widget(panel_->Command5));
  KeyWord_Form* editor = nullptr;
  ASSERT_TRUE(WaitFor([&] {
    editor = session_->forms().Loaded<KeyWord_Form>();
    return editor != nullptr && Widget(editor->Text1) && Widget(editor->Text1)->isVisible();
  }));
  Wait(200);
  ClickOn(Widget(editor->Text1));
  ASSERT_EQ(QApplication::focusWidget(), Widget(editor->Text1));
  Type("a^b");
  ClickAndAnswerTheBox(*editor, editor->Command4, kKeywordSeparatorMessage);
  ClickOn(Widget(editor->Text1));
  Type("/c");
  EXPECT_EQ(editor->Text1.Text(), "a^b/c");
  EXPECT_TRUE(session_->window().command_line().text().isEmpty());
  session_->forms().Entry([&] { editor->Unload(); });

  // CSV保存 with a folder that does not exist: the box, then the name box takes the keys again.
  CsvSave_Form* csv = nullptr;
  session_->forms().Entry([&] {
    csv = &session_->forms().Get<CsvSave_Form>();
    csv->SetOwner(ui::WindowRef::EngineWindow());
    csv->Show();
  });
  ASSERT_TRUE(WaitFor([&] { return Widget(csv->Text1)->isVisible(); }));
  Wait(200);
  session_->forms().Entry([&] { csv->Text2.SetText(dir_.File("no such folder")); });
  ClickOn(Widget(csv->Text1));
  Type("list");
  ClickAndAnswerTheBox(*csv, csv->Command10, kCsvNoFolderMessage);
  ClickOn(Widget(csv->Text1));
  Type("2");
  EXPECT_EQ(csv->Text1.Text(), "list2");
  EXPECT_TRUE(session_->window().command_line().text().isEmpty());
}

// The header fields of the panel: Enter walks the installation's order, Tab the tab order and a
// click picks a field; after each step the field has the keyboard and the panel stays active.
// A setting whose handler gives the keyboard to the drawing window on purpose (並び順) still does.
TEST_F(FocusWindowTest, MovingBetweenHeaderFieldsKeepsTheKeyboardInThePanel) {
  Start(1);  // Enter order 2, 3, 4, 11
  QWidget* panel_window = session_->binder().WindowOf(*panel_);
  auto expect_focus = [&](const ui::TextBox& box, const char* step) {
    Wait(150);
    SCOPED_TRACE(step);
    EXPECT_EQ(QApplication::focusWidget(), Widget(box)) << Describe(QApplication::focusWidget());
    EXPECT_EQ(QApplication::activeWindow(), panel_window);
    EXPECT_EQ(session_->forms().Focused(), &box);
  };
  ClickOn(Widget(panel_->Text2));
  expect_focus(panel_->Text2, "click");
  Type("abc");
  Press("Return");
  expect_focus(panel_->Text3, "Enter");
  Type("def");
  Press("Tab");
  expect_focus(panel_->Text4, "Tab");
  ClickOn(Widget(panel_->Text11));
  expect_focus(panel_->Text11, "click on another field");
  Type("a/b");
  Press("Return");
  expect_focus(panel_->Text2, "Enter from the last field");
  EXPECT_EQ(panel_->Text2.Text(), "abc");
  EXPECT_EQ(panel_->Text3.Text(), "def");
  EXPECT_EQ(panel_->Text11.Text(), "a/b");
  EXPECT_TRUE(session_->window().command_line().text().isEmpty());

  ClickOn(Widget(panel_->Option2));
  ASSERT_TRUE(WaitFor([&] { return session_->window().isActiveWindow(); }, 3000));
  EXPECT_EQ(QApplication::focusWidget(), &session_->window().view());
  EXPECT_EQ(session_->forms().Focused(), nullptr);
}

// 移動 by window: the prompt asks to end the choosing with Enter; Enter with the pointer over the
// drawing ends it and the command asks for the base point.
TEST_F(FocusWindowTest, EnterOverTheDrawingEndsTheChoosingOfMove) {
  Start();
  MainWindow& w = session_->window();
  ClickOn(Widget(panel_->Command24));  // the second tool page
  ClickOn(Widget(panel_->Command59));
  ASSERT_TRUE(WaitFor([&] { return w.prompt_bar().prompt().HasButton(1); }));
  EXPECT_EQ(QApplication::focusWidget(), &w.view());
  QPushButton* window_mode = nullptr;
  for (QPushButton* b : w.prompt_bar().findChildren<QPushButton*>()) {
    if (b->isVisible() && b->text() == "範囲選択") window_mode = b;
  }
  ASSERT_NE(window_mode, nullptr);
  ClickOn(window_mode);
  DrawingView& view = w.view();
  ClickOn(&view, QPoint(20, 20));
  Wait(500);                                                     // two clicks, not a double click
  ClickOn(&view, QPoint(view.width() / 2, view.height() - 20));  // left of the panel
  Wait(300);
  ASSERT_NE(w.prompt_bar().prompt().EnterField(), nullptr) << w.prompt_bar().prompt().PlainText();
  EXPECT_EQ(QApplication::focusWidget(), &view);
  const QPoint centre = view.mapToGlobal(QPoint(view.width() / 3, view.height() / 2));
  X("mousemove " + std::to_string(centre.x()) + " " + std::to_string(centre.y()));
  Press("Return");
  EXPECT_NE(w.prompt_bar().prompt().PlainText().find("基準点を指示"), std::string::npos)
      << w.prompt_bar().prompt().PlainText();
  EXPECT_TRUE(w.command_line().text().isEmpty());
}

}  // namespace
}  // namespace zelvart::gui
