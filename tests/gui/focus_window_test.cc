// Keyboard focus as a user meets it under a window manager: a message box over a dialog hands
// the focus back to that dialog and opens over it even when the main window was active just
// before, the panel's header fields keep it while Enter, Tab or a click
// moves between them, and a selection that ends with Enter ends with the pointer over the
// drawing. The boxes are the real Qt boxes, answered by key presses as a user would.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <cstdio>
#include <fstream>

#include "app/program_folder.h"
#include "app/program_hooks.h"
#include "gui_fixture.h"
#include "host/globals.h"
#include "output/csv_save_form.h"
#include "output/pdf_output_form.h"
#include "output/print_form.h"
#include "panel/com_menu_form.h"
#include "real_input.h"
#include "rules/colour_line_type_form.h"
#include "rules/keyword_editor_form.h"
#include "support/command_output.h"

namespace zelvart::gui {
namespace {

using testing::AnswerWhenShown;
using testing::Take;
using testing::WaitUntil;

// What a command (xprop) printed, "" when it fails.
std::string Output(const std::string& command) {
  return zelvart::testing::RunCommandLine(command).output;
}

// "0x..." as xprop writes an X window id.
std::string XId(const QWidget* w) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(w->winId()));
  return text;
}

// Where window `id` stands in a window list xprop printed ("... # 0x1, 0x2"), -1 when absent.
int IndexIn(const std::string& list, const std::string& id) {
  const std::size_t hash = list.find('#');
  if (hash == std::string::npos) return -1;
  std::string rest = list.substr(hash + 1);
  int index = 0;
  std::size_t at = 0;
  while (at < rest.size()) {
    std::size_t end = rest.find_first_of(",\n", at);
    if (end == std::string::npos) end = rest.size();
    std::string item = rest.substr(at, end - at);
    item.erase(0, item.find_first_not_of(' '));
    if (item == id) return index;
    ++index;
    at = end + 1;
  }
  return -1;
}

// Counts the activations of the program's windows.
class ActivationCounter : public QObject {
 public:
  int count = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
      ++count;
    }
    return QObject::eventFilter(watched, event);
  }
};

// The boxes of the session, shown after the main window has been made the active one through the
// window manager: the race of a user who clicks the main window just as a handler shows its box.
class RacingBoxes final : public ui::MessageBoxes {
 public:
  WindowSession* session = nullptr;
  int shown = 0;
  bool main_was_active = false;  // when the last box opened

  ui::Answer Show(const ui::BoxRequest& request) override {
    if (session == nullptr) {
      ADD_FAILURE() << "a box while the window starts: " << request.text;
      return ui::DefaultAnswer(request);
    }
    ++shown;
    MainWindow& main = session->window();
    std::system(("xdotool windowactivate " + std::to_string(main.winId())).c_str());
    main_was_active = testing::WaitFor([&] { return main.isActiveWindow(); }, 3000);
    return session->qt_boxes().Show(request);
  }
};

class FocusWindowTest : public testing::RealInputTest {
 protected:
  void SetUp() override {
    RealInputTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    drawing_ = testing::SaveTestDrawing(dir_);
  }

  void Start(int layout = 1, ui::MessageBoxes* boxes = nullptr) {
    {
      std::ofstream key(app_.path() + "/mykey.dat", std::ios::binary | std::ios::trunc);
      key << layout << "\r\n";
    }
    WindowOptions options;
    options.app_folder = app_.path();
    options.drawing = drawing_;
    options.boxes = boxes;
    session_ = testing::StartWindow(options);
    panel_ = session_->forms().Loaded<ComMenu_Form>();
    ASSERT_TRUE(panel_ != nullptr && panel_->DrawingSeen == 1);
    ASSERT_TRUE(WaitUntil("a window of the program to be active",
                          [] { return QApplication::activeWindow() != nullptr; }));
  }

  QWidget* Widget(const ui::Control& c) { return session_->binder().WidgetOf(c); }

