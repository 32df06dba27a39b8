// The window as a user meets it (under a virtual X server in CI): the program opened on a
// drawing, zoom to extents, a command run through the command line and answered in the drawing
// and the prompt bar, printing to PDF without a printer, closing with changes, and a window
// that cannot open without a display. Screenshots are written for people to look at.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyleOption>
#include <QtTest/QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/program_folder.h"
#include "app/program_hooks.h"
#include "engine/document.h"
#include "gui_fixture.h"
#include "host/globals.h"
#include "output/pdf_output_form.h"
#include "output/print_form.h"
#include "output/zumen_save_form.h"
#include "panel/com_menu_form.h"
#include "panel/header_fields.h"
#include "platform/files.h"
#include "platform/text.h"
#include "rules/colour_line_type_form.h"
#include "rules/keyword_editor_form.h"
#include "support/command_output.h"
#include "ui/scripted_file_dialogs.h"
#include "ui/scripted_message_boxes.h"

namespace zelvart::gui {
namespace {

using testing::AddPrintArea;
using testing::AnswerWhenShown;
using testing::Click;
using testing::InkNear;
using testing::Key;
using testing::RunEventsUntil;
using testing::Screenshot;
using testing::Take;
using testing::Wait;
using testing::WaitFor;
using testing::WaitUntil;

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
    options.boxes = &boxes_;
    options.dialogs = &dialogs_;
    auto session = testing::StartWindow(options, QSize(1100, 760));
    Wait(50);
    return session;
  }

  // StartOn(drawing_) with mykey.dat set to `layout`.
  std::unique_ptr<WindowSession> StartOnLayout(int layout) {
    {
      std::ofstream key(app_folder_.path() + "/mykey.dat", std::ios::binary | std::ios::trunc);
      key << layout << "\r\n";
    }
    return StartOn(drawing_);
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

  // The window of a form once it shows (null when it does not).
  static QWidget* ShownWindow(WindowSession& session, ui::Form& form) {
    QWidget* window = session.binder().WindowOf(form);
    if (window == nullptr || !WaitFor([&] { return window->isVisible(); })) return nullptr;
    Wait(100);
    return window;
  }

  // The whole screen, saved for people to look at.
  static void ScreenshotOfScreen(const char* name) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      screen->grabWindow(0).save(QString(ZELVART_SCREENSHOT_DIR) + "/" + name + ".png");
    }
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

// What `command` printed.
std::string Printed(const std::string& command) {
  return zelvart::testing::RunCommandLine(command).output;
}

TEST_F(WindowTest, OpensOnADrawingZoomsToExtentsAndShowsIt) {
  auto session = StartOn(drawing_);
  MainWindow& w = session->window();
  ASSERT_NE(Globals().EngineRoot, nullptr);
  ASSERT_NE(Globals().EngineRoot->ActiveDocument(), nullptr);
  EXPECT_TRUE(w.windowTitle().contains("plates.zrw")) << w.windowTitle().toStdString();

  TypeCommand(w, "_BASEVIEW");
  QImage shot = Screenshot(w, "window_drawing");
  // The whole screen: the drawing window with the command panel over its right edge.
  ScreenshotOfScreen("window_screen");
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

// A preview that only translates (the cut-plate block) is drawn once and shown wherever the
// pointer goes: the view paints it at the pointer, and nothing stays where it was before.
TEST_F(WindowTest, ATranslatingPreviewIsShownWhereThePointerWent) {
  auto session = StartOn(drawing_);
  MainWindow& w = session->window();
  TypeCommand(w, "_BASEVIEW");
  engine::EngineApp& engine = *Globals().EngineRoot;
  const QPoint first = ViewPixel(w, 200, 140), second = ViewPixel(w, 120, 100);
  const QImage plain = w.view().grab().toImage();
  ASSERT_FALSE(InkNear(plain, first.x(), first.y(), 3));
  ASSERT_FALSE(InkNear(plain, second.x(), second.y(), 3));

  auto rubber = std::make_shared<engine::EngineRubberBand>();
  rubber->SetTranslatesOnly(true);
  int draws = 0;
  rubber->OnDraw([&](engine::EngineDocument* doc, engine::EngineDrawEnv& env) {
    ++draws;
    const engine::Vec2 c = engine.Cursor();
    const engine::EngineAttributes red(0, 2, 1, 1);
    engine::EngineElement line;
    line.Define(c.x - 8, c.y, c.x + 8, c.y);
    doc->DrawTemp(env, red, line);
    line.Define(c.x, c.y - 8, c.x, c.y + 8);
    doc->DrawTemp(env, red, line);
  });
  engine.CommandTable()
      .Add("PREVIEW", "test")
      .OnProc([&](std::int16_t& state, const engine::EngineInput& in) {
        if (state == engine::kStateStart) {
          engine.SetInputMode(engine::kModeFreePoint, nullptr, 0);
          engine.StartRubberBand(in.Document(), 1, rubber);
          state = 1;
        } else if (state != engine::kStateRelease) {
          engine.CancelInput();
          state = engine::kStateFinish;
        }
      });
  const auto move_to = [&](QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), w.view().mapToGlobal(QPointF(at)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w.view(), &move);
    Wait(50);
  };
  move_to(first);
  ASSERT_EQ(engine.ExecCommand("PREVIEW"), engine::ExecStatus::kOk);
  move_to(first);
  EXPECT_TRUE(InkNear(w.view().grab().toImage(), first.x(), first.y(), 3));
  move_to(second);
  const QImage moved = Screenshot(w, "translating_preview");
  EXPECT_EQ(draws, 1);
  EXPECT_TRUE(InkNear(w.view().grab().toImage(), second.x(), second.y(), 3));
  EXPECT_FALSE(InkNear(w.view().grab().toImage(), first.x(), first.y(), 3));
  engine.SendCancel();
  Wait(50);
  EXPECT_FALSE(InkNear(w.view().grab().toImage(), second.x(), second.y(), 3));
  EXPECT_FALSE(moved.isNull());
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
  // The print command asks for the range on the prompt bar; its button takes the whole drawing.
  EXPECT_TRUE(PromptTexts(w).join("|").contains("印刷範囲の隅点１を指示"))
      << PromptTexts(w).join("|").toStdString();
  QPushButton* whole = nullptr;
  for (QPushButton* b : w.prompt_bar().findChildren<QPushButton*>()) {
    if (b->isVisible() && b->text().contains("図面全体")) whole = b;
  }
  ASSERT_NE(whole, nullptr) << PromptTexts(w).join("|").toStdString();
  whole->click();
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
  // A print run of a sheet's pages goes into the one PDF file the run names, a page each, the
  // paper turned to each sheet.
  engine::EngineDocument* doc = Globals().EngineRoot->ActiveDocument();
  ASSERT_NE(doc, nullptr);
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    const std::string run_pdf = dir_.File("run.pdf");
    Globals().EngineRoot->BeginPrintRun(*doc, run_pdf);
    EXPECT_TRUE(Globals().EngineRoot->PrintDocument(*doc, 0, 0, 420, 297, 0.95));
    EXPECT_TRUE(Globals().EngineRoot->PrintDocument(*doc, 0, 0, 297, 420, 0.95));
    int pages = 0;
    std::string error;
    EXPECT_TRUE(Globals().EngineRoot->EndPrintRun(pages, error)) << error;
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(session->front_end().pdf_prints().back(), run_pdf);
    const std::string info = Printed("pdfinfo -f 1 -l 2 '" + run_pdf + "'");
    std::string words;  // blanks collapsed
    for (char c : info) {
      if (c != ' ' || (!words.empty() && words.back() != ' ')) words += c;
    }
    EXPECT_NE(words.find("Pages: 2"), std::string::npos) << info;
    EXPECT_NE(words.find("Page 1 size: 1191 x 842"), std::string::npos) << info;
    EXPECT_NE(words.find("Page 2 size: 842 x 1191"), std::string::npos) << info;
  }
  // The print preview shows the page in a dialog.
  {
    AnswerWhenShown preview("the print preview", [](QWidget* dialog) {
      if (!dialog->inherits("QPrintPreviewDialog")) return false;
      Screenshot(*dialog, "window_print_preview");
      dialog->close();
      return true;
    });
    EXPECT_TRUE(Globals().EngineRoot->PreviewDocument(*doc, 0, 0, 420, 297, 1.0));
    EXPECT_TRUE(preview.taken());
  }
  // Export through the file menu's PDF entry as well.
  const std::string exported = dir_.File("exported.pdf");
  w.choose_save_path = [&](const QString&, const QString&) { return exported; };
  w.ExportPdf();
  EXPECT_TRUE(std::filesystem::exists(exported));
}

