// The save dialogs of the window as a user meets them, typed into and answered with real input:
// the question before a file is replaced names the file that will be written, with the extension
// the program adds, and "いいえ" keeps the dialog open.
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrinterInfo>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/program_folder.h"
#include "engine/io/drawing_files.h"
#include "engine/runtime/engine_app.h"
#include "gui/qt_dialogs.h"
#include "gui/window_front_end.h"
#include "gui_fixture.h"
#include "host/document_files.h"
#include "host/globals.h"
#include "platform/temp_dir.h"
#include "real_input.h"

namespace zelvart::gui {
namespace {

using testing::AnswerWhenShown;
using testing::WaitUntil;

class SaveDialogsTest : public testing::RealInputTest {
 protected:
  // Answers each question box that becomes the active window with a real click, はい or いいえ
  // from `answers` in turn (いいえ, or a close, once they are used up), and keeps its title and
  // text.
  class Questions {
   public:
    explicit Questions(std::vector<bool> answers) : answers_(std::move(answers)) {
      QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
      timer_.start(20);
    }
    std::size_t answered() const { return asked.size(); }
    bool open() const { return box_ != nullptr && box_->isVisible(); }

    std::vector<std::pair<std::string, std::string>> asked;  // title, text

   private:
    void Look() {
      if (open()) return;  // answered, on its way out
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible() || !box->isActiveWindow()) return;
      box_ = box;
      asked.emplace_back(box->windowTitle().toStdString(), box->text().toStdString());
      const bool yes = asked.size() <= answers_.size() && answers_[asked.size() - 1];
      for (QAbstractButton* b : box->buttons()) {
        if (b->text().startsWith(QString::fromUtf8(yes ? "はい" : "いいえ"))) {
          ClickOn(b);
          return;
        }
      }
      box->reject();  // not a box of the program's: closed, and counted as asked
    }

    std::vector<bool> answers_;
    QTimer timer_;
    QPointer<QMessageBox> box_;
  };

  void SetUp() override {
    RealInputTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    drawing_ = testing::SaveTestDrawing(dir_);
    WindowOptions options;
    options.app_folder = app_.path();
    options.drawing = drawing_;
    session_ = testing::StartWindow(options);
    ASSERT_TRUE(WaitUntil("the drawing window to be active",
                          [&] { return session_->window().isActiveWindow(); }));
  }

  // Runs `open` (which shows a save dialog), types `name` into the dialog's name box, presses
  // Enter, and answers the questions with `answers`, pressing Enter again after each いいえ
  // while answers remain (the dialog must still be open then). The questions asked.
  std::vector<std::pair<std::string, std::string>> SaveAs(const std::function<void()>& open,
                                                          const std::string& name,
                                                          std::vector<bool> answers) {
    Questions questions(answers);
    AnswerWhenShown user("the save dialog", [&](QWidget* w) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      if (dialog == nullptr || !dialog->isActiveWindow()) return false;
      // The name box's completion list would take the first Enter (the name typed is the start
      // of an existing file's).
      if (auto* box = dialog->findChild<QLineEdit*>("fileNameEdit")) box->setCompleter(nullptr);
      Press("ctrl+a");
      Type(name);
      Enter(*dialog, name);
      for (std::size_t i = 0; i < answers.size(); ++i) {
        if (!WaitUntil("question " + std::to_string(i + 1) + " to be answered",
                       [&] { return questions.answered() > i && !questions.open(); })) {
          ADD_FAILURE() << "asked: " << questions.answered();
          return true;
        }
        if (answers[i] || i + 1 == answers.size()) continue;
        EXPECT_TRUE(WaitUntil("the dialog to be active again after いいえ", [&] {
          return dialog->isVisible() && dialog->isActiveWindow();
        })) << testing::OpenWindows();
        Enter(*dialog, name);
      }
      EXPECT_TRUE(WaitUntil("the dialog to close", [&] { return !dialog->isVisible(); }));
      return true;
    });
    open();
    return questions.asked;
  }

  // Presses Enter in the dialog once its name box shows `name`.
  void Enter(QFileDialog& dialog, const std::string& name) {
    auto* box = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(WaitUntil("the name box to show " + name,
                          [&] { return box->text().toStdString() == name; }));
    Press("Return");
  }

