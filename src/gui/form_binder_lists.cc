// Combo boxes and list boxes on screen: their rows, the row chosen, and an editable combo box's
// text.
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <memory>
#include <utility>
#include <vector>

#include "gui/form_binder.h"
#include "gui/form_events.h"
#include "gui/line_edit_text.h"

namespace zelvart::gui {

QWidget* FormBinder::MakeList(ui::ListControl& control, QWidget* parent) {
  if (auto* model = dynamic_cast<ui::ComboBox*>(&control)) {
    auto* combo = new QComboBox(parent);
    // The list drops below the box, up to ten rows tall, for a drop-down list too (styles that
    // lay a drop-down list's items over the box size it by the room around the box instead).
    combo->setStyleSheet("QComboBox { combobox-popup: 0; }");
    combo->setMaxVisibleItems(10);
    QObject::connect(combo, &QComboBox::activated, combo,
                     [this, model](int index) { User(model, [&] { model->UserSelect(index); }); });
    return combo;
  }
  auto* list = new QListWidget(parent);
  auto* model = static_cast<ui::ListBox*>(&control);
  FollowRows(*model, *list);
  QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                   [this, model, list](QListWidgetItem* item) {
                     const int row = list->row(item);
                     User(model, [&] { model->UserDblClickItem(row); });
                   });
  return list;
}

void FormBinder::ApplyList(ui::ListControl& control, QWidget& widget, ui::ControlProperty what) {
  if (auto* combo = dynamic_cast<ui::ComboBox*>(&control)) {
    auto* w = static_cast<QComboBox*>(&widget);
    switch (what) {
      case ui::ControlProperty::kText:
      case ui::ControlProperty::kSelection: {
        const QString text = QString::fromStdString(combo->Text());
        if (w->isEditable() && w->currentText() != text) w->setEditText(text);
        break;
      }
      case ui::ControlProperty::kItems:
      case ui::ControlProperty::kListIndex:
      case ui::ControlProperty::kSelected: {
        const KeepCaret keep(w->isEditable() ? w->lineEdit() : nullptr);
        if (what == ui::ControlProperty::kItems) {
          w->clear();
          for (const std::string& item : combo->Items()) w->addItem(QString::fromStdString(item));
        }
        w->setCurrentIndex(combo->ListIndex());
        const QString text = QString::fromStdString(combo->Text());
        if (w->isEditable() && w->currentText() != text) w->setEditText(text);
        break;
      }
      case ui::ControlProperty::kStyle:
        w->setEditable(combo->Editable());
        if (combo->Editable() && w->lineEdit() != nullptr) {
          QLineEdit* edit = w->lineEdit();
          QObject::disconnect(edit, &QLineEdit::textEdited, nullptr, nullptr);
          QObject::connect(edit, &QLineEdit::textEdited, edit, [this, combo, edit](QString t) {
            if (HasLineBreak(t)) t = ShowOnOneLine(*edit, t);
            User(combo, [&] { combo->UserType(t.toStdString()); });
          });
        }
        break;
      default:
        break;
    }
    return;
  }
  auto* list = dynamic_cast<ui::ListBox*>(&control);
  if (list == nullptr) return;
  auto* w = static_cast<QListWidget*>(&widget);
  switch (what) {
    case ui::ControlProperty::kItems:
    case ui::ControlProperty::kListIndex:
    case ui::ControlProperty::kSelected: {
      const bool outer = std::exchange(applying_rows_, true);
      if (what == ui::ControlProperty::kItems) {
        w->clear();
        for (const std::string& item : list->Items()) w->addItem(QString::fromStdString(item));
      }
      // Rows the widget already shows as the model holds them are left alone: the echo of the
      // user's own change must not upset a selection Qt is still making (a drag).
      for (int i = 0; i < w->count(); ++i) {
        if (w->item(i)->isSelected() != list->Selected(i)) {
          w->item(i)->setSelected(list->Selected(i));
        }
      }
      if (list->ListIndex() >= 0 && list->ListIndex() < w->count()) {
        if (w->currentRow() != list->ListIndex()) {
          w->setCurrentRow(list->ListIndex(), QItemSelectionModel::NoUpdate);
        }
      } else if (w->currentRow() >= 0) {
        w->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
      }
      applying_rows_ = outer;
      break;
    }
    case ui::ControlProperty::kStyle:
      switch (list->GetMultiSelect()) {
        case ui::ListBox::MultiSelect::kNone:
          w->setSelectionMode(QAbstractItemView::SingleSelection);
          break;
        case ui::ListBox::MultiSelect::kSimple:
          w->setSelectionMode(QAbstractItemView::MultiSelection);
          break;
        case ui::ListBox::MultiSelect::kExtended:
          w->setSelectionMode(QAbstractItemView::ExtendedSelection);
          break;
      }
      break;
    default:
      break;
  }
}

