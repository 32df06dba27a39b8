// The command panel by keyboard, as a user meets it under a window manager: Tab (pressed through
// the X server) walks the controls the user can see, each in its frame's visible area, and the
// control that has the keyboard shows it.
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <fstream>
#include <string>
#include <vector>

#include "app/program_folder.h"
#include "engine/runtime/engine_app.h"
#include "gui_fixture.h"
#include "host/globals.h"
#include "output/print_form.h"
#include "panel/com_menu_form.h"
#include "real_input.h"

namespace zelvart::gui {
namespace {

using testing::WaitUntil;

// Whether `w` lies whole inside every widget it stands in, up to its window: a control placed
// outside its frame's or its form's visible area is not seen.
bool InsideItsFrames(const QWidget* w) {
  for (; !w->isWindow(); w = w->parentWidget()) {
    if (!w->isVisible() || !w->parentWidget()->rect().contains(w->geometry())) return false;
  }
  return true;
}

std::string NameOf(WindowSession& session, ComMenu_Form& panel, const QWidget* w) {
  if (w == nullptr) return "(none)";
  for (ui::Control* c : panel.Controls()) {
    if (session.binder().WidgetOf(*c) == w) return c->Name();
  }
  return w->metaObject()->className();
}

class PanelKeyboardTest : public testing::RealInputTest {
 protected:
  void SetUp() override {
    RealInputTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    drawing_ = testing::SaveTestDrawing(dir_);
  }

  void Start(int layout) {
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
  }