  zelvart::testing::ProgramFolder app_;
  zelvart::testing::TempDir dir_;
  std::string drawing_;
  std::unique_ptr<WindowSession> session_;
};

using Asked = std::vector<std::pair<std::string, std::string>>;

// The overwrite question about `path` as its box shows it.
std::string Question(const std::string& path) {
  return BoxText(OverwriteQuestion(path)).toStdString();
}

// 名前を付けて保存 with "other" typed beside other.zrw asks about other.zrw: いいえ keeps the
// dialog and the file, はい writes the drawing there. A new name is written without a question.
TEST_F(SaveDialogsTest, SaveAsAsksAboutTheFileWithItsExtension) {
  MainWindow& w = session_->window();
  const std::string other = dir_.Put("other.zrw", "someone else's");
  Asked asked = SaveAs([&] { EXPECT_TRUE(w.SaveDrawingAs()); }, dir_.File("other"), {false, true});
  const Asked twice(2, {"名前を付けて保存", Question(other)});
  EXPECT_EQ(asked, twice);
  engine::io::OpenDrawingResult saved = engine::io::OpenDrawing(other);
  EXPECT_TRUE(saved.ok()) << saved.error;
  EXPECT_EQ(Globals().EngineRoot->ActiveDocument()->FilePath(), other);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("other")));

  asked = SaveAs([&] { EXPECT_TRUE(w.SaveDrawingAs()); }, dir_.File("fresh"), {});
  EXPECT_EQ(asked, Asked{});
  EXPECT_TRUE(engine::io::OpenDrawing(dir_.File("fresh.zrw")).ok());
}

// A PDF's name gets ".pdf" before the question: "report" beside report.pdf asks about
// report.pdf; the drawing's own name makes a PDF beside the drawing, which stays as it was. The
// same in ファイル > PDFに出力 and in the save dialog of the forms (the panel's 印刷 without a
// printer).
TEST_F(SaveDialogsTest, APdfNameGetsItsExtensionBeforeTheQuestion) {
  MainWindow& w = session_->window();
  QtFileDialogs dialogs;
  ui::OpenFileRequest request;
  request.title = "印刷 (PDFﾌｧｲﾙに出力)";
  request.filters = {{"PDFﾌｧｲﾙ(*.pdf)", "*.pdf"}};
  request.must_exist = false;
  request.for_saving = true;
  request.extension = "pdf";
  std::string chosen;
  struct Way {
    std::string title;
    std::function<void()> open;
  } ways[] = {
      {"PDFに出力", [&] { w.ExportPdf(); }},
      {request.title, [&] { chosen = dialogs.OpenFile(request); }},
  };
  const std::string drawing_bytes = zelvart::testing::TempDir::Get(drawing_);
  for (const Way& way : ways) {
    SCOPED_TRACE(way.title);
    const std::string report = dir_.Put("report.pdf", "old");
    const Asked asked = SaveAs(way.open, dir_.File("report"), {true});
    EXPECT_EQ(asked, (Asked{{way.title, Question(report)}}));
    EXPECT_FALSE(std::filesystem::exists(dir_.File("report")));
    if (chosen.empty()) {
      EXPECT_EQ(zelvart::testing::TempDir::Get(report).rfind("%PDF", 0), 0u);
    } else {
      EXPECT_EQ(chosen, report);
    }

    std::filesystem::remove(drawing_ + ".pdf");
    chosen.clear();
    EXPECT_EQ(SaveAs(way.open, drawing_, {}), Asked{});
    EXPECT_EQ(zelvart::testing::TempDir::Get(drawing_), drawing_bytes);
    if (chosen.empty()) {
      EXPECT_EQ(zelvart::testing::TempDir::Get(drawing_ + ".pdf").rfind("%PDF", 0), 0u);
    } else {
      EXPECT_EQ(chosen, drawing_ + ".pdf");
    }
    chosen.clear();
  }
}

