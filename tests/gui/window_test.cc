// The window as a user meets it (under a virtual X server in CI): the program opened on a
// drawing, zoom to extents, a command run through the command line and answered in the drawing
// and the prompt bar, printing to PDF without a printer, closing with changes, and a window
// that cannot open without a display. Screenshots are written for people to look at.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/program_folder.h"
#include "app/program_hooks.h"
#include "engine/document.h"
#include "gui_fixture.h"
#include "host/globals.h"
#include "panel/com_menu_form.h"
#include "rules/colour_line_type_form.h"
#include "rules/keyword_editor_form.h"
#include "ui/scripted_file_dialogs.h"
#include "ui/scripted_message_boxes.h"

namespace zelvart::gui {
namespace {

using testing::Click;
using testing::InkNear;
using testing::Key;
using testing::Screenshot;
using testing::Wait;
using testing::WaitFor;

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureApp();
    drawing_ = testing::SaveTestDrawing(dir_);
  }

  std::unique_ptr<WindowSession> StartOn(const std::string& drawing) {
    WindowOptions options;
    options.app_folder = app_folder_.path();
    options.drawing = drawing;
    options.hooks = app::ProgramStartupHooks();
    options.boxes = &boxes_;
    options.dialogs = &dialogs_;
    auto session = std::make_unique<WindowSession>(options);
    session->window().resize(1100, 760);
    EXPECT_EQ(session->Start(), Draxon_Form::LoadOutcome::kRunning);
    // Start-up hands over to the command panel, whose step sequencer takes up the new drawing
    // (and zooms to it) on one of its first ticks.
    EXPECT_TRUE(WaitFor([&] {
      ComMenu_Form* panel = session->forms().Loaded<ComMenu_Form>();
      return panel != nullptr && panel->DrawingSeen == 1;
    }));
    Wait(50);
    return session;
  }

  // Types a command into the command line and presses Enter.
  static void TypeCommand(MainWindow& w, const QString& name) {
    w.command_line().setFocus();
    w.command_line().setText(name);
    Key(&w.command_line(), Qt::Key_Return);
    Wait(20);
  }

  static QStringList PromptTexts(MainWindow& w) {
    QStringList texts;
    for (QLabel* l : w.prompt_bar().findChildren<QLabel*>()) {
      if (l->isVisible()) texts << l->text();
    }
    for (QPushButton* b : w.prompt_bar().findChildren<QPushButton*>()) {
      if (b->isVisible()) texts << "[" + b->text() + "]";
    }
    return texts;
  }

  // The pixel of the drawing view showing drawing point (x, y).
  static QPoint ViewPixel(MainWindow& w, double x, double y) {
    engine::EngineViewControl* view = w.view().ActiveView();
    const engine::ScreenPoint p = view->transform().ToScreen(x, y);
    return {p.x, p.y};
  }

  zelvart::testing::ProgramFolder app_folder_;  // a copy of the shipped program folder
  zelvart::testing::TempDir dir_;
  std::string drawing_;
  ui::ScriptedMessageBoxes boxes_{false};
  ui::ScriptedFileDialogs dialogs_{false};
};

TEST_F(WindowTest, OpensOnADrawingZoomsToExtentsAndShowsIt) {
  auto session = StartOn(drawing_);
  MainWindow& w = session->window();
  ASSERT_NE(Globals().EngineRoot, nullptr);
  ASSERT_NE(Globals().EngineRoot->ActiveDocument(), nullptr);
  EXPECT_TRUE(w.windowTitle().contains("plates.zrw")) << w.windowTitle().toStdString();

  TypeCommand(w, "_BASEVIEW");
  QImage shot = Screenshot(w, "window_drawing");
  // The whole screen: the drawing window with the command panel over its right edge.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    screen->grabWindow(0).save(QString(ZELVART_SCREENSHOT_DIR) + "/window_screen.png");
  }
  QImage view = w.view().grab().toImage();
  // Every corner of the frame and the middle of the circle's rim are drawn where the view
  // transform puts them; the middle of the sheet stays paper white.
  for (auto [x, y] : {std::pair{0.0, 0.0},
                      {400.0, 0.0},
                      {400.0, 280.0},
                      {0.0, 280.0},
                      {300.0, 205.0},
                      {200.0, 0.0}}) {
    QPoint p = ViewPixel(w, x, y);
    // Zoomed to the extents without margin: the frame's outer lines lie on the view's edge.
    EXPECT_TRUE(p.x() >= -1 && p.y() >= -1 && p.x() <= view.width() && p.y() <= view.height())
        << x << "," << y;
    p = QPoint(std::clamp(p.x(), 0, view.width() - 1), std::clamp(p.y(), 0, view.height() - 1));
    EXPECT_TRUE(InkNear(view, p.x(), p.y())) << "no ink at " << x << "," << y;
  }
  const QPoint blank = ViewPixel(w, 200, 140);
  EXPECT_FALSE(InkNear(view, blank.x(), blank.y(), 3));
  // Zoomed to the extents: the frame spans most of the view in one direction.
  const QPoint left = ViewPixel(w, 0, 0), right = ViewPixel(w, 400, 280);
  EXPECT_GT(std::max(double(right.x() - left.x()) / view.width(),
                     double(left.y() - right.y()) / view.height()),
            0.8);
  EXPECT_TRUE(boxes_.Log().empty()) << boxes_.Log().front().request.text;
  EXPECT_FALSE(shot.isNull());
}