// ---- The output dialogs in the window ----------------------------------------------------
// (Before the tests of sessions that end: an ended session's exit request makes later modal
// loops, the preview's among them, return at once.)

TEST_F(WindowTest, PrintDialogHighlightsItsAreaPreviewsAndPrintsIntoOnePdf) {
  auto session = StartOn(drawing_);
  engine::EngineDocument* doc = Globals().EngineRoot->ActiveDocument();
  ASSERT_NE(doc, nullptr);
  // A print area of two pages over the lower half of the drawing, as a sheet run leaves it.
  AddPrintArea(*doc, "PArea,1 [A],200,140,0,0,200,0");
  ComMenu_Form* panel = session->forms().Loaded<ComMenu_Form>();
  ASSERT_NE(panel, nullptr);
  panel->Command10.UserClick();
  Wait(100);
  Print_Form* form = session->forms().Loaded<Print_Form>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Text2.Text(), "2");
  EXPECT_FALSE(doc->GatherSignedEntys(1).Ids().empty());
  QWidget* dialog = session->binder().WindowOf(*form);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  Screenshot(*dialog, "print_form");
  Screenshot(session->window(), "print_form_highlight");
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    screen->grabWindow(0).save(QString(ZELVART_SCREENSHOT_DIR) + "/print_form_screen.png");
  }

  // The preview shows the first page and closes the dialog.
  {
    AnswerWhenShown preview("the print preview", [](QWidget* dialog) {
      if (!dialog->inherits("QPrintPreviewDialog")) return false;
      Wait(200);  // lets it lay the page out for the screenshot
      Screenshot(*dialog, "print_form_preview");
      dialog->close();
      return true;
    });
    form->Check1.UserClick();
    form->Command10.UserClick();
    EXPECT_TRUE(preview.taken());
  }
  EXPECT_EQ(session->forms().Loaded<Print_Form>(), nullptr);
  EXPECT_TRUE(doc->GatherSignedEntys(1).Ids().empty());

  if (!QPrinterInfo::availablePrinters().isEmpty()) {
    GTEST_SKIP() << "a printer is installed: the pages would go to it, not into a PDF file";
  }
  // Without a printer both pages go into the one PDF file the run asks for.
  const std::string pdf = dir_.File("pages.pdf");
  panel->Command10.UserClick();
  Wait(50);
  form = session->forms().Loaded<Print_Form>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Combo1.Text(), kPdfDestination);
  dialogs_.ExpectOpenFile(pdf);
  boxes_.Expect("印刷確認", kNextPageQuestion, ui::Answer::kYes);
  boxes_.Expect("確認", "2ﾍﾟｰｼﾞ", ui::Answer::kOk);
  form->Command10.UserClick();
  EXPECT_TRUE(boxes_.Pending().empty());
  std::string info;
  for (char c : Printed("pdfinfo '" + pdf + "'")) {
    if (c != ' ' || (!info.empty() && info.back() != ' ')) info += c;
  }
  EXPECT_NE(info.find("Pages: 2"), std::string::npos) << info;
}

TEST_F(WindowTest, PdfOutputDialogStartsThePrintIntoAPdfFile) {
  auto session = StartOn(drawing_);
  engine::EngineDocument* doc = Globals().EngineRoot->ActiveDocument();
  ASSERT_NE(doc, nullptr);
  AddPrintArea(*doc, "PArea,1,400,280,0,0");
  ComMenu_Form* panel = session->forms().Loaded<ComMenu_Form>();
  ASSERT_NE(panel, nullptr);
  panel->Command38.UserClick();
  Wait(100);
  PDFOut_Form* form = session->forms().Loaded<PDFOut_Form>();
  ASSERT_NE(form, nullptr);
  QWidget* dialog = session->binder().WindowOf(*form);
  ASSERT_NE(dialog, nullptr);
  Screenshot(*dialog, "pdf_output_form");
  if (!QPrinterInfo::availablePrinters().isEmpty()) {
    GTEST_SKIP() << "a printer is installed: the engine's print would go to it, not into a file";
  }
  // A cancelled file question stays silent; a file that cannot be written is reported.
  engine::EngineApp& engine = *Globals().EngineRoot;
  const std::size_t boxes_before = boxes_.Log().size();
  session->front_end().choose_pdf_path = [] { return std::string(); };
  ASSERT_NE(Globals().DraxonX, nullptr);
  EXPECT_TRUE(Globals().DraxonX->SendKeys("%FP"));
  engine.SendButton(1);  // the whole drawing, then the file question is cancelled
  EXPECT_EQ(boxes_.Log().size(), boxes_before);
  session->front_end().choose_pdf_path = [&] { return dir_.File("no folder/drawing.pdf"); };
  EXPECT_TRUE(Globals().DraxonX->SendKeys("%FP"));
  engine.SendButton(1);
  ASSERT_EQ(boxes_.Log().size(), boxes_before + 1);
  EXPECT_NE(boxes_.LastText().find("PDFを出力できませんでした"), std::string::npos);
  // PDF出力, then two corners on the prompt bar: that range becomes the PDF's page.
  const std::string pdf = dir_.File("drawing.pdf");
  session->front_end().choose_pdf_path = [&] { return pdf; };
  form->Command2.UserClick();
  Wait(50);
  EXPECT_EQ(session->forms().Loaded<PDFOut_Form>(), nullptr);
  EXPECT_TRUE(PromptTexts(session->window()).join("|").contains("印刷範囲の隅点１を指示"))
      << PromptTexts(session->window()).join("|").toStdString();
  engine.SendPoint(0, 0);
  Wait(20);
  Screenshot(session->window(), "pdf_output_range");
  engine.SendPoint(200, 140);
  Wait(50);
  ASSERT_EQ(session->front_end().pdf_prints().back(), pdf);
  const std::string text = Printed("pdftotext -enc UTF-8 '" + pdf + "' -");
  EXPECT_NE(text.find("部品リスト"), std::string::npos) << text;
}

