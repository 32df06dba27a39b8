// The forms' text boxes as desktop line edits, driven through the X server as a user drives
// them: clicks, drags and the editing keys move the caret and the selection, typing lands where
// the caret is and replaces a selection, and the model (Text, SelStart, SelLength) holds what the
// box shows after every step. A box that selects its whole text when the keyboard brings the
// focus keeps the caret where a click puts it.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <string>
#include <vector>

#include "app/program_folder.h"
#include "gui_fixture.h"
#include "output/csv_save_form.h"
#include "output/print_form.h"
#include "panel/com_menu_form.h"
#include "real_input.h"
#include "rules/keyword_editor_form.h"

namespace zelvart::gui {
namespace {

using testing::WaitUntil;

// One user action on a box: a click right of its text or at a character boundary, a drag
// between two boundaries, keys in xdotool's names, or typed text.
struct Step {
  enum Kind { kClickRight, kClickAt, kDrag, kKeys, kType } kind;
  int from = 0, to = 0;
  std::string keys;
};
Step ClickRight() { return {Step::kClickRight, 0, 0, ""}; }
Step ClickAt(int at) { return {Step::kClickAt, at, 0, ""}; }
Step Drag(int from, int to) { return {Step::kDrag, from, to, ""}; }
Step Keys(std::string keys) { return {Step::kKeys, 0, 0, std::move(keys)}; }
Step TypeText(std::string text) { return {Step::kType, 0, 0, std::move(text)}; }

struct EditCase {
  const char* what;
  std::vector<Step> steps;
  const char* text;  // what the box holds afterwards, with the caret and selection below
  int sel_start, sel_length;
};

// Every case starts from this text with the focus in another control, so that its first click
// is the one that gives the box the focus.
constexpr const char* kStartText = "L8 test[1]";

const std::vector<EditCase>& EditCases() {
  static const std::vector<EditCase> cases = {
      {"click right of the text, type", {ClickRight(), TypeText("X")}, "L8 test[1]X", 11, 0},
      {"click inside the text, type", {ClickAt(2), TypeText("X")}, "L8X test[1]", 3, 0},
      {"End, type", {ClickAt(1), Keys("End"), TypeText("XY")}, "L8 test[1]XY", 12, 0},
      {"Ctrl+E, type", {ClickAt(1), Keys("ctrl+e"), TypeText("X")}, "L8 test[1]X", 11, 0},
      {"Home, type", {ClickRight(), Keys("Home"), TypeText("X")}, "XL8 test[1]", 1, 0},
      {"Left and Right, type",
       {ClickRight(), Keys("Left Left Left Right"), TypeText("X")},
       "L8 test[X1]",
       9,
       0},
      {"Left, Backspace", {ClickRight(), Keys("Left BackSpace")}, "L8 test[]", 8, 0},
      {"Shift+End, type replaces", {ClickAt(3), Keys("shift+End"), TypeText("Z")}, "L8 Z", 4, 0},
      {"Shift+Left grows the selection to the left",
       {ClickRight(), Keys("shift+Left shift+Left shift+Left")},
       "L8 test[1]",
       7,
       3},
      {"Ctrl+A, Backspace", {ClickAt(2), Keys("ctrl+a BackSpace")}, "", 0, 0},
      {"Delete", {ClickAt(3), Keys("Delete")}, "L8 est[1]", 3, 0},
      {"Ctrl+C, Ctrl+V",
       {ClickAt(0), Keys("shift+Right shift+Right ctrl+c End ctrl+v")},
       "L8 test[1]L8",
       12,
       0},
      {"Ctrl+X, Ctrl+V",
       {ClickAt(0), Keys("shift+Right shift+Right ctrl+x End ctrl+v")},
       " test[1]L8",
       10,
       0},
      {"a drag selects, typing replaces", {Drag(3, 7), TypeText("abc")}, "L8 abc[1]", 6, 0},
      // Undo and redo, as in any text box: the characters typed one after another go together.
      {"type, Ctrl+Z", {ClickRight(), TypeText("XY"), Keys("ctrl+z")}, kStartText, 10, 0},
      {"type, Ctrl+Z, Ctrl+Y",
       {ClickRight(), TypeText("XY"), Keys("ctrl+z ctrl+y")},
       "L8 test[1]XY",
       12,
       0},
      {"type, Ctrl+Z, Ctrl+Shift+Z",
       {ClickRight(), TypeText("XY"), Keys("ctrl+z ctrl+shift+z")},
       "L8 test[1]XY",
       12,
       0},
      {"paste, Ctrl+Z, Ctrl+Y",
       {ClickAt(0), Keys("shift+Right shift+Right ctrl+c End ctrl+v ctrl+z ctrl+y")},
       "L8 test[1]L8",
       12,
       0},
      {"a caret move parts two runs of typing",
       {ClickRight(), TypeText("ab"), Keys("Home"), TypeText("c"), Keys("ctrl+z")},
       "L8 test[1]ab",
       0,
       0},
      {"Backspace, Ctrl+Z", {ClickRight(), Keys("BackSpace BackSpace ctrl+z")}, kStartText, 10, 0},
      {"typing over a selection, Ctrl+Z gives the selection back",
       {ClickAt(3), Keys("shift+End"), TypeText("Z"), Keys("ctrl+z")},
       kStartText,
       3,
       7},
      {"paste, type, Ctrl+Z takes the typing back",
       {ClickAt(0), Keys("shift+Right shift+Right ctrl+c End ctrl+v"), TypeText("Q"),
        Keys("ctrl+z")},
       "L8 test[1]L8",
       12,
       0},
  };
  return cases;
}

class TextEditTest : public testing::RealInputTest {
 protected:
  // Waits until the keys sent to `edit` have all been handled: a key that nothing answers (F12),
  // sent after them, has reached it. A case that ends where it was before (an undo) is checked
  // only once its keys are through.
  void KeysHandled(QLineEdit* edit) {
    const testing::KeySeen last(edit, Qt::Key_F12);
    Press("F12");
    ASSERT_TRUE(WaitUntil("the keys to reach the box", [&] { return last.seen(); }));
  }