TEST_F(WindowTest, ZoomWindowThroughThePromptBarAndTheMouse) {
  auto session = StartOn(drawing_);
  MainWindow& w = session->window();
  TypeCommand(w, "_BASEVIEW");
  const double scale_before = w.view().ActiveView()->transform().scale();

  TypeCommand(w, "_ZOOM");
  QStringList prompt = PromptTexts(w);
  EXPECT_TRUE(prompt.join("|").contains("隅点１を指示")) << prompt.join("|").toStdString();
  EXPECT_TRUE(prompt.join("|").contains("[コマンド中止]")) << prompt.join("|").toStdString();
  Screenshot(w, "window_prompt_zoom");

  // Two corners around the circle, clicked in the drawing view.
  const QPoint a = ViewPixel(w, 260, 140), b = ViewPixel(w, 340, 220);
  Click(&w.view(), a);
  EXPECT_TRUE(PromptTexts(w).join("|").contains("隅点２を指示"));
  // The rubber box follows the pointer.
  QMouseEvent move(QEvent::MouseMove, QPointF(b), w.view().mapToGlobal(QPointF(b)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&w.view(), &move);
  Wait(20);
  Screenshot(w, "window_rubber_box");
  Click(&w.view(), b);
  Wait(20);
  const double scale_after = w.view().ActiveView()->transform().scale();
  EXPECT_GT(scale_after, scale_before * 3);
  // The status bar follows the cursor in drawing units.
  EXPECT_TRUE(w.coordinates().text().startsWith("X = ")) << w.coordinates().text().toStdString();

  // The stop button of the prompt ends the repeated command; Esc in the view cancels too.
  QPushButton* stop = nullptr;
  for (QPushButton* p : w.prompt_bar().findChildren<QPushButton*>()) {
    if (p->isVisible() && p->text() == "コマンド中止") stop = p;
  }
  if (stop != nullptr) {
    stop->click();
    Wait(20);
  } else {
    Key(&w.view(), Qt::Key_Escape);
  }
  EXPECT_FALSE(PromptTexts(w).join("|").contains("隅点"));
  // Wheel zoom keeps the point under the cursor where it is.
  const engine::WorldPoint under = w.view().ActiveView()->transform().ToWorld(200, 150);
  QWheelEvent wheel(QPointF(200, 150), w.view().mapToGlobal(QPointF(200, 150)), QPoint(),
                    QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&w.view(), &wheel);
  const engine::WorldPoint after = w.view().ActiveView()->transform().ToWorld(200, 150);
  EXPECT_NEAR(after.x, under.x, 1e-6);
  EXPECT_NEAR(after.y, under.y, 1e-6);
  EXPECT_NEAR(w.view().ActiveView()->transform().scale(), scale_after * 1.25, 1e-9);
}

// The toolbar's view commands: undo and redo of an edit, click zoom and two-point scroll.
TEST_F(WindowTest, ViewCommandsFromTheToolbar) {
  auto session = StartOn(drawing_);
  MainWindow& w = session->window();
  auto trigger = [&](const QString& text) {
    for (QAction* a : w.findChildren<QAction*>()) {
      if (a->text() == text) {
        a->trigger();
        Wait(20);
        return true;
      }
    }
    return false;
  };
  ASSERT_TRUE(trigger("全体表示"));
  engine::EngineDocument* doc = Globals().EngineRoot->ActiveDocument();
  // Midway between the dashed sample lines at y 139 and 151, so that only this line inks it.
  render::testing::AddLine(*doc, 20, 145, 180, 145, 2);
  doc->CommitEdit();
  doc->Redraw();
  Wait(20);
  const QPoint mid = ViewPixel(w, 100, 145);
  EXPECT_TRUE(InkNear(w.view().grab().toImage(), mid.x(), mid.y(), 1));
  ASSERT_TRUE(trigger("元に戻す"));
  EXPECT_FALSE(InkNear(w.view().grab().toImage(), mid.x(), mid.y(), 1)) << "undone";
  ASSERT_TRUE(trigger("やり直し"));
  EXPECT_TRUE(InkNear(w.view().grab().toImage(), mid.x(), mid.y(), 1)) << "redone";

  // Click zoom: a left click zooms in by 1.5 about the click.
  ASSERT_TRUE(trigger("拡大縮小"));
  const double scale = w.view().ActiveView()->transform().scale();
  Click(&w.view(), QPoint(300, 200));
  Wait(20);
  EXPECT_NEAR(w.view().ActiveView()->transform().scale(), scale * 1.5, scale * 1e-9);
  Key(&w.view(), Qt::Key_Escape);
  Wait(20);

  // Scroll: what is under the first point moves to the second.
  ASSERT_TRUE(trigger("スクロール"));
  const engine::WorldPoint here = w.view().ActiveView()->transform().ToWorld(200, 200);
  Click(&w.view(), QPoint(200, 200));
  Click(&w.view(), QPoint(260, 240));
  Wait(20);
  const engine::WorldPoint there = w.view().ActiveView()->transform().ToWorld(260, 240);
  EXPECT_NEAR(there.x, here.x, 2.0 / w.view().ActiveView()->transform().scale());
  EXPECT_NEAR(there.y, here.y, 2.0 / w.view().ActiveView()->transform().scale());
  Key(&w.view(), Qt::Key_Escape);
  ASSERT_TRUE(trigger("再表示"));
  EXPECT_TRUE(boxes_.Log().empty());
}

TEST_F(WindowTest, MiddleButtonPansAndTinyWindowsDoNotBreak) {
  auto session = StartOn(drawing_);
  MainWindow& w = session->window();
  const engine::WorldPoint before = w.view().ActiveView()->transform().ToWorld(100, 100);
  const QPointF from(100, 100), to(160, 130);
  QMouseEvent press(QEvent::MouseButtonPress, from, w.view().mapToGlobal(from), Qt::MiddleButton,
                    Qt::MiddleButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&w.view(), &press);
  QMouseEvent move(QEvent::MouseMove, to, w.view().mapToGlobal(to), Qt::NoButton, Qt::MiddleButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(&w.view(), &move);
  QMouseEvent release(QEvent::MouseButtonRelease, to, w.view().mapToGlobal(to), Qt::MiddleButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&w.view(), &release);
  // What was under (100, 100) is now under the release point.
  const engine::WorldPoint moved = w.view().ActiveView()->transform().ToWorld(160, 130);
  EXPECT_NEAR(moved.x, before.x, 1e-6);
  EXPECT_NEAR(moved.y, before.y, 1e-6);

  w.view().resize(1, 1);
  w.view().repaint();
  Wait(20);
  EXPECT_EQ(w.view().ActiveView()->transform().width(), 1);
  w.resize(900, 600);
  Wait(50);
  EXPECT_GT(w.view().ActiveView()->transform().width(), 100);
}

TEST_F(WindowTest, PrintGoesToAPdfWithoutAPrinter) {
  auto session = StartOn(drawing_);
  MainWindow& w = session->window();
  const std::string pdf = dir_.File("printed.pdf");
  session->front_end().choose_pdf_path = [&] { return pdf; };
  // The engine's print keys, as the PDF output dialog sends them.
  ASSERT_TRUE(Globals().DraxonX != nullptr);
  const bool printed = Globals().DraxonX->SendKeys("%FP");
  Wait(20);
  if (QPrinterInfo::availablePrinters().isEmpty()) {  // a machine without printers
    EXPECT_TRUE(printed);
    ASSERT_EQ(session->front_end().pdf_prints(), std::vector<std::string>{pdf});
    std::string text;
    FILE* pipe = popen(("pdftotext -enc UTF-8 '" + pdf + "' -").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    pclose(pipe);
    EXPECT_NE(text.find("部品リスト"), std::string::npos) << text;
    EXPECT_TRUE(w.statusBar()->currentMessage().contains("PDF"));
  }
  // A print of a sheet's area (the parts list's print run) goes to a numbered PDF file.
  session->front_end().pdf_folder = dir_.path();
  engine::EngineDocument* doc = Globals().EngineRoot->ActiveDocument();
  ASSERT_NE(doc, nullptr);
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    EXPECT_TRUE(Globals().EngineRoot->PrintDocument(*doc, 0, 0, 420, 297, 1.0));
    EXPECT_EQ(session->front_end().pdf_prints().back(), dir_.File("zelvart_print_1.pdf"));
  }
  // The print preview shows the page in a dialog.
  bool previewed = false;
  QTimer::singleShot(300, [&] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      previewed = dialog->inherits("QPrintPreviewDialog");
      Screenshot(*dialog, "window_print_preview");
      dialog->close();
    }
  });
  EXPECT_TRUE(Globals().EngineRoot->PreviewDocument(*doc, 0, 0, 420, 297, 1.0));
  EXPECT_TRUE(previewed);
  // Export through the file menu's PDF entry as well.
  const std::string exported = dir_.File("exported.pdf");
  w.choose_save_path = [&](const QString&, const QString&) { return exported; };
  w.ExportPdf();
  EXPECT_TRUE(std::filesystem::exists(exported));
}

