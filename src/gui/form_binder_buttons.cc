// Buttons, check boxes and option buttons on screen: a click goes to the model, which sets the
// value they show.
#include <QAbstractButton>
#include <QCheckBox>
#include <QObject>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

#include "gui/form_binder.h"

namespace zelvart::gui {

// A click reaches the model through User(), which afterwards brings the widget back in line, so a
// value the model refused does not stay on screen. ApplyButton carries values the other way. Qt
// emits clicked for user activation but not for setChecked() or setCheckState(), so writing a
// value here does not come back as another click.
QWidget* FormBinder::MakeButton(ui::Control& control, QWidget* parent) {
  ui::Control* c = &control;
  auto click = [this, c] { User(c, [c] { c->UserClick(); }); };
  switch (control.Kind()) {
    case ui::ControlKind::kCheckBox: {
      auto* check = new QCheckBox(parent);
      QObject::connect(check, &QCheckBox::clicked, check, click);
      return check;
    }
    case ui::ControlKind::kOptionButton: {
      auto* option = new QRadioButton(parent);
      // Left on, Qt would itself uncheck sibling radio buttons under the same parent, and would
      // ignore setChecked(false) on the checked one, so ApplyButton could not clear it.
      option->setAutoExclusive(false);
      QObject::connect(option, &QRadioButton::clicked, option, click);
      return option;
    }
    default: {
      auto* button = new QPushButton(parent);
      // Inside a QDialog, an auto-default button can be pressed by Enter without being chosen by
      // the model.
      button->setAutoDefault(false);
      QObject::connect(button, &QPushButton::clicked, button, click);
      return button;
    }
  }
}

void FormBinder::ApplyButton(ui::Control& control, QWidget& widget, ui::ControlProperty what) {
  switch (what) {
    case ui::ControlProperty::kCaption:
      static_cast<QAbstractButton&>(widget).setText(QString::fromStdString(control.Caption()));
      break;
    case ui::ControlProperty::kValue:
      if (auto* check = dynamic_cast<ui::CheckBox*>(&control)) {
        auto& w = static_cast<QCheckBox&>(widget);
        // Three states are on just while the value is grayed, so that clicking a plain box does
        // not cycle through the partial state: value 2 shows partial, then value 0 turns the third
        // state off and the next click checks the box.
        w.setTristate(check->Value() == ui::CheckBox::kGrayed);
        w.setCheckState(check->Value() == 1   ? Qt::Checked
                        : check->Value() == 2 ? Qt::PartiallyChecked
                                              : Qt::Unchecked);
      } else if (auto* option = dynamic_cast<ui::OptionButton*>(&control)) {
        static_cast<QRadioButton&>(widget).setChecked(option->Value());
      }
      break;
    case ui::ControlProperty::kStyle:
      widget.update();
      break;
    default:
      break;
  }
}

}  // namespace zelvart::gui