// The engine's own print command, reached through PDF出力: the page setup's paper and orientation
// are the page's whatever the range's shape, a name typed without ".pdf" gets it, the file is
// confirmed with its path and page count, and a range with nothing in it says so and asks again.
TEST_F(WindowTest, TheEnginePrintFollowsThePageSetupAndConfirmsItsPdf) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
  auto session = StartOn(drawing_);
  engine::EngineApp& engine = *Globals().EngineRoot;
  ASSERT_NE(Globals().DraxonX, nullptr);
  // Chooses a paper and an orientation in the engine's page setup as a user would.
  auto page_setup = [&](const char* paper, const char* orientation) {
    AnswerWhenShown user(std::string("the page setup for ") + paper + " " + orientation,
                         Take<QDialog>(
                             [paper, orientation](QDialog* dialog) {
                               auto* sizes = dialog->findChild<QComboBox*>("pageSizeCombo");
                               sizes->setCurrentIndex(sizes->findText(paper, Qt::MatchStartsWith));
                               dialog->findChild<QRadioButton*>(orientation)->click();
                               Screenshot(*dialog, std::string("engine_page_setup_") + orientation);
                               dialog->accept();
                             },
                             [orientation](QDialog* dialog) {
                               return dialog->findChild<QComboBox*>("pageSizeCombo") != nullptr &&
                                      dialog->findChild<QRadioButton*>(orientation) != nullptr;
                             }));
    EXPECT_TRUE(Globals().DraxonX->SendKeys("%FU"));
  };
  // The size of the first page of `pdf` in points, as poppler reads it.
  auto page_size = [](const std::string& pdf) {
    std::istringstream info(Printed("pdfinfo '" + pdf + "'"));
    std::string line;
    double w = 0, h = 0;
    while (std::getline(info, line)) {
      if (line.rfind("Page size:", 0) == 0)
        std::sscanf(line.c_str(), "Page size: %lf x %lf", &w, &h);
    }
    return std::pair<double, double>(w, h);
  };
  const struct {
    const char* paper;
    const char* orientation;
    double x2, y2;  // the range from (0, 0): taller than wide, or wider than tall
    double width_pt, height_pt;
  } cases[] = {
      {"A3", "landscape", 150, 300, 1190.55, 841.89},
      {"A4", "portrait", 300, 150, 595.28, 841.89},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orientation);
    page_setup(c.paper, c.orientation);
    const std::string typed = dir_.File(std::string("range_") + c.orientation);
    session->front_end().choose_pdf_path = [&] { return typed; };
    boxes_.Expect("確認", typed + ".pdf\r1ﾍﾟｰｼﾞ", ui::Answer::kOk);
    EXPECT_TRUE(Globals().DraxonX->SendKeys("%FP"));
    engine.SendPoint(0, 0);
    engine.SendPoint(c.x2, c.y2);
    Wait(50);
    EXPECT_TRUE(boxes_.Pending().empty());
    ASSERT_TRUE(std::filesystem::exists(typed + ".pdf"));
    const auto [w, h] = page_size(typed + ".pdf");
    EXPECT_NEAR(w, c.width_pt, 1.0);
    EXPECT_NEAR(h, c.height_pt, 1.0);
  }
  // Nothing inside the range, or a range without height: the reason, and the first corner again.
  session->front_end().choose_pdf_path = [&] { return dir_.File("never.pdf"); };
  EXPECT_TRUE(Globals().DraxonX->SendKeys("%FP"));
  boxes_.Expect("警告", engine::kPrintEmptyRangeMessage, ui::Answer::kOk);
  engine.SendPoint(50000, 50000);
  engine.SendPoint(50100, 50100);
  boxes_.Expect("警告", engine::kPrintFlatRangeMessage, ui::Answer::kOk);
  engine.SendPoint(0, 0);
  engine.SendPoint(300, 0);
  EXPECT_TRUE(boxes_.Pending().empty());
  EXPECT_TRUE(PromptTexts(session->window()).join("|").contains("印刷範囲の隅点１を指示"));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("never.pdf")));
  engine.SendCancel();
}

// Layout 10's PDF出力 opens the drawing export dialog: within a tick the folder box shows the
// drawing's folder and 参照 is greyed out; every control lies inside the window and shows its
// whole caption.
TEST_F(WindowTest, DrawingExportDialogFollowsTheDrawingAndShowsEveryCaption) {
  auto session = StartOnLayout(10);
  ComMenu_Form* panel = session->forms().Loaded<ComMenu_Form>();
  ASSERT_NE(panel, nullptr);
  session->forms().Entry([&] { panel->Command38.UserClick(); });
  ZumenSave_Form* form = session->forms().Loaded<ZumenSave_Form>();
  ASSERT_NE(form, nullptr);
  QWidget* dialog = ShownWindow(*session, *form);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), " 図面出力");
  auto* folder = qobject_cast<QLineEdit*>(session->binder().WidgetOf(form->Text1));
  ASSERT_NE(folder, nullptr);
  EXPECT_TRUE(WaitUntil("the dialog's 200 ms timer to show the drawing's folder",
                        [&] { return folder->text().toStdString() == dir_.path(); }));
  EXPECT_TRUE(WaitUntil("the dialog's timer to grey out 参照",
                        [&] { return !session->binder().WidgetOf(form->Command2)->isEnabled(); }));
  Screenshot(*dialog, "drawing_export_form");
  for (ui::Control* c : form->Controls()) {
    QWidget* widget = session->binder().WidgetOf(*c);
    if (widget == nullptr) continue;  // the timer
    SCOPED_TRACE(c->Name());
    EXPECT_TRUE(widget->isVisible());
    const QRect box(widget->mapTo(dialog, QPoint(0, 0)), widget->size());
    EXPECT_TRUE(dialog->rect().contains(box)) << box.x() << "," << box.y() << " " << box.width();
    if (qobject_cast<QPushButton*>(widget) != nullptr) {
      EXPECT_LE(widget->fontMetrics().horizontalAdvance(QString::fromStdString(c->Caption())) + 8,
                widget->width());
    } else if (qobject_cast<QLabel*>(widget) != nullptr ||
               qobject_cast<QAbstractButton*>(widget) != nullptr) {
      EXPECT_LE(widget->sizeHint().width(), widget->width());
    }
  }
  session->forms().Entry([&] { form->Command3.UserClick(); });
  EXPECT_EQ(session->forms().Loaded<ZumenSave_Form>(), nullptr);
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