TEST_F(WindowTest, OpenADxfFromTheMenuAndTypeAnUnknownCommand) {
  auto session = StartOn(drawing_);
  MainWindow& w = session->window();
  std::unique_ptr<engine::EngineDocument> doc = render::testing::TestDrawing();
  const std::string dxf = dir_.File("図面 2.dxf");
  ASSERT_TRUE(engine::io::SaveDrawing(*doc, dxf, engine::io::kSaveDxf).ok);
  dialogs_.ExpectOpenFile(dxf);
  w.OpenDrawing();
  ASSERT_NE(Globals().EngineRoot->ActiveDocument(), nullptr);
  EXPECT_EQ(Globals().EngineRoot->ActiveDocument()->FilePath(), dxf);
  EXPECT_TRUE(w.windowTitle().contains("図面 2.dxf")) << w.windowTitle().toStdString();
  TypeCommand(w, "_BASEVIEW");
  QImage view = Screenshot(w.view(), "window_dxf");
  const QPoint circle = ViewPixel(w, 300, 205);
  EXPECT_TRUE(InkNear(view, circle.x(), circle.y()));

  // A name the engine does not know: one error box, nothing runs.
  boxes_.ClearLog();
  TypeCommand(w, "NOSUCHCOMMAND");
  ASSERT_EQ(boxes_.Log().size(), 1u);
  EXPECT_EQ(boxes_.Log()[0].request.title, "ｴﾗｰ");
  EXPECT_NE(boxes_.Log()[0].request.text.find("NOSUCHCOMMAND"), std::string::npos);
  EXPECT_TRUE(w.command_line().text().isEmpty());
}