// The question before 上書き保存 writes over a DXF that lost entities when it was read has いいえ
// as its default button: Enter on it, as a user who did not read it presses, keeps the file.
TEST_F(SaveDialogsTest, EnterOnTheLossesQuestionKeepsTheFile) {
  const std::string lossy =
      "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n11\n100\n21\n0\n"
      "0\nHATCH\n8\n0\n0\nHATCH\n8\n0\n0\nENDSEC\n0\nEOF\n";
  const std::string path = dir_.Put("lossy.dxf", lossy);
  {
    AnswerWhenShown warning(
        "the opening warning",
        testing::Take<QMessageBox>([](QMessageBox* box) { box->buttons().front()->click(); },
                                   [](QMessageBox* box) { return box->text().contains("HATCH"); }));
    session_->forms().Entry([&] { OpenDrawingFile(*Globals().EngineRoot, path); });
  }
  ASSERT_EQ(Globals().EngineRoot->ActiveDocument()->FilePath(), path);
  std::string asked;
  bool saved = true;
  {
    AnswerWhenShown question("the losses question", testing::Take<QMessageBox>(
                                                        [&](QMessageBox* box) {
                                                          asked = box->text().toStdString();
                                                          Press("Return");
                                                        },
                                                        [](QMessageBox* box) {
                                                          return box->windowTitle() == "確認" &&
                                                                 box->isActiveWindow() &&
                                                                 ActiveForTheManager(box);
                                                        }));
    saved = session_->window().SaveDrawing();
  }
  EXPECT_FALSE(saved);
  EXPECT_NE(asked.find("HATCH 2 件"), std::string::npos) << asked;
  EXPECT_EQ(zelvart::testing::TempDir::Get(path), lossy);
}

// The window's own save dialogs are modal windows of the forms while they are open, as the forms'
// boxes and dialogs are: neither the engine window nor a form takes input, and a request made
// meanwhile (開く, the close box after a run) waits for the dialog's end instead of running in
// its loop.
TEST_F(SaveDialogsTest, TheWindowsSaveDialogsAreModalInTheForms) {
  MainWindow& w = session_->window();
  ui::App& forms = session_->forms();
  struct Way {
    const char* title;
    std::function<void()> open;
  } ways[] = {
      {"名前を付けて保存", [&] { EXPECT_FALSE(w.SaveDrawingAs()); }},
      {"PDFに出力", [&] { w.ExportPdf(); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.title);
    int depth = -1;
    bool engine_window_took = true;
    bool ran = false;
    bool ran_inside = false;
    {
      AnswerWhenShown user("the save dialog", [&](QWidget* shown) {
        auto* dialog = qobject_cast<QFileDialog*>(shown);
        if (dialog == nullptr || !dialog->isVisible()) return false;
        depth = forms.ModalDepth();
        engine_window_took = forms.AcceptsUserInput(nullptr);
        forms.AfterBusy([&] { ran = true; });
        for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
        ran_inside = ran;
        dialog->reject();
        return true;
      });
      way.open();
    }
    EXPECT_EQ(depth, 1);
    EXPECT_FALSE(engine_window_took);
    EXPECT_FALSE(ran_inside) << "the request ran inside the dialog";
    EXPECT_TRUE(WaitUntil("the request to run once the dialog has closed", [&] { return ran; }));
    EXPECT_EQ(forms.ModalDepth(), 0);
  }
}

// A print run into a PDF file whose drawing is closed before the run ends writes no file and
// says why; the run's pages are not drawn from whatever drawing is open then.
TEST_F(SaveDialogsTest, APrintRunWhoseDrawingClosedWritesNoFile) {
  if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "pages go to the printer";
  engine::EngineApp& engine = *Globals().EngineRoot;
  engine::EngineDocument* doc = engine.ActiveDocument();
  ASSERT_NE(doc, nullptr);
  const std::string pdf = dir_.File("run.pdf");
  engine.BeginPrintRun(*doc, pdf);
  ASSERT_TRUE(engine.PrintDocument(*doc, 0, 0, 420, 297, 0.95));
  ASSERT_EQ(engine.CloseDocument(doc, false), engine::ExecStatus::kOk);
  engine::EngineArgList args;
  args.SetItem(0, drawing_);  // the same file again: another drawing
  ASSERT_EQ(engine.ExecCommand("%CreateZRW_", &args), engine::ExecStatus::kOk);
  int pages = -1;
  std::string error;
  EXPECT_FALSE(engine.EndPrintRun(pages, error));
  EXPECT_EQ(error, engine::kPrintedDrawingClosed);
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

}  // namespace
}  // namespace zelvart::gui
