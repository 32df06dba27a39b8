// A line edit's text and caret in the forms' counting, and edits shown as the user's own.
#include "gui/line_edit_text.h"

#include <QSignalBlocker>
#include <QStringView>
#include <algorithm>

namespace zelvart::gui {
namespace {

// `text` with every line break ("\r\n", "\n" or "\r") a blank.
QString LineBreaksAsBlanks(QString text) {
  // The pair goes first so that "\r\n" gives one blank; after the single replacements below it
  // would give two.
  text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  text.replace(QChar('\r'), QChar(' '));
  text.replace(QChar('\n'), QChar(' '));
  return text;
}

}  // namespace

// Counts each unit that is not a low surrogate, so a pair counts once, at its high half. A
// position outside the text is clamped to its nearer end.
int CharsBefore(const QString& text, qsizetype pos) {
  pos = std::clamp<qsizetype>(pos, 0, text.size());
  int chars = 0;
  for (qsizetype i = 0; i < pos; ++i) {
    if (!text.at(i).isLowSurrogate()) ++chars;
  }
  return chars;
}

// The way back from CharsBefore: a count past the end gives the text's size, zero or less gives 0.
int Utf16Pos(const QString& text, int chars) {
  qsizetype i = 0;
  for (; i < text.size() && chars > 0; ++i, --chars) {
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      ++i;
    }
  }
  return static_cast<int>(i);
}

std::pair<int, int> SelectionOf(const QLineEdit& edit) {
  if (!edit.hasSelectedText()) return {edit.cursorPosition(), edit.cursorPosition()};
  return {edit.selectionStart(), edit.selectionEnd()};
}

void MirrorEdit(QLineEdit& edit, const QString& text) {
  const QString old = edit.text();
  const auto [start, end] = SelectionOf(edit);
  const qsizetype kept = old.size() - end;  // the text after the selection stays
  // Without the size test the kept head and tail could overlap: "aa" with the caret at 1, turned
  // into "a", matches both but is a deletion.
  const bool replaces_selection = text.size() >= start + kept &&
                                  text.startsWith(QStringView(old).left(start)) &&
                                  text.endsWith(QStringView(old).mid(end));
  if (replaces_selection && text.size() > start + kept) {
    edit.insert(text.mid(start, text.size() - start - kept));
  } else if (replaces_selection || (start == end && text.size() < old.size())) {
    edit.backspace();
  }
  if (edit.text() != text) edit.setText(text);
}

bool HasLineBreak(const QString& text) {
  return text.contains(QChar('\n')) || text.contains(QChar('\r'));
}

QString ShowOnOneLine(QLineEdit& edit, const QString& edited) {
  const QString shown = LineBreaksAsBlanks(edited);
  // Undo and insert would otherwise signal the text in between as a user's edit and caret move,
  // and the textEdited handler would come back in here.
  const QSignalBlocker block(&edit);
  edit.undo();
  const QString before = edit.text();
  const auto [start, end] = SelectionOf(edit);
  // If "bc" in "abcd" was replaced by "x\ny", `edited` has 5 units and 2 are kept, so the 3 from
  // `start` are what went in.
  const qsizetype kept = before.size() - (end - start);
  if (!HasLineBreak(before) && edited.size() >= kept) {
    edit.insert(LineBreaksAsBlanks(edited.mid(start, edited.size() - kept)));
  }
  if (edit.text() != shown) edit.setText(shown);
  return shown;
}

}  // namespace zelvart::gui