TEST_F(WindowTest, CommandPanelShowsBesideTheDrawingWindow) {
  auto session = StartOn(drawing_);
  MainWindow& w = session->window();
  w.move(0, 0);
  Wait(20);
  ComMenu_Form* panel = nullptr;
  session->forms().Entry([&] { panel = &ShowComMenuPanel(session->forms()); });
  ASSERT_NE(panel, nullptr);
  QWidget* window = session->binder().WindowOf(*panel);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitFor([&] { return window->isVisible(); }));
  EXPECT_EQ(window->parentWidget(), &w) << "owned by the drawing window";
  EXPECT_TRUE(window->windowTitle().startsWith(" ゼルヴァートプロ"))
      << window->windowTitle().toStdString();
  EXPECT_GT(window->findChildren<QWidget*>().size(), 100);
  Wait(100);
  Screenshot(*window, "window_panel");
  // Its buttons are real widgets the user can press.
  QWidget* exit_button = session->binder().WidgetOf(panel->Command2);
  ASSERT_NE(exit_button, nullptr);
  EXPECT_TRUE(exit_button->isVisible());
}

TEST_F(WindowTest, ClosingWithChangesOffersToSaveAndEndsTheProgram) {
  auto session = StartOn(drawing_);
  MainWindow& w = session->window();
  engine::EngineDocument* doc = Globals().EngineRoot->ActiveDocument();
  ASSERT_NE(doc, nullptr);
  render::testing::AddLine(*doc, 0, 0, 50, 50, 2);
  doc->CommitEdit();
  ASSERT_TRUE(doc->IsModified());
  const std::int32_t live = doc->LiveElementCount();
  // A command is running when the window closes.
  TypeCommand(w, "_ZOOM");
  std::vector<std::string> asked;
  session->front_end().answer_save = [&](engine::EngineDocument& d) {
    asked.push_back(d.FilePath());
    return engine::SaveChoice::kSave;
  };
  w.close();
  Wait(50);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], drawing_);
  EXPECT_TRUE(session->Ended());
  EXPECT_FALSE(w.isVisible());
  // Saved: the file now holds the added line.
  engine::io::OpenDrawingResult back = engine::io::OpenDrawing(drawing_);
  ASSERT_TRUE(back.ok()) << back.error;
  EXPECT_EQ(back.document->LiveElementCount(), live);
}