// 開く over a modified drawing: a file that cannot be opened is said in the error box and
// nothing is asked or closed. Otherwise it asks as 図面読込 does: cancel keeps the drawing shown
// and opens nothing; 保存しない closes it, and the drawing opened takes the panel's next block
// number after the print areas it holds.
TEST_F(WindowTest, OpenOverAModifiedDrawingAsksAndTheOpenedOneCountsItsBlocks) {
  auto session = StartOn(drawing_);
  MainWindow& w = session->window();
  engine::EngineApp& engine = *Globals().EngineRoot;
  engine::EngineDocument* doc = engine.ActiveDocument();
  ASSERT_NE(doc, nullptr);
  render::testing::AddLine(*doc, 0, 0, 50, 50, 2);
  doc->CommitEdit();
  std::unique_ptr<engine::EngineDocument> sheets = render::testing::TestDrawing();
  AddPrintArea(*sheets, "PArea,3,400,280,0,0");
  AddPrintArea(*sheets, "PArea,12 [B],400,280,500,0");
  const std::string other = dir_.File("sheets.zrw");
  ASSERT_TRUE(engine::io::SaveDrawing(*sheets, other, engine::io::kSaveNative).ok);
  QAction* open = nullptr;
  for (QAction* action : w.findChildren<QAction*>()) {
    if (action->text() == "開く(&O)...") open = action;
  }
  ASSERT_NE(open, nullptr);

  auto answer = [](const QString& button) {
    return Take<QMessageBox>([button](QMessageBox* box) {
      for (QAbstractButton* b : box->buttons()) {
        if (b->text() == button) b->click();
      }
    });
  };
  const std::string unreadable = dir_.File("sheets.jww");
  ASSERT_TRUE(platform::WriteFileKeepingOldBytes(unreadable, "jww"));
  dialogs_.ExpectOpenFile(unreadable);
  boxes_.Expect("ｴﾗｰ", "図面を開けませんでした: " + unreadable, ui::Answer::kOk);
  {
    // A save question would be cancelled at once, so that the test goes on to fail.
    bool asked = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&asked, cancel = answer("ｷｬﾝｾﾙ")] {
      if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && cancel(modal)) {
        asked = true;
      }
    });
    watch.start(20);
    open->trigger();
    EXPECT_FALSE(asked) << "a save question";
  }
  EXPECT_TRUE(boxes_.Pending().empty());
  ASSERT_EQ(engine.Documents().size(), 1u);
  ASSERT_EQ(engine.ActiveDocument(), doc);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_TRUE(w.windowTitle().endsWith(" *")) << w.windowTitle().toStdString();

  dialogs_.ExpectOpenFile(other);
  {
    AnswerWhenShown box("the save question, cancelled", answer("ｷｬﾝｾﾙ"));
    open->trigger();
  }
  ASSERT_EQ(engine.Documents().size(), 1u);
  ASSERT_EQ(engine.ActiveDocument(), doc);
  EXPECT_TRUE(doc->IsModified());
  EXPECT_TRUE(w.windowTitle().endsWith(" *")) << w.windowTitle().toStdString();

  dialogs_.ExpectOpenFile(other);
  {
    AnswerWhenShown box("the save question, not saved", answer("保存しない"));
    open->trigger();
  }
  ASSERT_EQ(engine.Documents().size(), 1u);
  ASSERT_NE(engine.ActiveDocument(), nullptr);
  EXPECT_EQ(engine.ActiveDocument()->FilePath(), other);
  EXPECT_TRUE(WaitUntil("the panel to count the opened drawing's blocks", [] {
    return Globals().OutputBlockCounter == 13;
  })) << Globals().OutputBlockCounter;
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

// The window opens maximised and the panel measures it after that: it stands at the right edge
// of the drawing window, not where the edge of the smaller first frame was.
TEST_F(WindowTest, CommandPanelStandsAtTheRightEdgeOfTheMaximisedWindow) {
  auto session = StartOn(drawing_);
  MainWindow& w = session->window();
  ComMenu_Form* panel = session->forms().Loaded<ComMenu_Form>();
  ASSERT_NE(panel, nullptr);
  QWidget* window = ShownWindow(*session, *panel);
  ASSERT_NE(window, nullptr);
  ScreenshotOfScreen("window_panel_placement");
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    EXPECT_GT(w.frameGeometry().width(), screen->availableGeometry().width() * 9 / 10)
        << "maximised";
  }
  const QRect frame = w.frameGeometry();
  const QRect placed = window->frameGeometry();
  EXPECT_LE(placed.right(), frame.right());
  EXPECT_GT(placed.right(), frame.right() - 30)
      << "panel right " << placed.right() << ", window right " << frame.right();
  EXPECT_GT(placed.top(), frame.top());
}

// Layout 4 with option 1: the header boxes its sheet reads and the extra-item box come into view.
TEST_F(WindowTest, LayoutFourOptionOnePanelShowsItsBoxes) {
  auto session = StartOnLayout(4);
  ComMenu_Form* panel = session->forms().Loaded<ComMenu_Form>();
  ASSERT_NE(panel, nullptr);
  session->forms().Entry([&] { panel->Option3.UserClick(); });
  QWidget* window = session->binder().WindowOf(*panel);
  ASSERT_NE(window, nullptr);
  Wait(100);
  Screenshot(*window, "panel_layout4_option1");
  for (ui::Control* c : std::initializer_list<ui::Control*>{&panel->Text26, &panel->Text29,
                                                            &panel->Text16, &panel->Check25}) {
    QWidget* widget = session->binder().WidgetOf(*c);
    ASSERT_NE(widget, nullptr) << c->Name();
    EXPECT_TRUE(widget->isVisible()) << c->Name();
    EXPECT_TRUE(window->rect().contains(widget->mapTo(window, widget->rect().bottomRight())))
        << c->Name();
  }
}