  zelvart::testing::ProgramFolder app_;
  zelvart::testing::TempDir dir_;
  std::string drawing_;
  std::unique_ptr<WindowSession> session_;
  ComMenu_Form* panel_ = nullptr;
};

// Tab from the first header field round the panel and back to it: every stop is a control the
// user sees whole, and it looks different with the keyboard than without it (a focus frame, a
// caret). Layouts with few and many header fields and with the layout options.
TEST_F(PanelKeyboardTest, TabWalksOnlyVisibleControlsAndEachShowsTheFocus) {
  for (int layout : {0, 2, 5, 10, 13}) {
    SCOPED_TRACE("layout " + std::to_string(layout));
    ASSERT_NO_FATAL_FAILURE(Start(layout));
    QWidget* first = session_->binder().WidgetOf(panel_->Text2);
    ClickOn(first);
    ASSERT_TRUE(WaitUntil("the first header field to have the keyboard",
                          [&] { return QApplication::focusWidget() == first; }));
    // The pointer away from the panel, so that no control shows a hover instead of the focus.
    X("mousemove 5 5");
    testing::Wait(100);
    std::vector<QWidget*> stops{first};
    std::vector<QImage> focused{first->grab().toImage()};
    for (int i = 0; i < 40; ++i) {
      QWidget* before = QApplication::focusWidget();
      Press("Tab");
      ASSERT_TRUE(
          WaitUntil("Tab to move the keyboard on from " + NameOf(*session_, *panel_, before),
                    [&] { return QApplication::focusWidget() != before; }));
      QWidget* now = QApplication::focusWidget();
      if (now == first) break;
      testing::Wait(50);
      stops.push_back(now);
      focused.push_back(now->grab().toImage());
    }
    ASSERT_EQ(QApplication::focusWidget(), first) << "Tab did not come round";
    std::string walk;
    for (QWidget* w : stops) walk += NameOf(*session_, *panel_, w) + " ";
    SCOPED_TRACE("stops: " + walk);
    for (std::size_t i = 0; i < stops.size(); ++i) {
      const std::string name = NameOf(*session_, *panel_, stops[i]);
      EXPECT_TRUE(stops[i]->window() == session_->binder().WindowOf(*panel_)) << name;
      EXPECT_TRUE(InsideItsFrames(stops[i])) << name << " is not seen whole";
      // The same control without the keyboard (it is now on another one).
      QWidget* other = stops[(i + 1) % stops.size()];
      other->setFocus(Qt::TabFocusReason);
      ASSERT_TRUE(
          WaitUntil("the keyboard to leave " + name, [&] { return !stops[i]->hasFocus(); }));
      testing::Wait(50);
      EXPECT_NE(stops[i]->grab().toImage(), focused[i]) << name << " shows no focus";
    }
    session_.reset();
  }
}

// Enter presses the button that has the keyboard, as Space does: 集計実行 reached with Tab, 印刷
// given the keyboard by the pointer over it, and the print dialog's 印刷実行 reached with Tab.
TEST_F(PanelKeyboardTest, EnterPressesTheFocusedButton) {
  ASSERT_NO_FATAL_FAILURE(Start(0));
  auto widget = [&](const ui::Control& c) { return session_->binder().WidgetOf(c); };
  auto has_keyboard = [&](const ui::Control& c) {
    return WaitUntil(c.Name() + " to have the keyboard", [&] {
      return c.HasFocus() && QApplication::focusWidget() == widget(c) &&
             widget(c)->isActiveWindow() && ActiveForTheManager(widget(c));
    });
  };
  // Tab from the first header field (its 工事名 empty) until 集計実行 has the keyboard.
  ClickOn(widget(panel_->Text2));
  ASSERT_TRUE(has_keyboard(panel_->Text2));
  X("mousemove 5 5");
  for (int i = 0; i < 20 && !panel_->Command3.HasFocus(); ++i) {
    ui::Control* before = session_->forms().Focused();
    Press("Tab");
    ASSERT_TRUE(WaitUntil("Tab to move on", [&] { return session_->forms().Focused() != before; }));
  }
  ASSERT_TRUE(has_keyboard(panel_->Command3));
  const auto box_saying = [](const char* text) {
    return testing::Take<QMessageBox>([](QMessageBox* box) { box->buttons().front()->click(); },
                                      [text](QMessageBox* box) { return box->text() == text; });
  };
  {
    testing::AnswerWhenShown box("the box 工事名が不正です!!", box_saying("工事名が不正です!!"));
    Press("Return");
    EXPECT_TRUE(WaitUntil("集計実行 to answer Enter", [&] { return box.taken(); }));
  }
  ASSERT_TRUE(has_keyboard(panel_->Command3));  // back in the panel once the box has gone
  // The pointer over 印刷 gives it the keyboard; without a print area it says so.
  const QPoint print_button =
      widget(panel_->Command10)->mapToGlobal(widget(panel_->Command10)->rect().center());
  X("mousemove " + std::to_string(print_button.x()) + " " + std::to_string(print_button.y()));
  ASSERT_TRUE(has_keyboard(panel_->Command10));
  {
    testing::AnswerWhenShown box("the box 印刷ﾃﾞｰﾀがありません!!",
                                 box_saying("印刷ﾃﾞｰﾀがありません!!"));
    Press("Return");
    EXPECT_TRUE(WaitUntil("印刷 to answer Enter", [&] { return box.taken(); }));
  }
  // With a print area 印刷 opens the print dialog; Tab to its preview switch (Space ticks it) and
  // on to 印刷実行, whose Enter shows the preview.
  engine::EngineDocument* doc = Globals().EngineRoot->ActiveDocument();
  ASSERT_NE(doc, nullptr);
  testing::AddPrintArea(*doc, "PArea,1 [A],200,140,0,0");
  ASSERT_TRUE(has_keyboard(panel_->Command10));
  Press("Return");
  Print_Form* print = nullptr;
  ASSERT_TRUE(WaitUntil("the print dialog to open and take its first activation", [&] {
    print = session_->forms().Loaded<Print_Form>();
    return print != nullptr && print->Activated();
  }));
  ASSERT_TRUE(has_keyboard(print->Text1));
  X("mousemove 5 5");
  for (ui::Control* next : std::initializer_list<ui::Control*>{&print->Text2, &print->Check1}) {
    Press("Tab");
    ASSERT_TRUE(has_keyboard(*next));
  }
  Press("space");
  ASSERT_TRUE(WaitUntil("the preview switch to be ticked", [&] { return print->Check1.Value(); }));
  Press("Tab");
  ASSERT_TRUE(has_keyboard(print->Command10));
  {
    testing::AnswerWhenShown preview("the print preview", [](QWidget* dialog) {
      if (!dialog->inherits("QPrintPreviewDialog")) return false;
      dialog->close();
      return true;
    });
    Press("Return");
    EXPECT_TRUE(WaitUntil("印刷実行 to answer Enter", [&] { return preview.taken(); }));
  }
  EXPECT_TRUE(WaitUntil("the print dialog to close after the preview",
                        [&] { return session_->forms().Loaded<Print_Form>() == nullptr; }));
}

}  // namespace
}  // namespace zelvart::gui