  // Clicks `w` and waits until it has the keyboard.
  void ClickInto(QWidget* w, const std::string& what) {
    ClickOn(w);
    ASSERT_TRUE(WaitUntil(what + " to have the keyboard", [w] {
      return QApplication::focusWidget() == w;
    })) << Describe(QApplication::focusWidget());
  }

  // Opens the CSV dialog over the engine window with a folder that does not exist and "list"
  // typed into its name box, as a user would.
  void OpenCsvDialogForAMissingFolder(CsvSave_Form*& csv) {
    session_->forms().Entry([&] {
      csv = &session_->forms().Get<CsvSave_Form>();
      csv->SetOwner(ui::WindowRef::EngineWindow());
      csv->Show();
    });
    ASSERT_TRUE(WaitUntil("the CSV dialog to be active", [&] {
      return Widget(csv->Text1)->isVisible() && Widget(csv->Text1)->isActiveWindow();
    }));
    session_->forms().Entry([&] { csv->Text2.SetText(dir_.File("no such folder")); });
    ASSERT_NO_FATAL_FAILURE(ClickInto(Widget(csv->Text1), "the CSV name box"));
    Type("list");
    ASSERT_TRUE(WaitUntil("the typed name", [&] { return csv->Text1.Text() == "list"; }));
  }

  // Clicks `button` of `dialog`, answers the box it shows (`message`) with Enter once the window
  // manager has made the box the active window, as a user would, and checks that the dialog is the
  // active window again, for Qt and the window manager, with the keyboard in it.
  void ClickAndAnswerTheBox(ui::Form& dialog, ui::Button& button, const char* message) {
    std::string box_text;
    AnswerWhenShown box(
        std::string("the box ") + message,
        Take<QMessageBox>(
            [&](QMessageBox* b) {
              box_text = b->text().toStdString();
              Press("Return");
            },
            [](QMessageBox* b) { return b->isActiveWindow() && ActiveForTheManager(b); }));
    ClickOn(Widget(button));
    QWidget* window = session_->binder().WindowOf(dialog);
    EXPECT_TRUE(WaitUntil(
        "the box to be answered and the keyboard back in " + window->windowTitle().toStdString(),
        [&] {
          QWidget* focus = QApplication::focusWidget();
          return box.taken() && QApplication::activeWindow() == window && focus != nullptr &&
                 focus->window() == window && ActiveForTheManager(window);
        }));
    EXPECT_EQ(box_text, message);
    EXPECT_EQ(QApplication::activeWindow(), window)
        << Describe(QApplication::activeWindow()) << testing::OpenWindows();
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
};

// A box over a dialog: when the user answers it, the dialog has the keyboard again, and what the
// user types next goes into the dialog, not into the drawing window's command line.
TEST_F(FocusWindowTest, ABoxOverADialogGivesTheKeyboardBackToTheDialog) {
  Start();
  // The keyword editor's 追加 refuses a keyword with "^".
  ClickOn(Widget(panel_->Command5));
  KeyWord_Form* editor = nullptr;
  ASSERT_TRUE(WaitUntil("the keyword editor to be active", [&] {
    editor = session_->forms().Loaded<KeyWord_Form>();
    QWidget* box = editor != nullptr ? Widget(editor->Text1) : nullptr;
    return box != nullptr && box->isVisible() && box->isActiveWindow();
  }));
  ASSERT_NO_FATAL_FAILURE(ClickInto(Widget(editor->Text1), "the keyword box"));
  Type("a^b");
  ASSERT_TRUE(WaitUntil("the typed keyword", [&] { return editor->Text1.Text() == "a^b"; }));
  ClickAndAnswerTheBox(*editor, editor->Command4, kKeywordSeparatorMessage);
  ASSERT_NO_FATAL_FAILURE(ClickInto(Widget(editor->Text1), "the keyword box"));
  Type("/c");
  EXPECT_TRUE(WaitUntil("the keys typed after the box in the keyword box",
                        [&] { return editor->Text1.Text() == "a^b/c"; }));
  EXPECT_EQ(editor->Text1.Text(), "a^b/c");
  EXPECT_TRUE(session_->window().command_line().text().isEmpty());
  session_->forms().Entry([&] { editor->Unload(); });

  // CSV保存 with a folder that does not exist: the box, then the name box takes the keys again.
  CsvSave_Form* csv = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenCsvDialogForAMissingFolder(csv));
  ClickAndAnswerTheBox(*csv, csv->Command10, kCsvNoFolderMessage);
  ASSERT_NO_FATAL_FAILURE(ClickInto(Widget(csv->Text1), "the CSV name box"));
  Type("2");
  EXPECT_TRUE(WaitUntil("the keys typed after the box in the name box",
                        [&] { return csv->Text1.Text() == "list2"; }));
  EXPECT_EQ(csv->Text1.Text(), "list2");
  EXPECT_TRUE(session_->window().command_line().text().isEmpty());
}

