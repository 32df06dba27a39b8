// Every way a user changes a control in the window reaches the program, as a click does: the
// rows of a list chosen by keys, a typed letter, a drag or Shift+ and Ctrl+clicks, option buttons
// moved with the arrow keys, an editable combo box's completed text, lines pasted into a one-line
// box, Esc in a form with a cancel button and in the command line. Input goes through the X
// server (xdotool) as a user's does.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <algorithm>
#include <string>
#include <vector>

#include "app/program_folder.h"
#include "engine/runtime/engine_app.h"
#include "gui_fixture.h"
#include "host/globals.h"
#include "panel/com_menu_form.h"
#include "real_input.h"
#include "rules/keyword_editor_form.h"

namespace zelvart::gui {
namespace {

using testing::WaitUntil;

// One user action on a list: a click, a Ctrl+ or Shift+click on the row holding `text`, a drag
// from row `text` to row `to`, keys in xdotool's names or typed text.
struct ListStep {
  enum Kind { kClick, kCtrlClick, kShiftClick, kDrag, kKeys, kType } kind;
  std::string text, to;
};

struct ListCase {
  const char* what;
  std::vector<ListStep> steps;
  std::vector<std::string> selected;  // "<last>": the list's last row
  std::string current;                // the row the list is at
  int clicks;                         // Click events raised
};

class ControlInputsTest : public testing::RealInputTest {
 protected:
  void SetUp() override {
    RealInputTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    // The drawing's texts fill the keyword editor's left list past its height.
    std::unique_ptr<engine::EngineDocument> doc = render::testing::TestDrawing();
    for (const char* text : {"G1", "G2", "G3", "G4", "RIB-A", "SP-1", "X01", "X02", "X03", "X04",
                             "X05", "X06", "X07", "X08", "X09", "X10", "X11", "X12"}) {
      render::testing::AddText(*doc, text, 10, 80, 5);
    }
    const std::string path = dir_.File("texts.zrw");
    ASSERT_TRUE(engine::io::SaveDrawing(*doc, path).ok);
    WindowOptions options;
    options.app_folder = app_.path();
    options.drawing = path;
    session_ = testing::StartWindow(options);
    panel_ = session_->forms().Loaded<ComMenu_Form>();
    ASSERT_NE(panel_, nullptr);
  }

  QWidget* Widget(const ui::Control& c) { return session_->binder().WidgetOf(c); }

  // Opens the keyword editor from the panel and waits until it is the active window.
  KeyWord_Form& OpenKeywordEditor() {
    session_->forms().Entry([&] { panel_->Command5.UserClick(); });
    KeyWord_Form* editor = session_->forms().Loaded<KeyWord_Form>();
    EXPECT_NE(editor, nullptr);
    EXPECT_TRUE(WaitUntil("the keyword editor to be active", [&] {
      QWidget* w = session_->binder().WindowOf(*editor);
      return w != nullptr && w->isVisible() && w->isActiveWindow() && ActiveForTheManager(w);
    }));
    return *editor;
  }

  // The middle of the visible part of row `row` of `list`, in its viewport.
  static QPoint RowPoint(QListWidget* list, int row) {
    return list->visualItemRect(list->item(row)).intersected(list->viewport()->rect()).center();
  }
  static std::string Global(QListWidget* list, int row) {
    const QPoint g = list->viewport()->mapToGlobal(RowPoint(list, row));
    return std::to_string(g.x()) + " " + std::to_string(g.y());
  }

  void Run(const ListStep& step, ui::ListBox& model, QListWidget* list) {
    const int row = model.FindItem(step.text);
    if (step.kind != ListStep::kKeys && step.kind != ListStep::kType) {
      ASSERT_GE(row, 0) << step.text;
      list->scrollToItem(list->item(row));
    }
    switch (step.kind) {
      case ListStep::kClick:
        X("mousemove " + Global(list, row) + " click 1");
        break;
      case ListStep::kCtrlClick:
        X("mousemove " + Global(list, row) + " keydown ctrl click 1 keyup ctrl");
        break;
      case ListStep::kShiftClick:
        X("mousemove " + Global(list, row) + " keydown shift click 1 keyup shift");
        break;
      case ListStep::kDrag: {
        const int to = model.FindItem(step.to);
        ASSERT_GT(to, row) << step.to;
        std::string drag = "mousemove " + Global(list, row) + " mousedown 1 sleep 0.1";
        for (int r = row + 1; r <= to; ++r) drag += " mousemove " + Global(list, r) + " sleep 0.1";
        X(drag + " mouseup 1");
        break;
      }
      case ListStep::kKeys:
        Press(step.text);
        break;
      case ListStep::kType:
        Type(step.text);
        break;
    }
  }