// Layouts 12 and 13: the header boxes their sheets read come into view inside the panel, each
// with the caption of what the sheet prints there, none over another.
TEST_F(WindowTest, LayoutTwelveAndThirteenPanelsShowTheirHeaderBoxes) {
  struct Box {
    const char* button;
    const char* caption;  // "" keeps the designed caption
    const char* box;
  };
  const struct {
    const char* layout;
    std::vector<Box> boxes;
  } cases[] = {
      {"12",
       {{"Command11", "", "Text2"},
        {"Command32", "", "Text26"},
        {"Command52", "", "Text45"},
        {"Command40", "ﾘｽﾄNo", "Text33"},
        {"Command55", "資材", "Text48"},
        {"Command39", "製造", "Text32"},
        {"Command30", "", "Text24"},
        {"Command29", "現図", "Text23"}}},
      {"13",
       {{"Command11", "", "Text2"},
        {"Command32", "", "Text26"},
        {"Command13", "部位", "Text3"},
        {"Command14", "", "Text11"},
        {"Command12", "工区", "Text4"},
        {"Command37", "備考", "Text31"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("layout ") + c.layout);
    {
      std::ofstream key(app_folder_.path() + "/mykey.dat", std::ios::binary | std::ios::trunc);
      key << c.layout << "\r\n";
    }
    auto session = StartOn(drawing_);
    ComMenu_Form* panel = session->forms().Loaded<ComMenu_Form>();
    ASSERT_NE(panel, nullptr);
    QWidget* window = ShownWindow(*session, *panel);
    ASSERT_NE(window, nullptr);
    Screenshot(*window, std::string("panel_layout") + c.layout);
    std::vector<std::pair<const char*, QRect>> placed;
    for (const Box& b : c.boxes) {
      if (*b.caption) {
        EXPECT_EQ(panel->Find(b.button)->Caption(), b.caption);
      }
      for (const char* name : {b.button, b.box}) {
        ui::Control* control = panel->Find(name);
        ASSERT_NE(control, nullptr) << name;
        QWidget* widget = session->binder().WidgetOf(*control);
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_TRUE(widget->isVisible()) << name;
        const QRect r(widget->mapTo(window, QPoint(0, 0)), widget->size());
        EXPECT_TRUE(window->rect().contains(r)) << name;
        for (const auto& [other, at] : placed)
          EXPECT_FALSE(r.intersects(at)) << name << " " << other;
        placed.push_back({name, r});
      }
    }
  }
}

// The header rows of the frame, folded or opened: a row the frame shows lies whole below its
// caption and above its lower border (opened, every row the Enter key walks); a row of a folded
// frame either so or wholly below it. Opened, the frame covers the width of every control of the
// panel it lies over (no bit of one shows beside it); with `cover` (a layout whose rows reach
// below the usual open height) their height as well.
void ExpectHeaderRowsWhole(WindowSession& session, ComMenu_Form& panel, QWidget& frame, bool opened,
                           bool cover = false) {
  auto* box = qobject_cast<QGroupBox*>(&frame);
  ASSERT_NE(box, nullptr);
  QStyleOptionGroupBox option;
  option.initFrom(box);
  option.text = box->title();
  option.lineWidth = 1;
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  option.textAlignment = box->alignment();
  const QRect caption =
      box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
  const QRect inside(1, caption.bottom() + 1, frame.width() - 2,
                     frame.height() - 2 - caption.bottom());
  for (const std::string& entry : platform::Split(panel.EnterKeyOrder, "$")) {
    const HeaderField* field = FindHeaderFieldByBox("Text" + platform::Trim(entry));
    if (field == nullptr) continue;
    for (const char* control : {field->box, field->button}) {
      QWidget* widget = session.binder().WidgetOf(*panel.Find(control));
      ASSERT_NE(widget, nullptr) << control;
      if (widget->parentWidget() != &frame) continue;
      const QRect r = widget->geometry();
      if (!opened && r.top() >= frame.height() - 1) continue;  // folded away
      EXPECT_TRUE(inside.contains(r))
          << control << (opened ? " opened" : " folded") << " at " << r.y() << "+" << r.height()
          << " in " << inside.y() << "+" << inside.height();
    }
  }
  if (!opened) return;
  for (QWidget* w : frame.parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (w == &frame || !w->isVisible() || !w->geometry().intersects(frame.geometry())) continue;
    EXPECT_TRUE(w->geometry().left() >= frame.geometry().left() &&
                w->geometry().right() <= frame.geometry().right())
        << w->metaObject()->className() << " from x " << w->x() << " to " << w->geometry().right()
        << " shows beside the opened header frame, from " << frame.x() << " to "
        << frame.geometry().right();
    if (!cover) continue;
    EXPECT_LE(w->geometry().bottom(), frame.geometry().bottom())
        << w->objectName().toStdString() << " at " << w->y() << "+" << w->height()
        << " cut by the opened header frame's lower edge at " << frame.geometry().bottom();
  }
}

// Every layout (and every option of layouts 4 and 5), the header frame opened: each header field
// the layout walks with Enter stands inside the frame and the panel, shows at least ten
// full-width characters, and its button shows its whole caption; no two of them overlap. The
// colour rows the sheets of layouts 1-3 read (開先, 孔) stand inside the colour frame.
TEST_F(WindowTest, EveryLayoutsHeaderBoxesAreWideEnoughAndItsColourRowsInTheirFrame) {
  const struct {
    int layout;
    int options;  // layout options shown (buttons "1", "2" ...)
  } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0},  {4, 7},  {5, 3},  {6, 0},
               {7, 0}, {8, 0}, {9, 0}, {10, 0}, {11, 0}, {12, 0}, {13, 0}};
  for (const auto& c : cases) {
    auto session = StartOnLayout(c.layout);
    ComMenu_Form* panel = session->forms().Loaded<ComMenu_Form>();
    ASSERT_NE(panel, nullptr);
    QWidget* window = ShownWindow(*session, *panel);
    ASSERT_NE(window, nullptr);
    std::vector<ui::OptionButton*> options;  // Option3 is layout option "1"
    for (int i = 0; i < c.options; ++i) {
      options.push_back(panel->FindAs<ui::OptionButton>("Option" + std::to_string(3 + i)));
    }
    if (options.empty()) options.push_back(nullptr);
    for (ui::OptionButton* option : options) {
      const std::string name =
          "panel_layout" + std::to_string(c.layout) + (option ? "_" + option->Caption() : "");
      SCOPED_TRACE(name);
      if (option != nullptr) session->forms().Entry([&] { option->UserClick(); });
      Wait(100);
      Screenshot(*window, name);
      QWidget* frame = session->binder().WidgetOf(panel->Frame3);
      ASSERT_NE(frame, nullptr);
      ExpectHeaderRowsWhole(*session, *panel, *frame, false);
      session->forms().Entry([&] {
        if (panel->Frame3.Height() < 1500) panel->Command36.UserClick();  // open the fold
      });
      Wait(100);
      Screenshot(*window, name + "_open");
      ExpectHeaderRowsWhole(*session, *panel, *frame, true, c.layout == 10);
      const QRect frame_box(frame->mapTo(window, QPoint(0, 0)), frame->size());
      std::vector<std::pair<std::string, QRect>> placed;
      for (const std::string& entry : platform::Split(panel->EnterKeyOrder, "$")) {
        const HeaderField* field = FindHeaderFieldByBox("Text" + platform::Trim(entry));
        if (field == nullptr) continue;  // a settings box (the joint tolerance)
        for (const char* control : {field->box, field->button}) {
          QWidget* widget = session->binder().WidgetOf(*panel->Find(control));
          ASSERT_NE(widget, nullptr) << control;
          EXPECT_TRUE(widget->isVisible()) << control;
          const QRect r(widget->mapTo(window, QPoint(0, 0)), widget->size());
          EXPECT_TRUE(frame_box.contains(r)) << control << " outside the header frame";
          EXPECT_TRUE(window->rect().contains(r)) << control;
          for (const auto& [other, at] : placed) {
            EXPECT_FALSE(r.intersects(at)) << control << " over " << other;
          }
          placed.push_back({control, r});
          const QFontMetrics metrics = widget->fontMetrics();
          if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            const QMargins m = edit->textMargins();
            EXPECT_GE(edit->contentsRect().width() - m.left() - m.right() - 4,
                      metrics.horizontalAdvance(QString(10, QChar(0x5DE5))))
                << control << " " << widget->width() << " px";
            EXPECT_GE(widget->height(), metrics.height()) << control;
          } else {
            auto* button = qobject_cast<QPushButton*>(widget);
            ASSERT_NE(button, nullptr) << control;
            EXPECT_LE(metrics.horizontalAdvance(button->text()) + 8, button->width())
                << control << " " << button->text().toStdString();
          }
        }
      }
      EXPECT_FALSE(placed.empty());
      if (c.layout >= 1 && c.layout <= 3) {
        for (ui::Control* row : std::initializer_list<ui::Control*>{
                 &panel->Check21, &panel->Text19, &panel->Check22, &panel->Text20}) {
          EXPECT_LE(row->Left() + row->Width(), panel->Frame5.Width()) << row->Name();
          EXPECT_LE(row->Top() + row->Height(), panel->Frame5.Height()) << row->Name();
          EXPECT_TRUE(session->binder().WidgetOf(*row)->isVisible()) << row->Name();
        }
      }
      session->forms().Entry([&] { panel->Command36.UserClick(); });  // fold it again
    }
  }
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