  void SetUp() override {
    RealInputTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    WindowOptions options;
    options.app_folder = app_.path();
    options.drawing = testing::SaveTestDrawing(dir_);
    session_ = testing::StartWindow(options);
    panel_ = session_->forms().Loaded<ComMenu_Form>();
    ASSERT_NE(panel_, nullptr);
  }

  QLineEdit* Edit(const ui::Control& c) {
    return qobject_cast<QLineEdit*>(session_->binder().WidgetOf(c));
  }

  // Shows `form` and waits until `box` is on screen in the active window.
  void ShowForm(ui::Form& form, const ui::TextBox& box) {
    session_->forms().Entry([&] { form.Show(); });
    ASSERT_TRUE(WaitUntil(form.Name() + " to be active", [&] {
      QLineEdit* edit = Edit(box);
      return edit != nullptr && edit->isVisible() && edit->isActiveWindow();
    }));
  }

  // The middle of the pixels where a click puts the caret at character `at` of `edit`.
  static QPoint PointAt(QLineEdit* edit, int at) {
    const int y = edit->height() / 2;
    int first = -1, last = -1;
    for (int x = 0; x < edit->width(); ++x) {
      if (edit->cursorPositionAt(QPoint(x, y)) != at) continue;
      if (first < 0) first = x;
      last = x;
    }
    EXPECT_GE(first, 0) << "no place in the box puts the caret at " << at;
    return QPoint((first + last) / 2, y);
  }

  static std::string Global(QLineEdit* edit, QPoint at) {
    const QPoint g = edit->mapToGlobal(at);
    return std::to_string(g.x()) + " " + std::to_string(g.y());
  }

  void Run(const Step& step, QLineEdit* edit) {
    switch (step.kind) {
      case Step::kClickRight:
        ClickOn(edit, QPoint(edit->width() - 6, edit->height() / 2));
        break;
      case Step::kClickAt:
        ClickOn(edit, PointAt(edit, step.from));
        break;
      case Step::kDrag:
        X("mousemove " + Global(edit, PointAt(edit, step.from)) + " mousedown 1 sleep 0.1" +
          " mousemove " + Global(edit, PointAt(edit, (step.from + step.to) / 2)) + " sleep 0.1" +
          " mousemove " + Global(edit, PointAt(edit, step.to)) + " sleep 0.1 mouseup 1");
        break;
      case Step::kKeys:
        Press(step.keys);
        KeysHandled(edit);
        break;
      case Step::kType:
        Type(step.keys);
        KeysHandled(edit);
        break;
    }
    if (step.kind == Step::kClickRight || step.kind == Step::kClickAt || step.kind == Step::kDrag) {
      // A click hands the model the focus afterwards; the keys that follow go to the box.
      ASSERT_TRUE(WaitUntil("the box to have the keyboard in the model and on screen", [&] {
        return QApplication::focusWidget() == edit && session_->forms().Focused() != nullptr &&
               Edit(*session_->forms().Focused()) == edit;
      }));
    }
  }