// CSV保存 with a folder that does not exist while the user has just clicked the main window: the
// box still belongs to the CSV dialog (transient for it, stacked over it), and once it is
// answered the windows settle: a handful of activations, and the dialog has the keyboard.
TEST_F(FocusWindowTest, ABoxStaysOverItsDialogWhenTheMainWindowWasActiveJustBefore) {
  if (std::system("command -v xprop >/dev/null 2>&1") != 0) {
    if (!qEnvironmentVariableIsEmpty("ZELVART_REQUIRE_WINDOW_TESTS")) FAIL() << "no xprop";
    GTEST_SKIP() << "no xprop";
  }
  RacingBoxes boxes;
  Start(1, &boxes);
  boxes.session = session_.get();
  CsvSave_Form* csv = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenCsvDialogForAMissingFolder(csv));
  QWidget* dialog = session_->binder().WindowOf(*csv);

  // The box runs its own loop inside the click's handler: it is looked at and answered from a
  // timer, with a click on OK as a user's, and the activations are counted from that click on.
  ActivationCounter activations;
  std::string box_text, transient, stacking;
  QWidget* box_parent = nullptr;
  int dialog_at = -1, box_at = -1;
  {
    AnswerWhenShown answer("the box of CSV保存", Take<QMessageBox>([&](QMessageBox* box) {
                             box_text = box->text().toStdString();
                             box_parent =
                                 box->parentWidget() ? box->parentWidget()->window() : nullptr;
                             // The window manager stacks the box as it maps it: read the
                             // stacking order until it lists the box, or the wait is up.
                             testing::RunEventsUntil(
                                 [&] {
                                   stacking = Output("xprop -root _NET_CLIENT_LIST_STACKING");
                                   dialog_at = IndexIn(stacking, XId(dialog));
                                   box_at = IndexIn(stacking, XId(box));
                                   return box_at >= 0 && dialog_at >= 0 && box_at > dialog_at;
                                 },
                                 testing::kWaitMs);
                             transient = Output("xprop -id " + XId(box) + " WM_TRANSIENT_FOR");
                             if (QScreen* screen = QGuiApplication::primaryScreen()) {
                               QDir().mkpath(ZELVART_SCREENSHOT_DIR);
                               screen->grabWindow(0).save(QString(ZELVART_SCREENSHOT_DIR) +
                                                          "/csv_box_over_dialog.png");
                             }
                             qApp->installEventFilter(&activations);
                             ClickOn(box->findChild<QPushButton*>());
                           }));
    ClickOn(Widget(csv->Command10));
    ASSERT_TRUE(WaitUntil("the box to be answered", [&] { return answer.taken(); }));
  }
  EXPECT_EQ(box_text, kCsvNoFolderMessage);
  EXPECT_TRUE(boxes.main_was_active) << "the main window was not made active before the box";
  // Transient for the dialog, as Qt and the X server see it, and above it in the stacking order.
  EXPECT_EQ(box_parent, dialog);
  EXPECT_NE(transient.find(XId(dialog)), std::string::npos)
      << transient << " dialog " << XId(dialog);
  ASSERT_GE(dialog_at, 0) << stacking;
  ASSERT_GE(box_at, 0) << stacking;
  EXPECT_GT(box_at, dialog_at) << "the box lies under its dialog: " << stacking;
  testing::Wait(2000);  // the activations of two seconds are counted
  qApp->removeEventFilter(&activations);
  EXPECT_LE(activations.count, 5) << "the windows took the activation from each other";
  EXPECT_EQ(boxes.shown, 1);
  EXPECT_EQ(QApplication::activeWindow(), dialog) << Describe(QApplication::activeWindow());
  ASSERT_NO_FATAL_FAILURE(ClickInto(Widget(csv->Text1), "the CSV name box"));
  Type("2");
  EXPECT_TRUE(WaitUntil("the keys typed after the box in the name box",
                        [&] { return csv->Text1.Text() == "list2"; }));
  EXPECT_TRUE(session_->window().command_line().text().isEmpty());
}