  // The rows `list` shows selected, as texts.
  static std::vector<std::string> Shown(QListWidget* list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list->count(); ++i) {
      if (list->item(i)->isSelected()) rows.push_back(list->item(i)->text().toStdString());
    }
    return rows;
  }
  static std::vector<std::string> Held(const ui::ListBox& model) {
    std::vector<std::string> rows;
    for (int i = 0; i < model.ListCount(); ++i) {
      if (model.Selected(i)) rows.push_back(model.List(i));
    }
    return rows;
  }

  zelvart::testing::ProgramFolder app_;
  zelvart::testing::TempDir dir_;
  std::unique_ptr<WindowSession> session_;
  ComMenu_Form* panel_ = nullptr;
};

// The keyword editor's list of the drawing's texts (several rows at once): however the rows are
// chosen, the program holds what the list shows, and each change raises Click once.
TEST_F(ControlInputsTest, AListHoldsTheRowsItShowsHoweverTheyWereChosen) {
  using S = ListStep;
  const std::vector<ListCase> cases = {
      {"a click", {{S::kClick, "G2", ""}}, {"G2"}, "G2", 1},
      {"a click, Down", {{S::kClick, "G2", ""}, {S::kKeys, "Down", ""}}, {"G3"}, "G3", 2},
      {"a click, Up", {{S::kClick, "G2", ""}, {S::kKeys, "Up", ""}}, {"G1"}, "G1", 2},
      {"a click, End", {{S::kClick, "G2", ""}, {S::kKeys, "End", ""}}, {"<last>"}, "<last>", 2},
      {"End, Home", {{S::kClick, "G3", ""}, {S::kKeys, "End Home", ""}}, {"<first>"}, "<first>", 3},
      {"a click, Page Down",
       {{S::kClick, "G1", ""}, {S::kKeys, "Next", ""}},
       {"<page>"},
       "<page>",
       2},
      {"a click, a typed letter",
       {{S::kClick, "G2", ""}, {S::kType, "R", ""}},
       {"RIB-A"},
       "RIB-A",
       2},
      {"Shift+Down twice",
       {{S::kClick, "G1", ""}, {S::kKeys, "shift+Down shift+Down", ""}},
       {"G1", "G2", "G3"},
       "G3",
       3},
      {"Ctrl+click adds a row",
       {{S::kClick, "G1", ""}, {S::kCtrlClick, "G3", ""}},
       {"G1", "G3"},
       "G3",
       2},
      {"Ctrl+click takes a row out",
       {{S::kClick, "G1", ""}, {S::kShiftClick, "G3", ""}, {S::kCtrlClick, "G2", ""}},
       {"G1", "G3"},
       "G2",
       3},
      {"Shift+click takes the range",
       {{S::kClick, "G2", ""}, {S::kShiftClick, "SP-1", ""}},
       {"G2", "G3", "G4", "RIB-A", "SP-1"},
       "SP-1",
       2},
      {"a drag over rows", {{S::kDrag, "G1", "G4"}}, {"G1", "G2", "G3", "G4"}, "G4", -1},
      {"a click on the chosen row clicks again",
       {{S::kClick, "G2", ""}, {S::kKeys, "F12", ""}, {S::kClick, "G2", ""}},
       {"G2"},
       "G2",
       2},
  };
  KeyWord_Form& editor = OpenKeywordEditor();
  ui::ListBox& model = editor.List1;
  auto* list = qobject_cast<QListWidget*>(Widget(model));
  ASSERT_NE(list, nullptr);
  ASSERT_GT(model.ListCount(), 18);
  int clicks = 0;
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.what);
    session_->forms().Entry([&] {
      for (int i = 0; i < model.ListCount(); ++i) model.SetSelected(i, false);
      model.SetListIndex(-1);
      editor.Text1.SetFocus();
      model.OnClick([&clicks] { ++clicks; });
    });
    clicks = 0;
    list->scrollToTop();
    testing::Wait(QApplication::doubleClickInterval() + 100);  // no double click with the last
    for (const ListStep& step : c.steps) {
      ASSERT_NO_FATAL_FAILURE(Run(step, model, list));
      testing::Wait(QApplication::doubleClickInterval() + 100);
    }
    // The rows named by place: the first, the last, the one a page below G1.
    const auto row_named = [&](const std::string& name) {
      if (name == "<first>") return model.List(0);
      if (name == "<last>") return model.List(model.ListCount() - 1);
      if (name == "<page>") {
        return list->currentRow() > model.FindItem("G1") ? model.List(list->currentRow())
                                                         : std::string("(no page down)");
      }
      return name;
    };
    std::vector<std::string> expected = c.selected;
    for (std::string& row : expected) row = row_named(row);
    const std::string current = row_named(c.current);
    EXPECT_TRUE(WaitUntil("the list to hold the rows it shows",
                          [&] {
                            return Shown(list) == expected && Held(model) == expected &&
                                   model.List(model.ListIndex()) == current;
                          }))
        << "held: " << ::testing::PrintToString(Held(model))
        << ", shown: " << ::testing::PrintToString(Shown(list)) << " at " << model.ListIndex()
        << ", expected: " << ::testing::PrintToString(expected) << " at " << current;
    EXPECT_EQ(list->currentRow(), model.ListIndex());
    if (c.clicks >= 0) {
      EXPECT_EQ(clicks, c.clicks);
    } else {
      EXPECT_GE(clicks, 1);
    }
  }
  // 追加 ⇒ takes the rows a drag chose into the category's keywords.
  session_->forms().Entry([&] { model.OnClick(nullptr); });
  ASSERT_NO_FATAL_FAILURE(Run({ListStep::kDrag, "G1", "G3"}, model, list));
  ASSERT_TRUE(WaitUntil("the drag to be taken", [&] { return model.SelCount() == 3; }));
  ClickOn(Widget(editor.Command3));
  EXPECT_TRUE(WaitUntil("追加 ⇒ to add the dragged rows", [&] {
    return editor.List2.FindItem("G1") >= 0 && editor.List2.FindItem("G2") >= 0 &&
           editor.List2.FindItem("G3") >= 0;
  })) << ::testing::PrintToString(editor.List2.Items());
}