  // Runs every case on `box`, each after the text is set back and the focus is put in
  // `elsewhere`, and checks the model's text and caret against the table and the widget.
  void RunCases(ui::TextBox& box, ui::Control& elsewhere) {
    QLineEdit* edit = Edit(box);
    ASSERT_NE(edit, nullptr);
    for (const EditCase& c : EditCases()) {
      SCOPED_TRACE(std::string(box.form().Name()) + "." + box.Name() + ": " + c.what);
      session_->forms().Entry([&] {
        box.SetText(kStartText);
        elsewhere.SetFocus();
      });
      ASSERT_TRUE(WaitUntil("the keyboard to leave the box",
                            [&] { return QApplication::focusWidget() != edit; }));
      // The case's first click is no double click with the last case's.
      testing::Wait(QApplication::doubleClickInterval() + 100);
      for (const Step& step : c.steps) ASSERT_NO_FATAL_FAILURE(Run(step, edit));
      const auto settled = [&] {
        return box.Text() == c.text && box.SelStart() == c.sel_start &&
               box.SelLength() == c.sel_length;
      };
      EXPECT_TRUE(WaitUntil(std::string("the box to hold \"") + c.text + "\"", settled));
      EXPECT_EQ(box.Text(), c.text);
      EXPECT_EQ(box.SelStart(), c.sel_start);
      EXPECT_EQ(box.SelLength(), c.sel_length);
      // What the user sees is what the model holds.
      EXPECT_EQ(edit->text().toStdString(), box.Text());
      const int shown_start =
          edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
      EXPECT_EQ(shown_start, box.SelStart());
      EXPECT_EQ(edit->selectedText().size(), box.SelLength());
    }
  }