TEST_F(WindowTest, MissingDrawingIsReportedAndNothingOpens) {
  boxes_.Expect("ｴﾗｰ報告", "ﾌｧｲﾙが存在しません", ui::Answer::kOk);
  WindowOptions options;
  options.app_folder = app_folder_.path();
  options.drawing = dir_.File("nowhere.dxf");
  options.hooks = app::ProgramStartupHooks();
  options.boxes = &boxes_;
  options.dialogs = &dialogs_;
  WindowSession session(options);
  EXPECT_EQ(session.Start(), Draxon_Form::LoadOutcome::kMissingFile);
  EXPECT_TRUE(boxes_.Pending().empty());
  EXPECT_TRUE(session.Ended());
}

TEST_F(WindowTest, CancelledOpenDialogLeavesAnEmptyWindowThatStillWorks) {
  dialogs_.ExpectOpenFile("");  // start-up without a drawing asks for one; the user cancels
  WindowOptions options;
  options.app_folder = app_folder_.path();
  options.hooks = app::ProgramStartupHooks();
  options.boxes = &boxes_;
  options.dialogs = &dialogs_;
  WindowSession session(options);
  session.window().resize(900, 600);
  ASSERT_EQ(session.Start(), Draxon_Form::LoadOutcome::kRunning);
  Wait(300);
  MainWindow& w = session.window();
  ASSERT_NE(Globals().EngineRoot, nullptr);
  EXPECT_EQ(Globals().EngineRoot->ActiveDocument(), nullptr);
  QImage view = Screenshot(w.view(), "window_no_drawing");
  EXPECT_TRUE(InkNear(view, view.width() / 2, view.height() / 2, 30)) << "the hint";
  Click(&w.view(), QPoint(100, 100));
  QWheelEvent wheel(QPointF(100, 100), w.view().mapToGlobal(QPointF(100, 100)), QPoint(),
                    QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&w.view(), &wheel);
  TypeCommand(w, "_BASEVIEW");
  TypeCommand(w, "_ZOOM");
  Key(&w.view(), Qt::Key_Escape);
  // Opening a drawing afterwards shows it.
  dialogs_.ExpectOpenFile(drawing_);
  w.OpenDrawing();
  Wait(50);
  ASSERT_NE(Globals().EngineRoot->ActiveDocument(), nullptr);
  EXPECT_EQ(Globals().EngineRoot->ActiveDocument()->FilePath(), drawing_);
}

