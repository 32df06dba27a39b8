// A line edit's text, caret and selection as the forms count them (characters, not UTF-16
// units), and the edits that show the model's text in it as the user's own.
#pragma once

#include <QLineEdit>
#include <QString>
#include <utility>

namespace zelvart::gui {

// The forms count text positions in characters (code points), Qt in UTF-16 units.
int CharsBefore(const QString& text, qsizetype pos);
int Utf16Pos(const QString& text, int chars);

// The selection a line edit shows, in UTF-16 units: [start, end), start == end for a caret.
std::pair<int, int> SelectionOf(const QLineEdit& edit);

// Keeps the caret and selection of a line edit (an editable combo box's) across updates that
// end with the text it showed before: setting a combo box's index or text puts the caret at the
// end, which would move the user's caret on every key that echoes back from the model.
class KeepCaret {
 public:
  explicit KeepCaret(QLineEdit* edit) : edit_(edit) {
    if (edit_ == nullptr) return;
    text_ = edit_->text();
    cursor_ = edit_->cursorPosition();
    const auto [start, end] = SelectionOf(*edit_);
    anchor_ = cursor_ == start ? end : start;
  }
  KeepCaret(const KeepCaret&) = delete;
  KeepCaret& operator=(const KeepCaret&) = delete;
  ~KeepCaret() {
    if (edit_ == nullptr || edit_->text() != text_) return;
    if (anchor_ == cursor_) {
      edit_->setCursorPosition(cursor_);
    } else {
      edit_->setSelection(anchor_, cursor_ - anchor_);  // the caret stays at the end it was at
    }
  }

 private:
  QLineEdit* edit_;
  QString text_;
  int cursor_ = 0, anchor_ = 0;
};

// Shows the model's new `text` in `edit` as the user's edit it answers: typing replaces the
// selection (or goes in at the caret), Backspace deletes before the caret. Made through the line
// edit's own editing, the change joins its undo history as the same keys typed into it would,
// consecutive characters undone together; a change that is no such edit (a handler rewrote
// the text) is set whole, which starts the history afresh.
void MirrorEdit(QLineEdit& edit, const QString& text);

bool HasLineBreak(const QString& text);

// A line edit shows each line break of a pasted (or dropped) text as a blank, but keeps it in
// its text. A one-line box holds what it shows: `edited`, the text the edit left in `edit`,
// becomes its text with every line break a blank, made as the same one step of the widget's
// undo history where it can be (the edit taken back, its text inserted again), and returned.
QString ShowOnOneLine(QLineEdit& edit, const QString& edited);

}  // namespace zelvart::gui