// A window is picked by pressing at one corner, dragging and releasing at the other, as well as
// by two clicks; a press and release in one place is a click and waits for the second corner.
TEST_F(WindowTest, WindowBoxByDragAsWellAsTwoClicks) {
  auto session = StartOn(drawing_);
  MainWindow& w = session->window();
  TypeCommand(w, "_BASEVIEW");
  const double before = w.view().ActiveView()->transform().scale();
  TypeCommand(w, "_ZOOM");
  const QPoint a = ViewPixel(w, 260, 140), b = ViewPixel(w, 340, 220);
  Click(&w.view(), a);
  EXPECT_TRUE(PromptTexts(w).join("|").contains("隅点２を指示")) << "a click is one corner";
  Key(&w.view(), Qt::Key_Escape);
  TypeCommand(w, "_ZOOM");
  auto mouse = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), w.view().mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(&w.view(), &e);
  };
  mouse(QEvent::MouseButtonPress, a, Qt::LeftButton);
  for (int i = 1; i <= 4; ++i) mouse(QEvent::MouseMove, a + (b - a) * i / 4, Qt::LeftButton);
  mouse(QEvent::MouseButtonRelease, b, Qt::NoButton);
  Wait(20);
  EXPECT_GT(w.view().ActiveView()->transform().scale(), before * 3) << "zoomed to the dragged box";
  EXPECT_FALSE(PromptTexts(w).join("|").contains("隅点２"))
      << PromptTexts(w).join("|").toStdString();
}

