// Text boxes on screen: a line edit whose keys, edits, caret and selection go through the model.
#include <QObject>
#include <QString>
#include <utility>

#include "gui/form_binder.h"
#include "gui/line_edit_text.h"

namespace zelvart::gui {

QWidget* FormBinder::MakeTextBox(ui::TextBox& model, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  ui::TextBox* box = &model;
  // Printable keys and Backspace go through the model (KeyRouter), and what the model makes
  // of them is edited into the widget (MirrorEdit), so its undo history holds what the box
  // showed; what the widget does by itself (Delete, cut, paste, undo, redo, input methods)
  // comes back as an edit with the selection it shows, and every caret move and selection
  // as the box's caret, so the model holds what the user sees.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [this, box, edit](QString t) {
    if (!box->MultiLine() && HasLineBreak(t)) t = ShowOnOneLine(*edit, t);
    const auto [start, end] = SelectionOf(*edit);
    const int first = CharsBefore(t, start);
    User(box, [&] { box->UserEdit(t.toStdString(), first, CharsBefore(t, end) - first); });
    TakeCaret(*box);
  });
  QObject::connect(edit, &QLineEdit::cursorPositionChanged, edit, [this, box] { TakeCaret(*box); });
  QObject::connect(edit, &QLineEdit::selectionChanged, edit, [this, box] { TakeCaret(*box); });
  return edit;
}

void FormBinder::ApplyTextBox(ui::TextBox& model, QLineEdit& widget, ui::ControlProperty what) {
  if (what == ui::ControlProperty::kStyle) {
    widget.update();
    return;
  }
  if (what != ui::ControlProperty::kText && what != ui::ControlProperty::kSelection) return;
  QLineEdit* edit = &widget;
  const QString text = QString::fromStdString(model.Text());
  const bool same_text = edit->text() == text;
  if (!same_text && typing_ == &model && !edit->isReadOnly()) {
    MirrorEdit(*edit, text);
  } else if (!same_text) {
    edit->setText(text);
  }
  edit->setReadOnly(model.Locked());
  if (same_text && keep_caret_ == &model) return;
  // A selection the widget already shows is left alone, so that it keeps the end the caret is
  // at (Shift+Left grows it to the left).
  const int start = Utf16Pos(text, model.SelStart());
  const int end = Utf16Pos(text, model.SelStart() + model.SelLength());
  if (SelectionOf(*edit) == std::pair(start, end)) return;
  if (end > start) {
    edit->setSelection(start, end - start);
  } else {
    edit->setCursorPosition(start);
  }
}

void FormBinder::TakeCaret(ui::Control& control) {
  if (!Live(&control)) return;
  auto* box = dynamic_cast<ui::TextBox*>(&control);
  auto* edit = qobject_cast<QLineEdit*>(WidgetOf(control));
  if (box == nullptr || edit == nullptr) return;
  // Mid-edit (the caret moves before the widget reports its new text) the edit brings both.
  const QString text = edit->text();
  if (text != QString::fromStdString(box->Text())) return;
  const auto [start, end] = SelectionOf(*edit);
  const int first = CharsBefore(text, start);
  box->SetSelection(first, CharsBefore(text, end) - first);  // raises no event
}

}  // namespace zelvart::gui