// The header fields of the panel: Enter walks the installation's order, Tab the tab order and a
// click picks a field; after each step the field has the keyboard and the panel stays active.
// A setting whose handler gives the keyboard to the drawing window on purpose (並び順) still does.
TEST_F(FocusWindowTest, MovingBetweenHeaderFieldsKeepsTheKeyboardInThePanel) {
  Start(1);  // Enter order 2, 3, 4, 11
  QWidget* panel_window = session_->binder().WindowOf(*panel_);
  auto expect_focus = [&](const ui::TextBox& box, const char* step) {
    SCOPED_TRACE(step);
    EXPECT_TRUE(
        WaitUntil(std::string("the keyboard in ") + box.Name() + " of the active panel", [&] {
          return QApplication::focusWidget() == Widget(box) &&
                 QApplication::activeWindow() == panel_window &&
                 session_->forms().Focused() == &box;
        }));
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
  EXPECT_TRUE(WaitUntil("the keyboard in the drawing", [&] {
    return session_->window().isActiveWindow() &&
           QApplication::focusWidget() == &session_->window().view();
  }));
  ASSERT_TRUE(session_->window().isActiveWindow());
  EXPECT_EQ(QApplication::focusWidget(), &session_->window().view());
  EXPECT_EQ(session_->forms().Focused(), nullptr);
}

// 移動 by window: the prompt asks to end the choosing with Enter; Enter with the pointer over the
// drawing ends it and the command asks for the base point.
TEST_F(FocusWindowTest, EnterOverTheDrawingEndsTheChoosingOfMove) {
  Start();
  MainWindow& w = session_->window();
  const auto prompt = [&] { return w.prompt_bar().prompt().PlainText(); };
  const auto asks = [&](const char* what) {
    return WaitUntil(std::string("the prompt ") + what,
                     [&] { return prompt().find(what) != std::string::npos; });
  };
  ClickOn(Widget(panel_->Command24));  // the second tool page
  ASSERT_TRUE(WaitUntil("the second tool page",
                        [&] { return !Widget(panel_->Command59)->visibleRegion().isEmpty(); }));
  ClickOn(Widget(panel_->Command59));
  ASSERT_TRUE(WaitUntil("移動 to offer its selection modes",
                        [&] {
                          return w.prompt_bar().prompt().HasButton(1) &&
                                 QApplication::focusWidget() == &w.view();
                        }))
      << prompt() << "; keyboard: " << Describe(QApplication::focusWidget());
  QPushButton* window_mode = nullptr;
  for (QPushButton* b : w.prompt_bar().findChildren<QPushButton*>()) {
    if (b->isVisible() && b->text() == "範囲選択") window_mode = b;
  }
  ASSERT_NE(window_mode, nullptr);
  ClickOn(window_mode);
  ASSERT_TRUE(asks("点１を指示"));
  DrawingView& view = w.view();
  ClickOn(&view, QPoint(20, 20));
  ASSERT_TRUE(asks("点２を指示"));
  ClickOn(&view, QPoint(view.width() / 2, view.height() - 20));  // left of the panel
  ASSERT_TRUE(WaitUntil("the prompt to offer Enter", [&] {
    return w.prompt_bar().prompt().EnterField() != nullptr;
  })) << prompt();
  EXPECT_EQ(QApplication::focusWidget(), &view);
  const QPoint centre = view.mapToGlobal(QPoint(view.width() / 3, view.height() / 2));
  X("mousemove " + std::to_string(centre.x()) + " " + std::to_string(centre.y()));
  Press("Return");
  EXPECT_TRUE(asks("基準点を指示")) << prompt();
  EXPECT_TRUE(w.command_line().text().isEmpty());
}

// Records the box that ends the program (終了確認) whenever it shows, and answers it No, so that
// the program keeps running.
class QuitBoxWatch {
 public:
  QuitBoxWatch() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start(20);
  }
  int seen() const { return seen_; }

 private:
  void Look() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (box == nullptr || !box->isVisible() || box->windowTitle() != QString("終了確認"))
        continue;
      ++seen_;
      for (QAbstractButton* b : box->buttons()) {
        if (box->buttonRole(b) == QMessageBox::NoRole) b->click();
      }
    }
  }
  QTimer timer_;
  int seen_ = 0;
};

