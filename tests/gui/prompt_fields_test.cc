// The prompt's entry fields as a user types into them: a value typed into a field is handed to
// the command when the keyboard leaves the field for the next one (Tab), as Enter hands it, so
// 移動 by typed offsets needs no Enter in each field; a field left unchanged hands nothing; a
// value the command refuses says so after Tab as after Enter. And Enter with the keyboard on
// the drawing confirms only the field the command marked for it. Keys and clicks go through
// the X server (xdotool).
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <string>
#include <vector>

#include "app/program_folder.h"
#include "engine/runtime/protocol.h"
#include "gui_fixture.h"
#include "host/globals.h"
#include "panel/com_menu_form.h"
#include "real_input.h"
#include "ui/message_boxes.h"

namespace zelvart::gui {
namespace {

using testing::WaitUntil;

using testing::AnswerWhenShown;
using testing::Take;

// Line 2 of the drawing runs from (0, 50) to (100, 50).
constexpr std::int32_t kLine = 2;

// The session's boxes: the refusal of a target out of the coordinate range is shown as the real
// Qt box; any other box fails the test and is answered with its default at once.
class RangeBoxes final : public ui::MessageBoxes {
 public:
  WindowSession* session = nullptr;
  std::vector<std::string> shown;

  ui::Answer Show(const ui::BoxRequest& request) override {
    shown.push_back(request.text);
    if (session == nullptr || request.title != "警告" ||
        request.text.find("移動先が座標の範囲") == std::string::npos) {
      ADD_FAILURE() << "a box not expected: " << request.title << " " << request.text;
      return ui::DefaultAnswer(request);
    }
    return session->qt_boxes().Show(request);
  }
};

class PromptFieldsTest : public testing::RealInputTest {
 protected:
  void SetUp() override {
    RealInputTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    WindowOptions options;
    options.app_folder = app_.path();
    options.drawing = std::string(ZELVART_TEST_DATA) + "/dxf/edit_commands.dxf";
    options.boxes = &boxes_;
    session_ = testing::StartWindow(options, QSize(1200, 800));
    boxes_.session = session_.get();
    engine_ = Globals().EngineRoot;
    ASSERT_NE(engine_, nullptr);
    doc_ = engine_->ActiveDocument();
    ASSERT_NE(doc_, nullptr);
    ASSERT_TRUE(WaitUntil("a window of the program to be active",
                          [] { return QApplication::activeWindow() != nullptr; }));
  }
  void TearDown() override { EXPECT_EQ(boxes_.shown.size(), expected_boxes_); }

  MainWindow& Window() { return session_->window(); }
  QLineEdit* Field(int k) { return Window().prompt_bar().Field(k); }
  const engine::EngineElement& Element(std::int32_t id) { return *doc_->PeekElement(id); }
  std::size_t Steps() const { return doc_->UndoHistorySize().steps; }

  // 移動 (or 複写) with line 2 picked at (50, 50): the command asks for the target and offers
  // the offset fields X (D100) and Y (D101).
  void PickTheLine(bool copy = false) {
    if (engine_->RunningCommand() == nullptr || engine_->RunningCommand()->Name() != "MOVEFREE") {
      Window().RunCommand("MOVEFREE");
      if (copy) {
        ASSERT_EQ(engine_->SendButton(6), engine::InputStatus::kDelivered);
      }
    }
    ASSERT_EQ(engine_->SendPick(kLine, 50, 50), engine::InputStatus::kDelivered);
    ASSERT_TRUE(WaitUntil("the offset fields", [&] {
      return Field(100) != nullptr && Field(101) != nullptr && Field(101)->isVisible();
    })) << engine_->PromptText();
  }
  // Clicks into field k and selects its text, so that what is typed next replaces it.
  void ClickInto(int k) {
    QLineEdit* field = Field(k);
    ASSERT_NE(field, nullptr);
    ClickOn(field);
    ASSERT_TRUE(WaitUntil("the keyboard in field " + std::to_string(k),
                          [&] { return QApplication::focusWidget() == Field(k); }));
    Press("ctrl+a");
  }
  // Waits until line 2 starts at (x, y).
  ::testing::AssertionResult LineStartsAt(double x, double y) {
    return WaitUntil("line 2 to start at (" + std::to_string(x) + ", " + std::to_string(y) + ")",
                     [&] { return Element(kLine).StartX() == x && Element(kLine).StartY() == y; });
  }
  // The keys sent so far have been handled once the 範囲選択 button, clicked after them, has
  // changed the prompt: X events reach the program in order.
  void AfterTheKeys() {
    QPushButton* window_mode = nullptr;
    ASSERT_TRUE(WaitUntil("the 範囲選択 button", [&] {
      for (QPushButton* b : Window().prompt_bar().findChildren<QPushButton*>()) {
        if (b->isVisible() && b->text() == "範囲選択") window_mode = b;
      }
      return window_mode != nullptr;
    }));
    ClickOn(window_mode);
    ASSERT_TRUE(WaitUntil("the window selection",
                          [&] { return engine_->CurrentStep() == 1; }));  // 点１を指示
  }