// 部品名's keywords: a click on G, then End with the keyboard on the list: 削除 deletes the row
// shown chosen (SP-), not the row clicked before.
TEST_F(ControlInputsTest, DeleteTakesTheKeywordChosenWithTheKeys) {
  KeyWord_Form& editor = OpenKeywordEditor();
  ui::ListBox& keywords = editor.List2;
  auto* list = qobject_cast<QListWidget*>(Widget(keywords));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(keywords.Items(), (std::vector<std::string>{"G", "RIB", "SP-"}));
  X("mousemove " + Global(list, 0) + " click 1");
  ASSERT_TRUE(WaitUntil("G to be chosen", [&] { return keywords.Selected(0); }));
  session_->forms().Entry([&] { keywords.SetFocus(); });
  ASSERT_TRUE(WaitUntil("the list to have the keyboard",
                        [&] { return QApplication::focusWidget() == list; }));
  Press("End");
  ASSERT_TRUE(WaitUntil("SP- to be chosen", [&] {
    return Shown(list) == std::vector<std::string>{"SP-"} && editor.Text1.Text() == "SP-";
  })) << ::testing::PrintToString(Held(keywords));
  ClickOn(Widget(editor.Command2));  // 削除
  EXPECT_TRUE(WaitUntil("削除 to delete SP-", [&] { return keywords.ListCount() == 2; }));
  EXPECT_EQ(keywords.Items(), (std::vector<std::string>{"G", "RIB"}));
}

