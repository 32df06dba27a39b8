// What the user does in the window while a run works on the drawing, with real input: the
// progress window's close box or Esc stops the tally; the main window's close box and 開く stop
// it first and then ask about the drawing. A stopped run shows no box and leaves no request,
// and one undo takes back what it changed. The test acts inside the run, in the events its
// progress window lets run at a given stage, so the run waits for the user however fast it is.
// The close box during a sheet template's load or a sheet's drawing is not lost in a box that
// follows: the window closes (or asks) once the box is answered.
#include <QAction>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include <fstream>

#include "engine/io/native_format.h"
#include "host/app_folder.h"
#include "host/globals.h"
#include "panel/com_menu_form.h"
#include "panel/panel_request.h"
#include "panel/progress_window.h"
#include "panel/template_loader.h"
#include "plates_window.h"
#include "real_input.h"
#include "tally/drawing_builder.h"

namespace zelvart::gui {
namespace {

using testing::WaitUntil;

constexpr char kBeforeTheRepairs[] = " 図形重複要素のﾁｪｯｸ";
constexpr char kAfterTheRepairs[] = " ｶﾞｾｯﾄの集計(2/7)";

// Three named plates whose right edges start 0.05 above their lower corners: the tally's joint
// repair (tolerance 0.1) closes the gaps.
engine::EngineDocument GappedPlates() {
  using tally_testing::kOutline;
  engine::EngineDocument doc;
  tally_testing::DrawingBuilder b(doc);
  for (int k = 0; k < 3; ++k) {
    const double h = 100 + 20 * k;
    b.SetPlacement({0, false, {300.0 * k, 0}});
    b.Line({0, 0}, {200, 0}, kOutline);
    b.Line({200, 0.05}, {200, h}, kOutline);
    b.Line({200, h}, {0, h}, kOutline);
    b.Line({0, h}, {0, 0}, kOutline);
    b.Text({20, h * 0.8}, "SS400");
    b.Text({20, h * 0.6}, "PL12");
    b.Text({20, h * 0.4}, "2枚");
    b.Text({20, h * 0.2}, "G" + std::to_string(k + 1));
  }
  return doc;
}

// Runs `act` once inside the tally, in the events the progress window lets run as it shows the
// stage `stage`: the run goes on when `act` returns.
class ActAtStage : public QObject {
 public:
  ActAtStage(QString stage, std::function<void()> act)
      : stage_(std::move(stage)), act_(std::move(act)) {
    qApp->installEventFilter(this);
  }
  ~ActAtStage() override { qApp->removeEventFilter(this); }
  bool acted() const { return acted_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (armed_ && event->type() == QEvent::WindowTitleChange) {
      auto* w = qobject_cast<QWidget*>(watched);
      if (w != nullptr && w->isWindow() && w->windowTitle() == stage_) {
        armed_ = false;
        QTimer::singleShot(0, this, [this] {
          act_();
          acted_ = true;
        });
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QString stage_;
  std::function<void()> act_;
  bool armed_ = true;
  bool acted_ = false;
};

// Counts the events of one type that reach `watched`.
class EventCount : public QObject {
 public:
  EventCount(QObject* watched, QEvent::Type type) : type_(type) {
    watched->installEventFilter(this);
  }
  int seen() const { return seen_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == type_) ++seen_;
    return QObject::eventFilter(watched, event);
  }

 private:
  QEvent::Type type_;
  int seen_ = 0;
};

class LongRunTest : public testing::RealInputTest {
 protected:
  // Starts the window on the gapped plates and notes the drawing as it is.
  void Start() {
    plates_ = std::make_unique<testing::PlatesWindow>(GappedPlates(), 0);
    ASSERT_NE(plates_->Start(), nullptr);
    ASSERT_TRUE(plates_->TypeProjectName("工事A"));
    doc_ = Globals().EngineRoot->ActiveDocument();
    ASSERT_NE(doc_, nullptr);
    before_ = engine::io::WriteNative(*doc_);
    request_ = PanelRequest().RequestCode;
    boxes_ = plates_->boxes().Log().size();
  }

  // Gives the tally its window and runs `act` inside it at `stage`; returns once the run has
  // ended.
  // Presses the main window's close box (alt+F4 with the window active) and waits for the close
  // to reach the window; in a box or run, the test's wait lets the events run as theirs do.
  void PressTheCloseBox(EventCount& closes) {
    const int before = closes.seen();
    if (!Activate(&Window(), "the main window")) return;
    Press("alt+F4");
    EXPECT_TRUE(WaitUntil("the close box to reach the main window",
                          [&] { return closes.seen() > before; }));
  }

  void TallyActingAt(const char* stage, const std::function<void()>& act) {
    ActAtStage at(QString::fromUtf8(stage), act);
    ASSERT_TRUE(plates_->GiveTallyWindow());
    ASSERT_TRUE(WaitUntil(
        "the tally to end",
        [&] { return at.acted() && !Forms().Busy() && !Globals().EngineRoot->InCallback(); }))
        << "the tally showed " << stage << ": " << at.acted();
  }

  ui::App& Forms() { return plates_->session().forms(); }
  MainWindow& Window() { return plates_->window(); }
  QWidget* ProgressWindow() {
    GuidMsg_Form* form = Forms().Loaded<GuidMsg_Form>();
    return form != nullptr ? plates_->session().binder().WindowOf(*form) : nullptr;
  }

  // Activates `w` through the window manager, as a click on it would.
  ::testing::AssertionResult Activate(QWidget* w, const std::string& what) {
    if (w == nullptr) return ::testing::AssertionFailure() << "no " << what;
    X("windowactivate " + std::to_string(w->winId()));
    return WaitUntil(what + " to be active", [w] { return w->isActiveWindow(); });
  }

  // The run stopped: its progress window is gone, no box was shown, no request is left for the
  // panel, no command runs.
  void ExpectStoppedWithNothingLeft() {
    EXPECT_EQ(Forms().Loaded<GuidMsg_Form>(), nullptr) << "the progress window";
    EXPECT_EQ(plates_->boxes().Log().size(), boxes_)
        << "a box: " << plates_->boxes().Log().back().request.text;
    EXPECT_EQ(PanelRequest().RequestCode, request_) << "a request for the panel";
    EXPECT_EQ(Globals().EngineRoot->RunningCommand(), nullptr);
  }

  // The run's repairs are in the drawing, and one undo takes back all of them.
  void ExpectOneUndoTakesTheRunBack() {
    EXPECT_NE(engine::io::WriteNative(*doc_), before_) << "the repairs were made";
    Window().RunCommand("_UNDO");
    EXPECT_EQ(engine::io::WriteNative(*doc_), before_);
    EXPECT_FALSE(doc_->CanUndo()) << "the run made more than one undo step";
  }

  // Answers the save question as `choice`, noting whether the run had ended when it was asked.
  void AnswerSaveQuestion(engine::SaveChoice choice) {
    plates_->session().front_end().answer_save = [this, choice](engine::EngineDocument&) {
      ++asked_;
      if (Forms().Busy() || Globals().EngineRoot->InCallback() || ProgressWindow() != nullptr) {
        asked_during_run_ = true;
      }
      return choice;
    };
  }

  std::unique_ptr<testing::PlatesWindow> plates_;
  engine::EngineDocument* doc_ = nullptr;
  std::string before_;
  std::string request_;
  std::size_t boxes_ = 0;
  int asked_ = 0;
  bool asked_during_run_ = false;
};

// The progress window's close box and Esc in it stop the run where it stands: before the joint
// repair nothing has changed; after it, one undo takes the repairs back.
TEST_F(LongRunTest, TheProgressWindowsCloseBoxOrEscStopsTheTally) {
  struct Case {
    const char* name;
    const char* keys;
    const char* stage;
    bool repaired;
  };
  const Case cases[] = {
      {"the close box after the repairs", "alt+F4", kAfterTheRepairs, true},
      {"Esc before the repairs", "Escape", kBeforeTheRepairs, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Start());
    TallyActingAt(c.stage, [&] {
      if (!Activate(ProgressWindow(), "the progress window")) return;
      Press(c.keys);
      EXPECT_TRUE(WaitUntil("the progress window to close",
                            [&] { return Forms().Loaded<GuidMsg_Form>() == nullptr; }));
    });
    ExpectStoppedWithNothingLeft();
    if (c.repaired) {
      ExpectOneUndoTakesTheRunBack();
    } else {
      EXPECT_EQ(engine::io::WriteNative(*doc_), before_);
      EXPECT_FALSE(doc_->IsModified());
      EXPECT_FALSE(doc_->CanUndo());
    }
    plates_.reset();
  }
}

// The main window's close box during the run stops it; the save question comes once it has
// ended, and cancelled, it leaves the window open on the drawing as the stop left it.
TEST_F(LongRunTest, TheCloseBoxStopsTheTallyBeforeItAsksToSave) {
  ASSERT_NO_FATAL_FAILURE(Start());
  AnswerSaveQuestion(engine::SaveChoice::kCancel);
  EventCount closes(&Window(), QEvent::Close);
  TallyActingAt(kAfterTheRepairs, [&] {
    if (!Activate(&Window(), "the main window")) return;
    Press("alt+F4");
    EXPECT_TRUE(
        WaitUntil("the close box to reach the main window", [&] { return closes.seen() > 0; }));
  });
  ASSERT_TRUE(WaitUntil("the save question", [&] { return asked_ > 0; }));
  EXPECT_FALSE(asked_during_run_) << "asked while the tally ran";
  EXPECT_FALSE(plates_->session().Ended());
  EXPECT_TRUE(Window().isVisible());
  ExpectStoppedWithNothingLeft();
  ExpectOneUndoTakesTheRunBack();
}

// 開く during the run stops it; the other drawing is chosen and the save question asked once it
// has ended, and the opened drawing gets no request of the stopped run.
TEST_F(LongRunTest, OpeningAnotherDrawingStopsTheTallyFirst) {
  ASSERT_NO_FATAL_FAILURE(Start());
  zelvart::testing::TempDir dir;
  const engine::EngineDocument other = zelvart::testing::NamedPlates({{100, "B1"}, {100, "B2"}});
  const std::string other_path = dir.Put("other.zrw", engine::io::WriteNative(other));
  plates_->dialogs().ExpectOpenFile(other_path);
  AnswerSaveQuestion(engine::SaveChoice::kDiscard);
  QAction* open = nullptr;
  for (QAction* action : Window().findChildren<QAction*>()) {
    if (action->text() == "開く(&O)...") open = action;
  }
  ASSERT_NE(open, nullptr);
  int opened = 0;
  QObject::connect(open, &QAction::triggered, [&opened] { ++opened; });
  TallyActingAt(kAfterTheRepairs, [&] {
    if (!Activate(&Window(), "the main window")) return;
    Press("ctrl+o");
    EXPECT_TRUE(WaitUntil("開く to be chosen", [&] { return opened > 0; }));
  });
  ASSERT_TRUE(WaitUntil("the other drawing to open", [&] {
    const engine::EngineDocument* shown = Globals().EngineRoot->ActiveDocument();
    return shown != nullptr && shown->FilePath() == other_path;
  }));
  EXPECT_EQ(asked_, 1);
  EXPECT_FALSE(asked_during_run_) << "asked while the tally ran";
  ExpectStoppedWithNothingLeft();
  EXPECT_TRUE(WaitUntil("the panel to take up the other drawing", [this] {
    return Forms().Loaded<ComMenu_Form>()->TakenUpDrawing.SameDrawing(ShownDrawingStamp());
  }));
  EXPECT_EQ(PanelRequest().RequestCode, request_);
  EXPECT_EQ(Globals().EngineRoot->ActiveDocument()->LiveElementCount(), other.LiveElementCount());
}

// The close box or 開く during the sheet template's load, whose box then says that the template
// could not be opened: the request waits for that box (which lets the window's events run, as a
// real box's loop does) and is carried out once it is answered.
TEST_F(LongRunTest, ARequestDuringTheTemplateLoadIsNotLostInTheRefusalBox) {
  zelvart::testing::TempDir dir;
  const std::string other_path =
      dir.Put("other.zrw", engine::io::WriteNative(zelvart::testing::NamedPlates({{100, "B1"}})));
  struct Case {
    const char* name;
    const char* keys;
  };
  for (const Case& c : {Case{"the close box", "alt+F4"}, Case{"開く", "ctrl+o"}}) {
    SCOPED_TRACE(c.name);
    const bool closing = std::string(c.keys) == "alt+F4";
    plates_ = std::make_unique<testing::PlatesWindow>(GappedPlates(), 13);
    ASSERT_NE(plates_->Start(), nullptr);
    ASSERT_TRUE(plates_->TypeProjectName("工事A"));
    {
      std::ofstream broken(AppFolder() + "/frm/f13-1.zrw", std::ios::binary | std::ios::trunc);
      broken << "no drawing";
    }
    if (!closing) plates_->dialogs().ExpectOpenFile(other_path);
    EventCount closes(&Window(), QEvent::Close);
    int opened = 0;
    for (QAction* action : Window().findChildren<QAction*>()) {
      if (action->text() == "開く(&O)...") {
        QObject::connect(action, &QAction::triggered, [&opened] { ++opened; });
      }
    }
    bool pressed_in_the_load = false;
    bool armed = true;  // until 集計実行 has returned
    std::function<void()> act_in_the_load = [&] {
      if (!armed) return;
      if (!Forms().Busy()) {
        QTimer::singleShot(0, &Window(), act_in_the_load);  // the load has not begun yet
        return;
      }
      pressed_in_the_load = true;
      if (!Activate(&Window(), "the main window")) return;
      const int before = closes.seen() + opened;
      Press(c.keys);
      EXPECT_TRUE(WaitUntil("the request to reach the main window",
                            [&] { return closes.seen() + opened > before; }));
    };
    int closes_in_the_box = -1;
    plates_->boxes().Expect("警告", "部品ﾘｽﾄの書式ﾌｧｲﾙを開けませんでした", ui::Answer::kOk, [&] {
      const int before = closes.seen();
      for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents(QEventLoop::AllEvents);
      closes_in_the_box = closes.seen() - before;
    });
    QTimer::singleShot(0, &Window(), act_in_the_load);
    ComMenu_Form* panel = Forms().Loaded<ComMenu_Form>();
    ASSERT_NE(panel, nullptr);
    auto* run = qobject_cast<QPushButton*>(plates_->session().binder().WidgetOf(panel->Command3));
    ASSERT_NE(run, nullptr);
    run->click();  // 集計実行: returns once its boxes are answered
    armed = false;
    EXPECT_TRUE(pressed_in_the_load) << "the load let no events run";
    EXPECT_EQ(closes_in_the_box, 0) << "the request was tried inside the box";
    if (closing) {
      EXPECT_TRUE(WaitUntil("the window to close", [&] { return plates_->session().Ended(); }));
    } else {
      EXPECT_TRUE(WaitUntil("the other drawing to open", [&] {
        const engine::EngineDocument* shown = Globals().EngineRoot->ActiveDocument();
        return shown != nullptr && shown->FilePath() == other_path;
      }));
    }
    plates_.reset();
  }
}

// The close box during a layout-8 sheet's drawing (in the box the drawing shows) asks about the
// drawing once the drawing and its box are done; cancelled, the window stays open on the sheet
// and the cut plates the layout goes on to are not prepared.
TEST_F(LongRunTest, TheCloseBoxDuringASheetsDrawingAsksOnceItIsDone) {
  plates_ = std::make_unique<testing::PlatesWindow>(GappedPlates(), 8);
  ASSERT_NE(plates_->Start(), nullptr);
  ASSERT_TRUE(plates_->TypeProjectName("工事A"));
  AnswerSaveQuestion(engine::SaveChoice::kCancel);
  ASSERT_TRUE(plates_->RunTally());
  EventCount closes(&Window(), QEvent::Close);
  bool in_the_drawing = false;
  plates_->boxes().Expect("確認", "", ui::Answer::kOk, [&] {
    in_the_drawing = Globals().EngineRoot->InCallback();
    PressTheCloseBox(closes);
  });
  testing::Click(&Window().view(), plates_->Pixel(1000, 0));  // returns once the sheet is drawn
  ASSERT_GT(closes.seen(), 0) << "the sheet showed no box: " << plates_->boxes().LastText();
  EXPECT_TRUE(in_the_drawing);
  ASSERT_TRUE(WaitUntil("the save question", [&] { return asked_ > 0; }));
  EXPECT_FALSE(asked_during_run_) << "asked while the sheet was drawn";
  EXPECT_FALSE(plates_->session().Ended());
  EXPECT_NE(PanelRequest().RequestCode, kRequestCutPlates) << "the cut plates are still to come";
  EXPECT_EQ(asked_, 1);
}

}  // namespace
}  // namespace zelvart::gui