// A panel button that opens a box or a dialog, what it opens, how the user closes that, and
// where the keyboard is afterwards: back on the button, or (the forms' own dialogs, which belong
// to the drawing window) in the drawing window.
struct OpensFromThePanel {
  const char* name;
  std::function<ui::Control&(ComMenu_Form&)> opener;
  bool print_area;  // the drawing holds a print area (rows with one come last)
  std::function<bool(QWidget*)> opened;
  const char* close_keys;  // Esc, or the window manager's close (Alt+F4)
  bool back_to_opener;     // else the drawing window
};

std::function<bool(QWidget*)> BoxSaying(const char* text) {
  return [text](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    return box != nullptr && box->text().startsWith(QString(text));
  };
}

bool IsFileDialog(QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; }

class DialogFocusTest : public FocusWindowTest {
 protected:
  template <class F>
  std::function<bool(QWidget*)> WindowOfForm() {
    return [this](QWidget* w) {
      F* form = session_->forms().Loaded<F>();
      return form != nullptr && session_->binder().WindowOf(*form) == w;
    };
  }

  // Runs `trigger`, closes what it opens with the row's keys once the window manager has made
  // that the active window (the keys, Alt+F4 above all, go where it has put the focus), and waits
  // until it has gone.
  void CloseWhatOpens(const OpensFromThePanel& row, const std::string& what,
                      const std::function<void()>& trigger) {
    QPointer<QWidget> opened;
    AnswerWhenShown answer(what, [&](QWidget* w) {
      if (!w->isActiveWindow() || !row.opened(w) || !ActiveForTheManager(w)) return false;
      opened = w;
      Press(row.close_keys);
      return true;
    });
    trigger();
    EXPECT_TRUE(WaitUntil(what + " to show and close", [&] {
      return answer.taken() && (opened.isNull() || !opened->isVisible());
    }));
  }

  // Whether the keyboard is on `c` in its active window, as the model, Qt and the window manager
  // see it.
  ::testing::AssertionResult KeyboardOn(const ui::Control& c, const std::string& what) {
    return WaitUntil(what, [&] {
      QWidget* w = Widget(c);
      return c.HasFocus() && QApplication::focusWidget() == w && w->isActiveWindow() &&
             ActiveForTheManager(w);
    });
  }
  ::testing::AssertionResult KeyboardInTheDrawing(const std::string& what) {
    return WaitUntil(what, [&] {
      return session_->window().isActiveWindow() &&
             QApplication::focusWidget() == &session_->window().view() &&
             session_->forms().Focused() == nullptr && ActiveForTheManager(&session_->window());
    });
  }