// Whatever changes the rows a list shows as chosen (a click, the arrow keys, Home, End, Page Up,
// Page Down, a typed letter, a drag over rows, Shift+ and Ctrl+click) changes the selection
// model's selection, which the list follows: a change is taken once the current row has moved
// with it (Qt moves the selection first, then the current row), or else after the event that
// made it, or before any other user action of the list comes to the model (the focus that the
// press brought), so that the model's Click is raised once for it. A click that changes nothing
// still clicks.
// The list's own changes made from the model are not taken back (`applying_rows_`).
void FormBinder::FollowRows(ui::ListBox& model, QListWidget& list) {
  struct State {
    bool pending = false;     // a change waits to be taken
    bool took_press = false;  // the last press changed the rows, and that was taken
  };
  auto state = std::make_shared<State>();
  ui::ListBox* m = &model;
  QListWidget* w = &list;
  auto take = [this, m, w, state](bool clicked) {
    state->pending = false;
    if (!Live(m)) return;
    const bool multi = m->GetMultiSelect() != ui::ListBox::MultiSelect::kNone;
    std::vector<bool> selected(static_cast<std::size_t>(w->count()), false);
    int first = -1;
    for (const QModelIndex& i : w->selectionModel()->selectedIndexes()) {
      if (i.row() < 0 || i.row() >= w->count()) continue;
      selected[static_cast<std::size_t>(i.row())] = true;
      if (first < 0 || i.row() < first) first = i.row();
    }
    // A single-selection list is at its selected row; Qt's current row may be elsewhere.
    const int index = multi ? w->currentRow() : first;
    bool differs = index != m->ListIndex();
    for (int i = 0; !differs && i < w->count(); ++i) {
      differs = selected[static_cast<std::size_t>(i)] != m->Selected(i);
    }
    if (!differs && !clicked) return;
    if (differs) state->took_press = true;
    // The model may keep its rows (a single-selection list the user cleared with Ctrl+click, a
    // form that takes no input now): the widget then shows them again.
    User(m, [&] { m->UserSelectRows(index, std::move(selected), clicked && !differs); });
  };
  QObject::connect(w->selectionModel(), &QItemSelectionModel::selectionChanged, w,
                   [this, w, state, take] {
                     if (applying_rows_ || state->pending) return;
                     state->pending = true;
                     QTimer::singleShot(0, w, [state, take] {
                       if (state->pending) take(false);
                     });
                   });
  // A key or a press moves the current row after the selection: that ends its change.
  QObject::connect(w->selectionModel(), &QItemSelectionModel::currentChanged, w,
                   [this, state, take] {
                     if (!applying_rows_ && state->pending) take(false);
                   });
  QObject::connect(w, &QListWidget::itemClicked, w, [state, take](QListWidgetItem*) {
    if (state->pending) {
      take(false);
    } else if (!state->took_press) {
      take(true);
    }
  });
  controls_[m].take_pending = [state, take, guard = QPointer<QListWidget>(w)] {
    if (guard && state->pending) take(false);
  };
  auto* presses = new PointerWatcher(
      nullptr, nullptr, [state] { state->took_press = false; }, w);
  w->viewport()->installEventFilter(presses);
}

}  // namespace zelvart::gui