  zelvart::testing::ProgramFolder app_;
  RangeBoxes boxes_;
  std::size_t expected_boxes_ = 0;
  std::unique_ptr<WindowSession> session_;
  engine::EngineApp* engine_ = nullptr;
  engine::EngineDocument* doc_ = nullptr;
};

// X typed, Tab, Y typed, Enter: one move by both offsets, one undo step. In the next move the
// fields show the offsets; leaving X unchanged hands nothing, so only the Y typed then counts.
TEST_F(PromptFieldsTest, TabHandsTheTypedOffsetToTheMove) {
  const std::size_t steps = Steps();
  PickTheLine();
  ClickInto(100);
  Type("100");
  Press("Tab");
  ASSERT_TRUE(WaitUntil("the keyboard in field Y",
                        [&] { return QApplication::focusWidget() == Field(101); }));
  testing::Screenshot(Window(), "prompt_fields_x_typed");
  Type("-50");
  Press("Return");
  ASSERT_TRUE(LineStartsAt(100, 0));
  EXPECT_EQ(Element(kLine).EndX(), 200);
  EXPECT_EQ(Steps(), steps + 1);

  PickTheLine();
  EXPECT_EQ(Field(100)->text(), "100");
  EXPECT_EQ(Field(101)->text(), "-50");
  ClickOn(Field(100));
  ASSERT_TRUE(WaitUntil("the keyboard in field X",
                        [&] { return QApplication::focusWidget() == Field(100); }));
  Press("Tab");  // Tab selects the text of Y
  Type("7");
  Press("Return");
  ASSERT_TRUE(LineStartsAt(200, 7));
  EXPECT_EQ(Steps(), steps + 2);
  doc_->Undo();
  EXPECT_TRUE(LineStartsAt(100, 0));
}

// X confirmed by Enter, Tab to Y, Y typed and left by Tab: the move happens as Y is left, and
// an Enter after it moves nothing more.
TEST_F(PromptFieldsTest, XByEnterAndYByTab) {
  const std::size_t steps = Steps();
  PickTheLine();
  ClickInto(100);
  Type("100");
  Press("Return");
  Press("Tab");
  Type("-50");
  Press("Tab");
  ASSERT_TRUE(LineStartsAt(100, 0));
  Press("Return");
  AfterTheKeys();
  EXPECT_TRUE(LineStartsAt(100, 0));
  EXPECT_EQ(Steps(), steps + 1);
}

// Offsets in full-width digits and signs, as a Japanese keyboard's input method commits them
// into the fields, move the line as their ASCII forms do.
TEST_F(PromptFieldsTest, FullWidthOffsetsMoveTheLine) {
  PickTheLine();
  ClickInto(100);
  Field(100)->setText("１００");
  Press("Tab");
  ASSERT_TRUE(WaitUntil("the keyboard in field Y",
                        [&] { return QApplication::focusWidget() == Field(101); }));
  Field(101)->setText("－５０．０");
  Press("Return");
  EXPECT_TRUE(LineStartsAt(100, 0)) << Window().statusBar()->currentMessage().toStdString();
}

// 複写 with X by Tab and Y by Enter: one copy, the line itself stays.
TEST_F(PromptFieldsTest, CopyByTypedOffsets) {
  const std::int32_t live = doc_->LiveElementCount();
  const std::int32_t last = doc_->ElementCount();
  PickTheLine(/*copy=*/true);
  ClickInto(100);
  Type("100");
  Press("Tab");
  Type("-50");
  Press("Return");
  ASSERT_TRUE(WaitUntil("the copy", [&] { return doc_->LiveElementCount() == live + 1; }));
  ASSERT_EQ(doc_->ElementCount(), last + 1);
  EXPECT_EQ(Element(last + 1).StartX(), 100);
  EXPECT_EQ(Element(last + 1).StartY(), 0);
  EXPECT_EQ(Element(kLine).StartX(), 0);
  EXPECT_EQ(Element(kLine).StartY(), 50);
}

// A value the command refuses says so whether Enter or Tab hands it on: text that is no number
// in the window's status line, an offset that carries the line out of the coordinate range in
// the command's box. The line stays and the command asks for the target again.
TEST_F(PromptFieldsTest, ARefusedValueSaysSoAfterTabAsAfterEnter) {
  PickTheLine();
  QStatusBar* status = Window().statusBar();
  for (const char* key : {"Return", "Tab"}) {
    SCOPED_TRACE(key);
    status->clearMessage();
    const std::string text = std::string("abc") + key;
    ClickInto(100);
    Type(text);
    Press(key);
    EXPECT_TRUE(WaitUntil("the status line to refuse " + text, [&] {
      return status->currentMessage().toStdString() == "\"" + text + "\" は数値ではありません!!";
    })) << status->currentMessage().toStdString();
  }

  // The box is answered with Enter once the window manager has made it the active window, as a
  // user would.
  const auto answer_the_box = [this](const std::string& after) {
    return std::make_unique<AnswerWhenShown>(
        "the box after " + after, Take<QMessageBox>([](QMessageBox*) { Press("Return"); },
                                                    [](QMessageBox* b) {
                                                      return b->isActiveWindow() &&
                                                             b->text().contains("座標の範囲") &&
                                                             ActiveForTheManager(b);
                                                    }));
  };
  expected_boxes_ = 2;
  {
    auto box = answer_the_box("Enter");
    ClickInto(100);
    Type("1e16");
    Press("Tab");
    Type("0");
    Press("Return");
    ASSERT_TRUE(WaitUntil("the box after Enter to be answered", [&] {
      return box->taken() && QApplication::activeModalWidget() == nullptr;
    }));
  }
  ASSERT_TRUE(WaitUntil("the target asked for again", [&] { return Field(101) != nullptr; }));
  {
    auto box = answer_the_box("Tab");
    ClickInto(101);
    Type("1");
    Press("Tab");
    ASSERT_TRUE(WaitUntil("the box after Tab to be answered", [&] {
      return box->taken() && QApplication::activeModalWidget() == nullptr;
    }));
  }
  EXPECT_TRUE(WaitUntil("the main window active again",
                        [&] { return QApplication::activeWindow() == &Window(); }));
  EXPECT_EQ(boxes_.shown.size(), 2u);
  EXPECT_EQ(Element(kLine).StartX(), 0);
  EXPECT_EQ(Element(kLine).StartY(), 50);
  EXPECT_EQ(engine_->CurrentStep(), 5);  // the target
}

// Enter with the keyboard on the drawing confirms the field the command marked; a prompt that
// only says "Enter key" takes no Enter there.
TEST_F(PromptFieldsTest, EnterOverTheDrawingTakesOnlyTheMarkedField) {
  for (const bool marked : {false, true}) {
    SCOPED_TRACE(marked ? "marked" : "not marked");
    const std::string name = marked ? "MARKED" : "UNMARKED";
    int confirmed = 0;
    engine::EngineCommand& command = engine_->CommandTable().Add(name, "mTest", 0, 1);
    command.OnProc([&, marked](std::int16_t& state, const engine::EngineInput& input) {
      if (state == engine::kStateStart) {
        engine_->SetPrompt("追加、削除要素を指示  END→Hit Enter key {S1/10D100 `}");
        if (marked) engine_->SetEnterField(100);
        engine_->SetInputMode(engine::kModePickOrPoint, nullptr, engine::kFilterPoints, 1);
        state = 0;
      } else if (input.EventCode() == 100) {
        ++confirmed;
      }
    });
    Window().RunCommand(name);
    ASSERT_TRUE(WaitUntil("the keyboard on the drawing",
                          [&] { return QApplication::focusWidget() == &Window().view(); }));
    Press("Return");
    if (marked) {
      EXPECT_TRUE(WaitUntil("the field confirmed", [&] { return confirmed == 1; }));
    } else {
      // The field still takes Enter in itself: once that arrives, the Enter before it has been
      // handled, and it confirmed nothing.
      ClickOn(Field(100));
      Press("Return");
      ASSERT_TRUE(WaitUntil("Enter in the field", [&] { return confirmed >= 1; }));
      EXPECT_EQ(confirmed, 1);
    }
    engine_->SendCancel();
    engine_->EndRunningCommands();
    engine_->CommandTable().Remove("mTest", "");
  }
}

}  // namespace
}  // namespace zelvart::gui