  zelvart::testing::ProgramFolder app_;
  zelvart::testing::TempDir dir_;
  std::unique_ptr<WindowSession> session_;
  ComMenu_Form* panel_ = nullptr;
};

TEST_F(TextEditTest, APanelHeaderFieldEditsAsALineEdit) {
  RunCases(panel_->Text2, panel_->Text3);  // 工事名, 作成者
}

TEST_F(TextEditTest, TheCsvNameBoxEditsAsALineEdit) {
  auto& csv = session_->forms().Get<CsvSave_Form>();
  session_->forms().Entry([&] { csv.SetOwner(ui::WindowRef::EngineWindow()); });
  ASSERT_NO_FATAL_FAILURE(ShowForm(csv, csv.Text1));
  RunCases(csv.Text1, csv.Text2);  // 保存ﾌｧｲﾙ名, the folder
}

TEST_F(TextEditTest, TheKeywordFileNameBoxEditsAsALineEdit) {
  auto& editor = session_->forms().Get<KeyWord_Form>();
  ASSERT_NO_FATAL_FAILURE(ShowForm(editor, editor.Text1));
  session_->forms().Entry([&] { editor.Command10.UserClick(); });  // ﾌｧｲﾙ一覧: the file view
  ASSERT_TRUE(WaitUntil("the file name box to be on screen", [&] {
    QLineEdit* edit = Edit(editor.Text6);
    return edit != nullptr && !edit->visibleRegion().isEmpty();
  }));
  RunCases(editor.Text6, editor.List3);
}

// A KeyPress handler that changes or refuses keys stays in force through undo and redo: they give
// back what the box showed, never a refused key, and the model follows with a Change each time.
TEST_F(TextEditTest, UndoGivesBackWhatTheBoxShowedUnderAKeyPressHandler) {
  auto& csv = session_->forms().Get<CsvSave_Form>();
  session_->forms().Entry([&] { csv.SetOwner(ui::WindowRef::EngineWindow()); });
  ASSERT_NO_FATAL_FAILURE(ShowForm(csv, csv.Text1));
  ui::TextBox& box = csv.Text1;
  int changes = 0;
  session_->forms().Entry([&] {
    box.SetText("L8");
    box.OnKeyPress([](int& key) { key = key == 'x' ? 0 : key == 'a' ? 'A' : key; });
    box.OnChange([&changes] { ++changes; });
  });
  QLineEdit* edit = Edit(box);
  ClickOn(edit, QPoint(edit->width() - 6, edit->height() / 2));
  ASSERT_TRUE(WaitUntil("the box to have the keyboard", [&] { return box.HasFocus(); }));
  Type("axbx");
  ASSERT_TRUE(WaitUntil("the keys as the handler left them", [&] { return box.Text() == "L8Ab"; }))
      << box.Text();
  const struct {
    const char* keys;
    const char* text;
  } steps[] = {{"ctrl+z", "L8"}, {"ctrl+y", "L8Ab"}, {"ctrl+z", "L8"}, {"ctrl+shift+z", "L8Ab"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.keys);
    const int changes_before = changes;
    Press(step.keys);
    EXPECT_TRUE(WaitUntil(std::string("the box to hold ") + step.text, [&] {
      return box.Text() == step.text;
    })) << box.Text();
    EXPECT_EQ(edit->text().toStdString(), box.Text());
    EXPECT_EQ(changes, changes_before + 1);
  }
}

// The print dialog's page boxes select their whole text when Tab, Enter or the program brings
// the focus; a click, the one that brings the focus too, puts the caret where it clicks.
TEST_F(TextEditTest, APageBoxSelectsItsTextOnlyWhenTheKeyboardBringsTheFocus) {
  Print_Form* print = &session_->forms().Get<Print_Form>();
  session_->forms().Entry([&] { print->SetOwner(ui::WindowRef::EngineWindow()); });
  ASSERT_NO_FATAL_FAILURE(ShowForm(*print, print->Text1));
  ASSERT_TRUE(WaitUntil("the first page box to have the focus once the dialog is up",
                        [&] { return print->Text1.HasFocus(); }));
  session_->forms().Entry([&] {
    print->Text1.SetText("1");
    print->Text2.SetText("12");
    print->Text1.SetFocus();
  });
  QLineEdit* first = Edit(print->Text1);
  QLineEdit* second = Edit(print->Text2);
  const auto holds = [&](const ui::TextBox& box, int start, int length) {
    return WaitUntil(box.Name() + " focused with the caret at " + std::to_string(start) + " and " +
                         std::to_string(length) + " selected",
                     [&] {
                       return box.HasFocus() && Edit(box)->hasFocus() && box.SelStart() == start &&
                              box.SelLength() == length &&
                              Edit(box)->selectedText().size() == length;
                     });
  };
  ClickOn(second, QPoint(second->width() - 6, second->height() / 2));
  EXPECT_TRUE(holds(print->Text2, 2, 0));
  Type("3");
  EXPECT_TRUE(
      WaitUntil("the digit after the clicked caret", [&] { return print->Text2.Text() == "123"; }));
  Press("shift+Tab");
  EXPECT_TRUE(holds(print->Text1, 0, 1));
  Press("Return");
  EXPECT_TRUE(holds(print->Text2, 0, 3));
  ClickOn(first, PointAt(first, 0));
  EXPECT_TRUE(holds(print->Text1, 0, 0));
  EXPECT_EQ(first->cursorPosition(), 0);
}

// An editable combo box (the panel's 部品名 keywords): the keys typed after a click land one after
// another where the caret is, also once the text no longer is the selected item's.
TEST_F(TextEditTest, AnEditableComboBoxKeepsTheCaretWhileTyping) {
  ui::ComboBox& combo = panel_->Combo5;
  auto* widget = qobject_cast<QComboBox*>(session_->binder().WidgetOf(combo));
  ASSERT_NE(widget, nullptr);
  ASSERT_NE(widget->lineEdit(), nullptr);
  QLineEdit* edit = widget->lineEdit();
  ASSERT_TRUE(WaitUntil("the 部品名 box on screen",
                        [&] { return widget->isVisible() && !widget->visibleRegion().isEmpty(); }));
  session_->forms().Entry([&] {
    combo.SetItems({"PL-12", "FB-9"});
    combo.SetListIndex(0);
    panel_->Text3.SetFocus();
  });
  ClickOn(edit, PointAt(edit, 2));
  ASSERT_TRUE(WaitUntil("the 部品名 box to have the keyboard",
                        [&] {
                          QWidget* focus = QApplication::focusWidget();
                          return (focus == widget || focus == edit) && combo.HasFocus();
                        }))
      << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                      : "no widget")
      << " has the keyboard, in the model "
      << (session_->forms().Focused() ? session_->forms().Focused()->Name() : "nothing");
  Type("ab");
  EXPECT_TRUE(WaitUntil("the keys typed at the clicked place", [&] {
    return combo.Text() == "PLab-12";
  })) << combo.Text();
  EXPECT_EQ(combo.ListIndex(), -1);
  Press("End");
  Type("Z");
  EXPECT_TRUE(WaitUntil("the key typed at the end", [&] { return combo.Text() == "PLab-12Z"; }))
      << combo.Text();
  EXPECT_EQ(edit->text().toStdString(), combo.Text());
  EXPECT_EQ(edit->cursorPosition(), 8);
}

}  // namespace
}  // namespace zelvart::gui