  // A point of the panel's own background, away from every control.
  QPoint BlankSpotOfThePanel() {
    QWidget* window = session_->binder().WindowOf(*panel_);
    for (int y = window->height() - 5; y > 5; y -= 7) {
      for (int x = 5; x < window->width() - 5; x += 7) {
        if (window->childAt(x, y) == nullptr) return QPoint(x, y);
      }
    }
    ADD_FAILURE() << "no blank spot on the panel";
    return QPoint(1, 1);
  }

  std::vector<OpensFromThePanel> Rows() {
    return {
        {"図面読込", [](ComMenu_Form& p) -> ui::Control& { return p.Command1; }, false,
         IsFileDialog, "Escape", true},
        {"印刷 without a print area", [](ComMenu_Form& p) -> ui::Control& { return p.Command10; },
         false, BoxSaying("印刷ﾃﾞｰﾀがありません!!"), "Escape", true},
        {"CSV出力 without a print area",
         [](ComMenu_Form& p) -> ui::Control& { return p.Command47; }, false,
         BoxSaying("CSV出力ﾃﾞｰﾀがありません!!"), "Escape", true},
        {"PDF出力 without a print area",
         [](ComMenu_Form& p) -> ui::Control& { return p.Command38; }, false,
         BoxSaying(kNoPdfDataMessage), "Escape", true},
        {"入力値保存", [](ComMenu_Form& p) -> ui::Control& { return p.Command6; }, false,
         BoxSaying("入力ﾃﾞｰﾀを保存しました !!"), "Escape", true},
        {"参照", [](ComMenu_Form& p) -> ui::Control& { return p.Command48; }, false, IsFileDialog,
         "Escape", true},
        {"設  定", [](ComMenu_Form& p) -> ui::Control& { return p.Command5; }, false,
         WindowOfForm<KeyWord_Form>(), "alt+F4", false},
        {"a colour swatch", [](ComMenu_Form& p) -> ui::Control& { return p.LBolt; }, false,
         WindowOfForm<ColorLStyleSetForm>(), "alt+F4", false},
        {"線色線種変更", [](ComMenu_Form& p) -> ui::Control& { return p.Command9; }, false,
         WindowOfForm<ColorLStyleSetForm>(), "alt+F4", false},
        {"印刷", [](ComMenu_Form& p) -> ui::Control& { return p.Command10; }, true,
         WindowOfForm<Print_Form>(), "alt+F4", false},
        {"CSV出力", [](ComMenu_Form& p) -> ui::Control& { return p.Command47; }, true,
         WindowOfForm<CsvSave_Form>(), "alt+F4", false},
        {"PDF出力", [](ComMenu_Form& p) -> ui::Control& { return p.Command38; }, true,
         WindowOfForm<PDFOut_Form>(), "alt+F4", false},
    };
  }
};