TEST_F(WindowTest, WithoutADisplayTheProgramSaysSoAndSuggestsScripts) {
  struct Saved {
    const char* name;
    QByteArray value;
    bool set;
  };
  std::vector<Saved> saved;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    saved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
    qunsetenv(name);
  }
  std::ostringstream err;
  const int code = RunWindow(WindowOptions{}, err);
  for (const Saved& s : saved) {
    if (s.set) qputenv(s.name, s.value);
  }
  EXPECT_EQ(code, 3);
  EXPECT_NE(err.str().find("no display"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("--script"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace zelvart::gui

namespace zelvart::gui {
namespace {

// The two rule editors opened from the panel's buttons, as windows a user sees.
TEST_F(WindowTest, RuleEditorsOpenFromThePanel) {
  auto session = StartOn(drawing_);
  ComMenu_Form* panel = session->forms().Loaded<ComMenu_Form>();
  ASSERT_NE(panel, nullptr);
  session->forms().Entry([&] { panel->Command5.UserClick(); });
  KeyWord_Form* editor = session->forms().Loaded<KeyWord_Form>();
  ASSERT_NE(editor, nullptr);
  QWidget* window = session->binder().WindowOf(*editor);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitFor([&] { return window->isVisible(); }));
  EXPECT_EQ(window->windowTitle(), " ｷｰﾜｰﾄﾞ文字の設定");
  Wait(300);
  Screenshot(*window, "keyword_editor_categories");
  session->forms().Entry([&] { editor->Command10.UserClick(); });
  Wait(100);
  Screenshot(*window, "keyword_editor_files");
  session->forms().Entry([&] { editor->Command5.UserClick(); });
  EXPECT_TRUE(WaitFor([&] { return session->forms().Loaded<KeyWord_Form>() == nullptr; }));
  // In layout 10 the layout's categories and the bracket and shot options.
  Globals().LayoutNumber = 10;
  session->forms().Entry([&] { panel->Command5.UserClick(); });
  editor = session->forms().Loaded<KeyWord_Form>();
  ASSERT_NE(editor, nullptr);
  window = session->binder().WindowOf(*editor);
  ASSERT_TRUE(WaitFor([&] { return window != nullptr && window->isVisible(); }));
  Wait(400);
  Screenshot(*window, "keyword_editor_layout10");
  session->forms().Entry([&] { editor->Command5.UserClick(); });
  Globals().LayoutNumber = 0;

  session->forms().Entry([&] { panel->Command9.UserClick(); });
  ColorLStyleSetForm* dialog = session->forms().Loaded<ColorLStyleSetForm>();
  ASSERT_NE(dialog, nullptr);
  window = session->binder().WindowOf(*dialog);
  ASSERT_TRUE(WaitFor([&] { return window != nullptr && window->isVisible(); }));
  Wait(100);
  Screenshot(*window, "colour_dialog_line_mode");
  session->forms().Entry([&] { panel->LHole.UserClick(); });
  Wait(100);
  EXPECT_EQ(window->windowTitle(), " 図形の色設定");
  Screenshot(*window, "colour_dialog_category_mode");
  session->forms().Entry([&] { dialog->Command2.UserClick(); });
}

// The header boxes the order sheets of layouts 10 and 11 read come onto the panel.
TEST_F(WindowTest, PanelShowsTheHeaderBoxesOfLayouts10And11) {
  auto session = StartOn(drawing_);
  ComMenu_Form* panel = session->forms().Loaded<ComMenu_Form>();
  ASSERT_NE(panel, nullptr);
  QWidget* window = session->binder().WindowOf(*panel);
  ASSERT_NE(window, nullptr);
  const struct {
    int layout;
    std::vector<ui::TextBox*> shown;
  } cases[] = {{10,
                {&panel->Text5, &panel->Text2, &panel->Text14, &panel->Text48, &panel->Text49,
                 &panel->Text51, &panel->Text52, &panel->Text53, &panel->Text54}},
               {11, {&panel->Text2, &panel->Text4, &panel->Text11}}};
  for (const auto& c : cases) {
    Globals().LayoutNumber = c.layout;
    session->forms().Entry([&] { panel->ApplyScreenControlFile(); });
    Wait(200);
    Screenshot(*window, "panel_layout" + std::to_string(c.layout));
    for (ui::TextBox* box : c.shown) {
      EXPECT_LT(box->Left(), 4800) << c.layout << " " << box->Name();
      QWidget* widget = session->binder().WidgetOf(*box);
      ASSERT_NE(widget, nullptr);
      EXPECT_TRUE(widget->isVisible()) << c.layout << " " << box->Name();
    }
  }
  Globals().LayoutNumber = 0;
}

}  // namespace
}  // namespace zelvart::gui