// 材質's keywords fill more rows than the list shows: a click on the last row it shows, cut by
// its lower edge, with the pointer moving a little while the button is down (as a hand's does):
// the program holds the rows the list shows, the clicked one among them.
TEST_F(ControlInputsTest, TheLastRowAListShowsTakesAClick) {
  KeyWord_Form& editor = OpenKeywordEditor();
  ClickOn(Widget(editor.Option4));  // 材質
  ui::ListBox& keywords = editor.List2;
  ASSERT_TRUE(WaitUntil("材質's keywords", [&] { return keywords.FindItem("SM400A") >= 0; }));
  auto* list = qobject_cast<QListWidget*>(Widget(keywords));
  ASSERT_NE(list, nullptr);
  int last = -1;
  for (int i = 0; i < list->count(); ++i) {
    if (list->visualItemRect(list->item(i)).intersects(list->viewport()->rect())) last = i;
  }
  ASSERT_GT(last, 0);
  ASSERT_LT(last, list->count() - 1) << "the list shows all its rows";
  ASSERT_FALSE(list->viewport()->rect().contains(list->visualItemRect(list->item(last))))
      << "the last row shown is shown whole";
  const std::string text = keywords.List(last);
  const QPoint at = list->viewport()->mapToGlobal(RowPoint(list, last));
  const std::string x = std::to_string(at.x());
  const auto to = [&](int dy) { return " mousemove " + x + " " + std::to_string(at.y() + dy); };
  // The press goes where the list is: the pointer is over it as Qt places it.
  X(to(0));
  ASSERT_TRUE(
      WaitUntil("the pointer over the list", [&] { return list->viewport()->underMouse(); }));
  X("mousedown 1" + to(1) + " sleep 0.05" + to(0) + " sleep 0.4 mouseup 1");
  EXPECT_TRUE(WaitUntil("the clicked row " + text + " to be chosen",
                        [&] {
                          const std::vector<std::string> shown = Shown(list);
                          return !shown.empty() && Held(keywords) == shown &&
                                 std::find(shown.begin(), shown.end(), text) != shown.end() &&
                                 keywords.ListIndex() == list->currentRow() &&
                                 editor.Text1.Text() == keywords.List(keywords.ListIndex());
                        }))
      << "held: " << ::testing::PrintToString(Held(keywords))
      << ", shown: " << ::testing::PrintToString(Shown(list));
}

// The arrow keys on the category buttons choose as they move, each a click on the button.
TEST_F(ControlInputsTest, ArrowKeysChooseTheNextOptionButton) {
  KeyWord_Form& editor = OpenKeywordEditor();
  ClickOn(Widget(editor.Option4));  // 材質
  ASSERT_TRUE(WaitUntil("材質 to be chosen", [&] {
    return editor.Option4.Value() && editor.Label4.Caption() == "材質";
  }));
  // Its handler gives 追加/更新ｷｰﾜｰﾄﾞ the keyboard; Shift+Tab would bring it back.
  session_->forms().Entry([&] { editor.Option4.SetFocus(); });
  ASSERT_TRUE(WaitUntil("材質 to have the keyboard",
                        [&] { return QApplication::focusWidget() == Widget(editor.Option4); }));
  const struct {
    const char* key;
    ui::OptionButton* chosen;
  } steps[] = {{"Right", &editor.Option1},
               {"Down", &editor.Option2},
               {"Left", &editor.Option1},
               {"Up", &editor.Option4}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.key);
    Press(step.key);
    EXPECT_TRUE(WaitUntil(step.chosen->Caption() + " to be chosen with the keyboard",
                          [&] {
                            return step.chosen->Value() &&
                                   editor.Label4.Caption() == step.chosen->Caption() &&
                                   static_cast<QRadioButton*>(Widget(*step.chosen))->isChecked();
                          }))
        << "chosen: " << editor.Label4.Caption();
    // The category's handler hands the keyboard to 追加/更新ｷｰﾜｰﾄﾞ; the next arrow is the
    // button's again.
    session_->forms().Entry([&] { step.chosen->SetFocus(); });
    ASSERT_TRUE(WaitUntil("the button to have the keyboard",
                          [&] { return QApplication::focusWidget() == Widget(*step.chosen); }));
  }
}

// Esc presses the cancel button of a form that has one: the history picker, 色の一括変更.
TEST_F(ControlInputsTest, EscPressesTheCancelButton) {
  const struct {
    const char* form;
    ui::Button* opener;
  } cases[] = {{"StringSelect_Form", &panel_->Command11}, {"ColorChg_Form", &panel_->Command26}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    session_->forms().Entry([&] { c.opener->UserClick(); });
    ui::Form* form = session_->forms().FindForm(c.form);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(WaitUntil(std::string(c.form) + " to be active", [&] {
      QWidget* w = session_->binder().WindowOf(*form);
      return w != nullptr && w->isActiveWindow() && QApplication::focusWidget() != nullptr &&
             QApplication::focusWidget()->window() == w;
    }));
    Press("Escape");
    EXPECT_TRUE(WaitUntil(std::string(c.form) + " to close on Esc", [&] {
      ui::Form* f = session_->forms().FindForm(c.form);
      return f == nullptr || !f->Visible();
    }));
  }
}

