// Keys of bound widgets routed through the forms model.
#include "gui/form_events.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "ui/controls.h"
#include "ui/form.h"

namespace zelvart::gui {
namespace {

bool IsPrintableKey(const QKeyEvent* key) {
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString text = key->text();
  return !text.isEmpty() && text.at(0).isPrint();
}

// Ctrl+Y and Ctrl+Shift+Z redo, whatever the desktop's own key for redo.
bool IsRedoKey(const QKeyEvent* key) {
  return key->matches(QKeySequence::Redo) ||
         (key->key() == Qt::Key_Y && key->modifiers() == Qt::ControlModifier) ||
         (key->key() == Qt::Key_Z && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier));
}

}  // namespace

bool KeyRouter::eventFilter(QObject* watched, QEvent* event) {
  const bool shortcut_check = event->type() == QEvent::ShortcutOverride;
  if ((event->type() != QEvent::KeyPress && !shortcut_check) || !live_()) {
    return QObject::eventFilter(watched, event);
  }
  auto* key = static_cast<QKeyEvent*>(event);
  ui::Control* c = control_;
  const bool text_box = c->Kind() == ui::ControlKind::kTextBox;
  if (shortcut_check) {
    // Home in a list or a combo box moves its row, not the drawing's view (a shortcut of the
    // main window, which works while a form's tool window is active).
    const bool rows =
        c->Kind() == ui::ControlKind::kListBox || c->Kind() == ui::ControlKind::kComboBox;
    const bool moves_row = (key->key() == Qt::Key_Home || key->key() == Qt::Key_End ||
                            key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown) &&
                           (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0;
    if (!(text_box && IsRedoKey(key)) && !(rows && moves_row)) {
      return QObject::eventFilter(watched, event);
    }
    event->accept();  // the control's key, not a shortcut of the window
    return true;
  }
  const bool leaves = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab ||
                      key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
  auto* combo = qobject_cast<QComboBox*>(watched);
  if (leaves && combo != nullptr && combo->isEditable() && combo->lineEdit() != nullptr) {
    // The text the completer filled in as the user typed ("SM4" shown as "SM400A") is not
    // the user's edit: Enter and Tab take it as what the box holds.
    const QString shown = combo->lineEdit()->text();
    auto* box = static_cast<ui::ComboBox*>(c);
    if (shown.toStdString() != box->Text()) {
      run_([box, shown] { box->UserType(shown.toStdString()); });
      if (!live_()) return true;
    }
  }
  if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
    const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
    run_([c, back] { c->form().UserTab(back); });
    return true;
  }
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    (text_box ? type_ : run_)([c] { c->UserKey(13); });
    return true;
  }
  if (key->key() == Qt::Key_Escape && c->form().CancelButton() != nullptr) {
    run_([c] { c->form().UserEscape(); });
    return true;
  }
  if (c->Kind() == ui::ControlKind::kOptionButton && key->modifiers() == Qt::NoModifier) {
    const int k = key->key();
    if (k == Qt::Key_Left || k == Qt::Key_Up || k == Qt::Key_Right || k == Qt::Key_Down) {
      const bool back = k == Qt::Key_Left || k == Qt::Key_Up;
      run_([c, back] { static_cast<ui::OptionButton*>(c)->UserArrow(back); });
      return true;
    }
  }
  if (!text_box) return QObject::eventFilter(watched, event);
  if (key->key() == Qt::Key_Backspace) {
    type_([c] { c->UserKey(8); });
    return true;
  }
  if (IsPrintableKey(key)) {
    const QList<uint> cps = key->text().toUcs4();
    type_([c, cps] {
      for (uint cp : cps) c->UserKey(static_cast<int>(cp));
    });
    return true;
  }
  if (IsRedoKey(key)) {
    // The line edit redoes what the model showed; the redone text comes back as an edit.
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit != nullptr && !edit->isReadOnly()) edit->redo();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace zelvart::gui