// Redo answers Ctrl+Y as well as Ctrl+Shift+Z; the commands the command line's placeholder
// names as examples do something when typed, in lower case as well.
TEST_F(WindowTest, RedoKeysAndThePlaceholdersExamples) {
  auto session = StartOn(drawing_);
  MainWindow& w = session->window();
  TypeCommand(w, "_BASEVIEW");
  engine::EngineDocument* doc = Globals().EngineRoot->ActiveDocument();
  render::testing::AddLine(*doc, 20, 140, 180, 140, 2);
  doc->CommitEdit();
  const std::int32_t edited = doc->LiveElementCount();
  w.activateWindow();
  w.view().setFocus();
  for (auto redo :
       {QKeyCombination(Qt::CTRL | Qt::Key_Y), QKeyCombination(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}) {
    SCOPED_TRACE(QKeySequence(redo).toString().toStdString());
    QTest::keyClick(&w.view(), Qt::Key_Z, Qt::ControlModifier);
    Wait(20);
    EXPECT_EQ(doc->LiveElementCount(), edited - 1) << "undone";
    QTest::keyClick(&w.view(), redo.key(), redo.keyboardModifiers());
    Wait(20);
    EXPECT_EQ(doc->LiveElementCount(), edited) << "redone";
  }

  const QString placeholder = w.command_line().placeholderText();
  const qsizetype from = placeholder.indexOf("例:");
  ASSERT_GE(from, 0) << placeholder.toStdString();
  const QStringList names = placeholder.mid(from + 2).remove(')').split(',', Qt::SkipEmptyParts);
  ASSERT_FALSE(names.isEmpty());
  QStringList typed;
  for (const QString& raw : names) typed << raw.trimmed() << raw.trimmed().toLower();
  for (const QString& name : typed) {
    SCOPED_TRACE(name.toStdString());
    // Zoomed in first, so that a view command has something to change.
    QWheelEvent wheel(QPointF(200, 150), w.view().mapToGlobal(QPointF(200, 150)), QPoint(),
                      QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&w.view(), &wheel);
    const double scale = w.view().ActiveView()->transform().scale();
    TypeCommand(w, name);
    const bool prompts = !PromptTexts(w).isEmpty();
    const bool viewed = w.view().ActiveView()->transform().scale() != scale;
    EXPECT_TRUE(prompts || viewed) << "typing it did nothing";
    Key(&w.view(), Qt::Key_Escape);
  }
}

// 名前を付けて保存 in Qt's own file dialog, in Japanese: it proposes the drawing's name with the
// chosen filter's extension; a bare name with the DXF filter becomes name.dxf written as DXF,
// which is then the drawing's file: the title names it and 上書き保存 writes it, not the file
// first opened.
TEST_F(WindowTest, SaveAsInTheJapaneseDialogMakesTheSavedFileTheDrawing) {
  auto session = StartOn(drawing_);
  MainWindow& w = session->window();
  const std::string original = zelvart::testing::TempDir::Get(drawing_);
  QString proposed, proposed_dxf, save_button;
  auto answer = Take<QFileDialog>([&](QFileDialog* dialog) {
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
    if (name == nullptr || buttons == nullptr) {
      dialog->reject();
      return;
    }
    RunEventsUntil([&] { return !name->text().isEmpty(); }, testing::kWaitMs);
    proposed = name->text();
    save_button = buttons->button(QDialogButtonBox::Save) != nullptr
                      ? buttons->button(QDialogButtonBox::Save)->text()
                      : QString();
    dialog->selectNameFilter("DXF (*.dxf)");
    RunEventsUntil([&] { return name->text().endsWith(".dxf"); }, testing::kWaitMs);
    proposed_dxf = name->text();
    Screenshot(*dialog, "window_save_as_dialog");
    name->setText("copy");
    if (QPushButton* save = buttons->button(QDialogButtonBox::Save)) save->click();
  });
  // Zoomed in first: the saved drawing is the same drawing, so the panel does not take it up as
  // a newly opened one (no zoom to its extents, no reload of its inputs).
  QWheelEvent wheel(QPointF(200, 150), w.view().mapToGlobal(QPointF(200, 150)), QPoint(),
                    QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(&w.view(), &wheel);
  const double scale = w.view().ActiveView()->transform().scale();
  {
    AnswerWhenShown user("the save-as dialog", answer);
    EXPECT_TRUE(w.SaveDrawingAs());
  }
  // A tick of the panel's timer after the save clears the hidden 数量の合計 box of this layout:
  // once that is seen, the tick that would take the drawing up as a new one has run.
  ComMenu_Form* panel = session->forms().Loaded<ComMenu_Form>();
  ASSERT_NE(panel, nullptr);
  panel->Check30.SetValue(1);
  ASSERT_TRUE(WaitUntil("a tick of the panel's timer after the save",
                        [&] { return panel->Check30.Value() == 0; }));
  EXPECT_EQ(w.view().ActiveView()->transform().scale(), scale);
  EXPECT_EQ(proposed, "plates.zrw");
  EXPECT_EQ(proposed_dxf, "plates.dxf");
  EXPECT_TRUE(save_button.contains(QString::fromUtf8("保存"))) << save_button.toStdString();

  const std::string copy = dir_.File("copy.dxf");
  EXPECT_FALSE(std::filesystem::exists(dir_.File("copy")));
  ASSERT_TRUE(std::filesystem::exists(copy));
  EXPECT_NE(zelvart::testing::TempDir::Get(copy).find("SECTION"), std::string::npos);
  engine::EngineDocument* doc = Globals().EngineRoot->ActiveDocument();
  EXPECT_EQ(doc->FilePath(), copy);
  EXPECT_TRUE(w.windowTitle().endsWith("copy.dxf")) << w.windowTitle().toStdString();

  render::testing::AddLine(*doc, 0, 0, 50, 50, 2);
  doc->CommitEdit();
  w.UpdateTitle();
  EXPECT_TRUE(w.windowTitle().endsWith("copy.dxf *"));
  ASSERT_TRUE(w.SaveDrawing());
  EXPECT_EQ(zelvart::testing::TempDir::Get(drawing_), original) << "the first file was rewritten";
  engine::io::OpenDrawingResult saved = engine::io::OpenDrawing(copy);
  ASSERT_TRUE(saved.ok()) << saved.error;
  EXPECT_EQ(saved.document->LiveElementCount(), doc->LiveElementCount());
  EXPECT_FALSE(w.windowTitle().endsWith("*"));
}

// A dialog that is given no place (the history picker) opens over its owner, the drawing
// window, not at the screen's top-left corner.
// 上書き保存 over a DXF that lost entities when it was opened asks first, naming what goes: no
// keeps the file and the drawing modified, yes writes it.
TEST_F(WindowTest, SavingOverADxfThatLostEntitiesAsksFirst) {
  const std::string lossy =
      "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n0\n"
      "0\nHATCH\n8\n0\n0\nHATCH\n8\n0\n0\nENDSEC\n0\nEOF\n";
  const std::string path = dir_.File("lossy.dxf");
  ASSERT_TRUE(platform::WriteFileKeepingOldBytes(path, lossy));
  boxes_.Expect("警告", "HATCH 2 件を読み込みませんでした", ui::Answer::kOk);
  auto session = StartOn(path);
  MainWindow& w = session->window();
  engine::EngineDocument* doc = Globals().EngineRoot->ActiveDocument();
  ASSERT_NE(doc, nullptr);
  render::testing::AddLine(*doc, 0, 0, 50, 50, 2);
  doc->CommitEdit();
  w.UpdateTitle();
  boxes_.Expect("確認", "HATCH 2 件", ui::Answer::kNo);
  EXPECT_FALSE(w.SaveDrawing());
  EXPECT_EQ(zelvart::testing::TempDir::Get(path), lossy);
  EXPECT_TRUE(w.windowTitle().endsWith(" *")) << w.windowTitle().toStdString();
  boxes_.Expect("確認", "HATCH 2 件", ui::Answer::kYes);
  EXPECT_TRUE(w.SaveDrawing());
  EXPECT_TRUE(boxes_.Pending().empty());
  EXPECT_EQ(zelvart::testing::TempDir::Get(path).find("HATCH"), std::string::npos);
  EXPECT_FALSE(w.windowTitle().endsWith("*")) << w.windowTitle().toStdString();
}

// An engine command's callback that lets events run has the drawing half edited: the menu's
// 上書き保存, 名前を付けて保存 and PDFに出力 and the view commands delivered meanwhile do nothing,
// as under a long run; once it has returned, 上書き保存 writes the drawing.
TEST_F(WindowTest, TheFileAndViewCommandsDoNothingInsideAnEngineCallback) {
  auto session = StartOn(drawing_);
  MainWindow& w = session->window();
  engine::EngineApp& engine = *Globals().EngineRoot;
  engine::EngineViewControl* view = w.view().ActiveView();
  ASSERT_NE(view, nullptr);
  view->ZoomAt(100, 100, 4.0);  // 全体表示 would change it
  const double scale = view->transform().scale();
  const std::string written = zelvart::testing::TempDir::Get(drawing_);
  int asked_for_a_file = 0;
  w.choose_save_as = [&](const std::string&, DrawingFileType type) {
    ++asked_for_a_file;
    return std::pair<std::string, DrawingFileType>("", type);
  };
  w.choose_save_path = [&](const QString&, const QString&) {
    ++asked_for_a_file;
    return std::string();
  };
  auto trigger = [&](const char* text) {
    for (QAction* a : w.findChildren<QAction*>()) {
      if (a->text() == QString::fromUtf8(text)) {
        a->trigger();
        return;
      }
    }
    ADD_FAILURE() << "no menu entry " << text;
  };
  engine.CommandTable()
      .Add("HALFEDIT", "mTest", 0, 1)
      .OnProc([&](std::int16_t& state, const engine::EngineInput& in) {
        render::testing::AddLine(*in.Document(), 0, 0, 50, 50, 2);
        for (const char* entry :
             {"上書き保存(&S)", "名前を付けて保存(&A)...", "PDFに出力(&D)...", "全体表示"}) {
          trigger(entry);
        }
        state = engine::kStateFinish;
      });
  w.RunCommand("HALFEDIT");
  EXPECT_EQ(zelvart::testing::TempDir::Get(drawing_), written);
  EXPECT_EQ(asked_for_a_file, 0);
  EXPECT_EQ(view->transform().scale(), scale);
  trigger("上書き保存(&S)");
  EXPECT_NE(zelvart::testing::TempDir::Get(drawing_), written);
}

TEST_F(WindowTest, TheHistoryPickerOpensOverTheDrawingWindow) {
  auto session = StartOn(drawing_);
  MainWindow& w = session->window();
  ComMenu_Form* panel = session->forms().Loaded<ComMenu_Form>();
  ASSERT_NE(panel, nullptr);
  QWidget* button = session->binder().WidgetOf(panel->Command11);  // 工事名's history
  ASSERT_NE(button, nullptr);
  static_cast<QPushButton*>(button)->click();
  ui::Form* picker = session->forms().FindForm("StringSelect_Form");
  ASSERT_NE(picker, nullptr);
  QWidget* window = ShownWindow(*session, *picker);
  ASSERT_NE(window, nullptr);
  ScreenshotOfScreen("window_history_picker");
  const QPoint off = window->frameGeometry().center() - w.frameGeometry().center();
  EXPECT_LT(off.manhattanLength(), 40) << "picker at " << window->x() << "," << window->y();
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

// The panel of an installation of layout 10 or 11 as it starts: the header boxes its sheet reads
// come into view, and no two controls in view cover each other (layout 10 moves the sort order,
// the layout options, the sheet format and the output target up between the header and the
// colour settings).
TEST_F(WindowTest, PanelShowsTheHeaderBoxesOfLayouts10And11) {
  for (const int layout : {10, 11}) {
    SCOPED_TRACE(layout);
    {
      std::ofstream key(app_folder_.path() + "/mykey.dat", std::ios::binary | std::ios::trunc);
      key << layout << "\r\n";
    }
    auto session = StartOn(drawing_);
    ComMenu_Form* panel = session->forms().Loaded<ComMenu_Form>();
    ASSERT_NE(panel, nullptr);
    QWidget* window = ShownWindow(*session, *panel);
    ASSERT_NE(window, nullptr);
    Screenshot(*window, "panel_layout" + std::to_string(layout));
    std::vector<ui::Control*> shown;
    if (layout == 10) {
      shown = {&panel->Text5,  &panel->Text2,   &panel->Text14, &panel->Text48,  &panel->Text49,
               &panel->Text51, &panel->Text52,  &panel->Text53, &panel->Text54,  &panel->Frame6,
               &panel->Frame7, &panel->Combo4,  &panel->Combo7, &panel->Check29, &panel->Check31,
               &panel->Text55, &panel->Check28, &panel->Text50};
    } else {
      shown = {&panel->Text2,  &panel->Text4,   &panel->Text11, &panel->Frame6,  &panel->Combo4,
               &panel->Combo7, &panel->Check24, &panel->Text22, &panel->Check28, &panel->Text50};
    }
    // The colour rows the sheet reads lie inside the colour frame, one under another: the scribe
    // colour of option 2 (layout 10) or the count texts' colour (ｼｮｯﾄ, layout 11), and the notes'
    // colour (備考) of both.
    const ui::CheckBox* fourth = layout == 10 ? &panel->Check31 : &panel->Check24;
    const ui::CheckBox* rows[] = {&panel->Check15, &panel->Check16, &panel->Check17, fourth,
                                  &panel->Check28};
    for (std::size_t r = 0; r < std::size(rows); ++r) {
      EXPECT_LT(rows[r]->Left() + rows[r]->Width(), panel->Frame5.Width()) << rows[r]->Name();
      EXPECT_LT(rows[r]->Top() + rows[r]->Height(), panel->Frame5.Height()) << rows[r]->Name();
      if (r > 0) {
        EXPECT_GE(rows[r]->Top(), rows[r - 1]->Top() + rows[r - 1]->Height());
      }
    }
    for (ui::Control* box : shown) {
      QWidget* widget = session->binder().WidgetOf(*box);
      ASSERT_NE(widget, nullptr) << box->Name();
      EXPECT_TRUE(widget->isVisible()) << box->Name();
      EXPECT_TRUE(window->rect().contains(widget->mapTo(window, widget->rect().bottomRight())))
          << box->Name();
    }
    // The header buttons in view show their whole captions.
    for (QPushButton* b : session->binder().WidgetOf(panel->Frame3)->findChildren<QPushButton*>()) {
      if (!b->isVisible() || b->x() >= session->binder().WidgetOf(panel->Frame3)->width()) continue;
      EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), b->width())
          << b->text().toStdString();
    }
    // The controls in view on the panel itself (frames hold their own) cover no other.
    QWidget* surface = session->binder().WidgetOf(panel->Frame6)->parentWidget();
    std::vector<QWidget*> in_view;
    for (QWidget* w : surface->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      const QRect r = w->geometry();
      if (w->isVisible() && r.width() > 0 && r.height() > 0 && surface->rect().contains(r)) {
        in_view.push_back(w);
      }
    }
    EXPECT_GT(in_view.size(), 40u);
    for (std::size_t i = 0; i < in_view.size(); ++i) {
      for (std::size_t j = i + 1; j < in_view.size(); ++j) {
        EXPECT_FALSE(in_view[i]->geometry().intersects(in_view[j]->geometry()))
            << in_view[i]->objectName().toStdString() << " and "
            << in_view[j]->objectName().toStdString() << " overlap";
      }
    }
  }
}

}  // namespace
}  // namespace zelvart::gui