// Esc in the command line ends the command that waits, as Esc on the drawing does.
TEST_F(ControlInputsTest, EscInTheCommandLineEndsTheCommand) {
  MainWindow& w = session_->window();
  engine::EngineApp& engine = *Globals().EngineRoot;
  w.RunCommand("_ZOOM");
  ASSERT_TRUE(WaitUntil("_ZOOM to ask for its first corner", [&] {
    return engine.RunningCommand() != nullptr &&
           engine.PromptText().find("隅点１を指示") != std::string::npos;
  }));
  ClickOn(&w.command_line());
  ASSERT_TRUE(WaitUntil("the command line to have the keyboard",
                        [&] { return w.command_line().hasFocus(); }));
  Press("Escape");
  EXPECT_TRUE(WaitUntil("Esc to end _ZOOM", [&] { return engine.RunningCommand() == nullptr; }))
      << engine.PromptText();
}

// The panel's 材質 box completes "SM4" to "SM400A" as it is typed; Enter keeps what it shows.
TEST_F(ControlInputsTest, EnterKeepsTheCompletedTextOfAComboBox) {
  ui::ComboBox& box = *panel_->KeywordBoxes()[0];
  auto* combo = qobject_cast<QComboBox*>(Widget(box));
  ASSERT_NE(combo, nullptr);
  ASSERT_TRUE(combo->isEditable());
  ASSERT_GE(box.FindItem("SM400A"), 0);
  session_->forms().Entry([&] { box.SetText(""); });
  ClickOn(combo->lineEdit());
  ASSERT_TRUE(WaitUntil("the box to have the keyboard", [&] { return box.HasFocus(); }));
  Type("SM4");
  ASSERT_TRUE(WaitUntil("the box to show the completion", [&] {
    return combo->lineEdit()->text() == "SM400A";
  })) << combo->lineEdit()->text().toStdString();
  Press("Return");
  EXPECT_TRUE(WaitUntil("the box to hold SM400A", [&] { return box.Text() == "SM400A"; }))
      << box.Text();
  EXPECT_EQ(combo->lineEdit()->text().toStdString(), "SM400A");
}

// Two lines pasted into a header field: the field shows them joined by a blank, and holds that.
TEST_F(ControlInputsTest, LinesPastedIntoAOneLineBoxAreHeldAsShown) {
  for (const char* pasted : {"鉄骨工作課\n第2係", "鉄骨工作課\r\n第2係"}) {
    SCOPED_TRACE(pasted);
    ui::TextBox& box = panel_->Text2;  // 工事名
    auto* edit = qobject_cast<QLineEdit*>(Widget(box));
    ASSERT_NE(edit, nullptr);
    session_->forms().Entry([&] {
      box.SetText("");
      panel_->Text3.SetFocus();
    });
    QGuiApplication::clipboard()->setText(QString::fromUtf8(pasted));
    ClickOn(edit);
    ASSERT_TRUE(WaitUntil("the box to have the keyboard", [&] { return box.HasFocus(); }));
    Press("ctrl+v");
    EXPECT_TRUE(WaitUntil("the box to hold the pasted lines on one line", [&] {
      return box.Text() == "鉄骨工作課 第2係";
    })) << box.Text();
    EXPECT_EQ(edit->text().toStdString(), box.Text());
    Press("ctrl+z");
    EXPECT_TRUE(WaitUntil("Ctrl+Z to take the paste back", [&] { return box.Text().empty(); }))
        << box.Text();
  }
}

// The colour-number boxes beside the colour categories show the colour the program uses: typing
// into one changes nothing (the colour dialog writes them).
TEST_F(ControlInputsTest, TheColourNumberBoxesTakeNoTyping) {
  ui::TextBox& box = panel_->Text6;  // ﾎﾞﾙﾄ孔
  auto* edit = qobject_cast<QLineEdit*>(Widget(box));
  ASSERT_NE(edit, nullptr);
  const std::string before = box.Text();
  ClickOn(edit);
  ASSERT_TRUE(WaitUntil("the box to have the keyboard", [&] { return box.HasFocus(); }));
  Press("End BackSpace");
  Type("9");
  QGuiApplication::clipboard()->setText("5");
  Press("ctrl+v Delete");
  // F12, which nothing answers, marks that the keys before it have been handled.
  const testing::KeySeen last(edit, Qt::Key_F12);
  Press("F12");
  ASSERT_TRUE(WaitUntil("the keys to reach the box", [&] { return last.seen(); }));
  EXPECT_EQ(box.Text(), before);
  EXPECT_EQ(edit->text().toStdString(), before);
}

}  // namespace
}  // namespace zelvart::gui