// Each panel button that opens a box or a dialog, which the user closes with Esc or the close
// box: the keyboard goes back to the button, which shows it, and Enter presses that button again
// (a box or file dialog) or goes to the drawing window (a dialog of the forms, as the drawing
// window owns them); never to a button the user cannot see has it, such as 終  了.
TEST_F(DialogFocusTest, AClosedBoxOrDialogGivesTheKeyboardBackAndEnterPressesNoUnseenButton) {
  Start();
  bool print_area = false;
  for (const OpensFromThePanel& row : Rows()) {
    SCOPED_TRACE(row.name);
    ui::Control& opener = row.opener(*panel_);
    ASSERT_TRUE(opener.EffectivelyVisible() && ui::PlacedInView(opener)) << "not seen";
    if (row.print_area && !print_area) {
      testing::AddPrintArea(*Globals().EngineRoot->ActiveDocument(), "PArea,1 [A],200,140,0,0");
      print_area = true;
    }
    ASSERT_EQ(row.print_area, print_area) << "rows with a print area come last";
    QuitBoxWatch quit;
    // The button as it looks without the keyboard, the pointer away from it.
    ASSERT_NO_FATAL_FAILURE(ClickInto(Widget(panel_->Text2), "the first header field"));
    X("mousemove 5 5");
    const QImage without_keyboard = Widget(opener)->grab().toImage();

    CloseWhatOpens(row, std::string("what ") + row.name + " opens",
                   [&] { ClickOn(Widget(opener)); });
    if (row.back_to_opener) {
      EXPECT_TRUE(KeyboardOn(opener, std::string("the keyboard back on ") + row.name))
          << "keyboard: " << Describe(QApplication::focusWidget()) << ", model: "
          << (session_->forms().Focused() ? session_->forms().Focused()->Name() : "none");
      X("mousemove 5 5");
      EXPECT_TRUE(WaitUntil(std::string("the pointer to leave ") + row.name,
                            [&] { return !Widget(opener)->underMouse(); }));
      EXPECT_NE(Widget(opener)->grab().toImage(), without_keyboard) << "shows no focus";
      CloseWhatOpens(row, std::string("what ") + row.name + " opens again on Enter",
                     [&] { Press("Return"); });
      EXPECT_TRUE(KeyboardOn(opener, std::string("the keyboard back on ") + row.name + " again"))
          << "keyboard: " << Describe(QApplication::focusWidget());
    } else {
      EXPECT_TRUE(KeyboardInTheDrawing("the keyboard in the drawing window"))
          << Describe(QApplication::focusWidget());
      Press("Return");
      testing::Wait(300);  // room for a box that Enter would open
    }
    EXPECT_EQ(quit.seen(), 0) << "Enter pressed 終  了";
    ASSERT_FALSE(session_->forms().Ended());
  }
}

// After the open dialog of 図面読込 is cancelled, and after a dialog that leaves the keyboard in
// the drawing window, a click on a blank spot of the panel brings the keyboard to the panel's
// last focused control, which shows it; Enter then presses that one, never 終  了.
TEST_F(DialogFocusTest, AClickOnABlankSpotOfThePanelThenEnterPressesNoUnseenButton) {
  Start();
  QWidget* panel_window = session_->binder().WindowOf(*panel_);
  const std::vector<OpensFromThePanel> rows = Rows();
  const OpensFromThePanel& open = rows[0];     // 図面読込
  const OpensFromThePanel& colours = rows[7];  // a colour swatch
  QuitBoxWatch quit;
  CloseWhatOpens(open, "the open dialog", [&] { ClickOn(Widget(panel_->Command1)); });
  ClickOn(panel_window, BlankSpotOfThePanel());
  EXPECT_TRUE(KeyboardOn(panel_->Command1, "the keyboard on 図面読込"))
      << Describe(QApplication::focusWidget());
  CloseWhatOpens(open, "the open dialog again on Enter", [&] { Press("Return"); });
  EXPECT_EQ(quit.seen(), 0) << "Enter pressed 終  了";
  EXPECT_TRUE(KeyboardOn(panel_->Command1, "the keyboard back on 図面読込"))
      << Describe(QApplication::focusWidget());

  // The colour dialog from 図面読込's keyboard: the keyboard in the drawing window once it closes,
  // back on 図面読込 with a click on the panel's background.
  CloseWhatOpens(colours, "the colour dialog", [&] { ClickOn(Widget(panel_->LBolt)); });
  ASSERT_TRUE(KeyboardInTheDrawing("the keyboard in the drawing window"));
  ClickOn(panel_window, BlankSpotOfThePanel());
  EXPECT_TRUE(KeyboardOn(panel_->Command1, "the keyboard on 図面読込 again"))
      << Describe(QApplication::focusWidget());
  CloseWhatOpens(open, "the open dialog on Enter", [&] { Press("Return"); });
  EXPECT_EQ(quit.seen(), 0) << "Enter pressed 終  了";
  EXPECT_FALSE(session_->forms().Ended());
}

}  // namespace
}  // namespace zelvart::gui
