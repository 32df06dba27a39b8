// Qt widgets for the forms model.
#include "gui/form_binder.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "render/colours.h"
#include "render/text_painter.h"

namespace zelvart::gui {
namespace {

// A form's top-level window: the close box asks the model, activation tells it.
class FormWindow : public QWidget {
 public:
  FormWindow(ui::Form& form, std::function<void(std::function<void()>)> run)
      : form_(&form), run_(std::move(run)) {}
  void Detach() { form_ = nullptr; }

 protected:
  void closeEvent(QCloseEvent* event) override {
    if (form_ == nullptr) {
      event->accept();
      return;
    }
    event->ignore();  // the model decides; an unload hides and removes the window
    ui::Form* form = form_;
    run_([form] { form->UserClose(); });
  }
  // Esc that no control of the window took (the window itself has the keyboard, or a window
  // without controls that take keys, such as the progress window) is the form's: it presses the
  // form's cancel button, or the form's own OnEscape takes it.
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier ||
        form_ == nullptr) {
      QWidget::keyPressEvent(event);
      return;
    }
    ui::Form* form = form_;
    run_([form] { form->UserEscape(); });
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    QWidget::mouseMoveEvent(event);
    if (form_ != nullptr) {
      ui::Form* form = form_;
      run_([form] { form->UserMouseMove(); });
    }
  }
  void changeEvent(QEvent* event) override {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && form_ != nullptr) {
      ui::Form* form = form_;
      QTimer::singleShot(0, this, [this, form] {
        if (form_ == form && isActiveWindow() &&
            (form->app().ActiveForm() != form || form->app().Focused() == nullptr)) {
          run_([form] { form->UserActivate(); });
        }
      });
    }
  }

 private:
  ui::Form* form_;
  std::function<void(std::function<void()>)> run_;
};

// A label that can be clicked.
class ClickLabel : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> on_click, on_double_click;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && on_click) on_click();
  }
  void mouseDoubleClickEvent(QMouseEvent*) override {
    if (on_double_click) on_double_click();
  }
};

// Lines and shapes painted from the model's values.
class PaintedControl : public QWidget {
 public:
  PaintedControl(ui::Control& control, FormBinder& binder, QWidget* parent)
      : QWidget(parent), control_(&control), binder_(binder) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  ui::Control* control_;
  FormBinder& binder_;
};

QColor ToQColor(ui::Color c, const QColor& system) {
  if ((c & 0x80000000u) != 0) return system;
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

void PaintedControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (auto* line = dynamic_cast<ui::Line*>(control_)) {
    QPen pen(ToQColor(line->BorderColor(), Qt::black), std::max(1, line->BorderWidth()));
    if (line->LineType() >= 1 && line->LineType() <= 8) {
      const QVector<qreal> pattern = render::LineTypePattern(line->LineType());
      if (!pattern.isEmpty()) pen.setDashPattern(pattern);
    } else if (line->BorderStyle() == 2) {
      pen.setStyle(Qt::DashLine);
    } else if (line->BorderStyle() == 3) {
      pen.setStyle(Qt::DotLine);
    }
    p.setPen(pen);
    const int ox = std::min(line->X1(), line->X2()), oy = std::min(line->Y1(), line->Y2());
    p.drawLine(QPointF(binder_.PxX(line->X1() - ox), binder_.PxY(line->Y1() - oy)),
               QPointF(binder_.PxX(line->X2() - ox), binder_.PxY(line->Y2() - oy)));
  } else if (auto* shape = dynamic_cast<ui::Shape*>(control_)) {
    p.setPen(Qt::black);
    p.setBrush(ToQColor(shape->FillColor(), Qt::transparent));
    const QRectF r = rect().adjusted(0, 0, -1, -1);
    if (shape->ShapeKind() == 2 || shape->ShapeKind() == 3) {
      p.drawEllipse(r);
    } else {
      p.drawRect(r);
    }
  }
}

// The forms count text positions in characters (code points), Qt in UTF-16 units.
int CharsBefore(const QString& text, qsizetype pos) {
  pos = std::clamp<qsizetype>(pos, 0, text.size());
  int chars = 0;
  for (qsizetype i = 0; i < pos; ++i) {
    if (!text.at(i).isLowSurrogate()) ++chars;
  }
  return chars;
}

int Utf16Pos(const QString& text, int chars) {
  qsizetype i = 0;
  for (; i < text.size() && chars > 0; ++i, --chars) {
    if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      ++i;
    }
  }
  return static_cast<int>(i);
}

// The selection a line edit shows, in UTF-16 units: [start, end), start == end for a caret.
std::pair<int, int> SelectionOf(const QLineEdit& edit) {
  if (!edit.hasSelectedText()) return {edit.cursorPosition(), edit.cursorPosition()};
  return {edit.selectionStart(), edit.selectionEnd()};
}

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

// Shows the model's new `text` in `edit` as the user's edit it answers: typing replaces the
// selection (or goes in at the caret), Backspace deletes before the caret. Made through the line
// edit's own editing, the change joins its undo history as the same keys typed into it would,
// consecutive characters undone together; a change that is no such edit (a handler rewrote
// the text) is set whole, which starts the history afresh.
void MirrorEdit(QLineEdit& edit, const QString& text) {
  const QString old = edit.text();
  const auto [start, end] = SelectionOf(edit);
  const qsizetype kept = old.size() - end;  // the text after the selection stays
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

// `text` with every line break ("\r\n", "\n" or "\r") a blank.
QString LineBreaksAsBlanks(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  text.replace(QChar('\r'), QChar(' '));
  text.replace(QChar('\n'), QChar(' '));
  return text;
}

// A line edit shows each line break of a pasted (or dropped) text as a blank, but keeps it in
// its text. A one-line box holds what it shows: `edited`, the text the edit left in `edit`,
// becomes its text with every line break a blank, made as the same one step of the widget's
// undo history where it can be (the edit taken back, its text inserted again), and returned.
QString ShowOnOneLine(QLineEdit& edit, const QString& edited) {
  const QString shown = LineBreaksAsBlanks(edited);
  const QSignalBlocker block(&edit);
  edit.undo();
  const QString before = edit.text();
  const auto [start, end] = SelectionOf(edit);
  const qsizetype kept = before.size() - (end - start);
  if (!HasLineBreak(before) && edited.size() >= kept) {
    edit.insert(LineBreaksAsBlanks(edited.mid(start, edited.size() - kept)));
  }
  if (edit.text() != shown) edit.setText(shown);
  return shown;
}

// Routes keys of text boxes and Tab through the model (KeyPress handlers may change or swallow
// a key; the model's tab order decides where Tab goes). `type` runs a key that edits a text box.
class KeyRouter : public QObject {
 public:
  KeyRouter(ui::Control& control, std::function<void(std::function<void()>)> run,
            std::function<void(std::function<void()>)> type, std::function<bool()> live,
            QObject* parent)
      : QObject(parent),
        control_(&control),
        run_(std::move(run)),
        type_(std::move(type)),
        live_(std::move(live)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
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

 private:
  ui::Control* control_;
  std::function<void(std::function<void()>)> run_;
  std::function<void(std::function<void()>)> type_;
  std::function<bool()> live_;
};

// Focus arriving at a widget reaches the model afterwards (queued), so focus handlers that
// show a box or move the focus do not run inside the toolkit's focus change. Mouse moves over
// the widget raise the control's MouseMove; a press is reported before the focus it brings.
class PointerWatcher : public QObject {
 public:
  PointerWatcher(std::function<void(Qt::FocusReason)> on_focus_in,
                 std::function<void()> on_mouse_move, std::function<void()> on_press,
                 QObject* parent)
      : QObject(parent),
        on_focus_in_(std::move(on_focus_in)),
        on_mouse_move_(std::move(on_mouse_move)),
        on_press_(std::move(on_press)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusIn && on_focus_in_) {
      on_focus_in_(static_cast<QFocusEvent*>(event)->reason());
    }
    if (event->type() == QEvent::MouseMove && on_mouse_move_) on_mouse_move_();
    if (event->type() == QEvent::MouseButtonPress && on_press_) on_press_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(Qt::FocusReason)> on_focus_in_;
  std::function<void()> on_mouse_move_;
  std::function<void()> on_press_;
};

}  // namespace

FormBinder::FormBinder(ui::App& app, QWidget* engine_window)
    : app_(app), engine_window_(engine_window) {}

FormBinder::~FormBinder() {
  for (auto& [form, window] : forms_) {
    if (window) {
      static_cast<FormWindow*>(window.data())->Detach();
      delete window.data();
    }
  }
  for (const QPointer<QWidget>& window : retired_) delete window.data();
}

int FormBinder::PxX(ui::Twips t) const {
  const int tpp = std::max(app_.Screen().twips_per_pixel_x, 1);
  return static_cast<int>(std::lround(static_cast<double>(t) / tpp));
}

int FormBinder::PxY(ui::Twips t) const {
  const int tpp = std::max(app_.Screen().twips_per_pixel_y, 1);
  return static_cast<int>(std::lround(static_cast<double>(t) / tpp));
}

QWidget* FormBinder::WindowOf(const ui::Form& form) const {
  auto it = forms_.find(&form);
  return it == forms_.end() ? nullptr : it->second.data();
}

QWidget* FormBinder::WidgetOf(const ui::Control& control) const {
  auto it = controls_.find(&control);
  return it == controls_.end() ? nullptr : it->second.widget.data();
}

void FormBinder::User(ui::Control* control, const std::function<void()>& action) {
  if (control != nullptr) {
    auto it = controls_.find(control);
    if (it == controls_.end()) return;
    // The rows a press chose are the user's before anything else the control does: the focus
    // the press brings must not show the model's old rows over them.
    const std::function<void()> take_pending = it->second.take_pending;
    if (take_pending) take_pending();
    if (!Live(control)) return;
  }
  try {
    app_.Entry(action);
  } catch (const std::exception& e) {
    qWarning("zelvart: a form event failed: %s", e.what());
  }
  if (control == nullptr || !Live(control)) return;
  // The values the user's action may have changed or the model refused; items, geometry and
  // looks change only through the model's own notifications (a list keeps its scroll place).
  for (ui::ControlProperty p : {ui::ControlProperty::kText, ui::ControlProperty::kValue,
                                ui::ControlProperty::kListIndex, ui::ControlProperty::kSelected}) {
    Apply(*control, p);
  }
}

QWidget* FormBinder::ParentWindowFor(const ui::Form& form) const {
  const ui::WindowRef owner = form.Owner();
  if (owner.IsEngineWindow()) return engine_window_.data();
  if (owner.form() != nullptr) return WindowOf(*owner.form());
  return nullptr;
}

void FormBinder::FormLoaded(ui::Form& form) {
  if (forms_.count(&form) == 0) Build(form);
}

void FormBinder::Build(ui::Form& form) {
  auto run = [this](std::function<void()> action) { User(nullptr, action); };
  auto* window = new FormWindow(form, run);
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  window->setMouseTracking(true);
  forms_[&form] = window;
  // Containers first: a control's parent is its frame's widget.
  for (ui::Control* c : form.Controls()) {
    QWidget* parent = window;
    if (c->Container() != nullptr) {
      QWidget* frame = WidgetOf(*c->Container());
      if (frame != nullptr) parent = frame;
    }
    QWidget* w = MakeWidget(*c, parent);
    Bound& bound = controls_[c];  // a list's widget has set its `take_pending`
    bound.form = &form;
    bound.widget = w;
    if (w != nullptr) ApplyAll(*c);
  }
  for (ui::FormProperty p :
       {ui::FormProperty::kCaption, ui::FormProperty::kGeometry, ui::FormProperty::kEnabled,
        ui::FormProperty::kBackColor, ui::FormProperty::kOwner}) {
    ApplyForm(form, p);
  }
}

QWidget* FormBinder::MakeWidget(ui::Control& control, QWidget* parent) {
  ui::Control* c = &control;
  auto live = [this, c] { return Live(c); };
  auto run = [this, c](std::function<void()> action) { User(c, action); };
  QWidget* widget = nullptr;
  switch (control.Kind()) {
    case ui::ControlKind::kLabel: {
      auto* label = new ClickLabel(parent);
      label->setWordWrap(true);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      label->on_click = [run, c] { run([c] { c->UserClick(); }); };
      label->on_double_click = [run, c] { run([c] { c->UserDblClick(); }); };
      widget = label;
      break;
    }
    case ui::ControlKind::kTextBox: {
      auto* edit = new QLineEdit(parent);
      auto* box = static_cast<ui::TextBox*>(c);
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
      QObject::connect(edit, &QLineEdit::cursorPositionChanged, edit,
                       [this, box] { TakeCaret(*box); });
      QObject::connect(edit, &QLineEdit::selectionChanged, edit, [this, box] { TakeCaret(*box); });
      widget = edit;
      break;
    }
    case ui::ControlKind::kButton: {
      auto* button = new QPushButton(parent);
      button->setAutoDefault(false);
      QObject::connect(button, &QPushButton::clicked, button,
                       [run, c] { run([c] { c->UserClick(); }); });
      widget = button;
      break;
    }
    case ui::ControlKind::kCheckBox: {
      auto* check = new QCheckBox(parent);
      QObject::connect(check, &QCheckBox::clicked, check,
                       [run, c] { run([c] { c->UserClick(); }); });
      widget = check;
      break;
    }
    case ui::ControlKind::kOptionButton: {
      auto* option = new QRadioButton(parent);
      option->setAutoExclusive(false);
      QObject::connect(option, &QRadioButton::clicked, option,
                       [run, c] { run([c] { c->UserClick(); }); });
      widget = option;
      break;
    }
    case ui::ControlKind::kComboBox: {
      auto* combo = new QComboBox(parent);
      // The list drops below the box, up to ten rows tall, for a drop-down list too (styles that
      // lay a drop-down list's items over the box size it by the room around the box instead).
      combo->setStyleSheet("QComboBox { combobox-popup: 0; }");
      combo->setMaxVisibleItems(10);
      auto* model = static_cast<ui::ComboBox*>(c);
      QObject::connect(combo, &QComboBox::activated, combo, [this, model](int index) {
        User(model, [&] { model->UserSelect(index); });
      });
      widget = combo;
      break;
    }
    case ui::ControlKind::kListBox: {
      auto* list = new QListWidget(parent);
      auto* model = static_cast<ui::ListBox*>(c);
      FollowRows(*model, *list);
      QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                       [this, model, list](QListWidgetItem* item) {
                         const int row = list->row(item);
                         User(model, [&] { model->UserDblClickItem(row); });
                       });
      widget = list;
      break;
    }
    case ui::ControlKind::kFrame: {
      // A frame's caption sits on its top border, as on the classic desktop; a frame is opaque,
      // so one that grows (the panel's header fold) covers what lies under it.
      auto* frame = new QGroupBox(parent);
      frame->setStyleSheet(
          "QGroupBox { border: 1px solid #a8a8a8; border-radius: 2px; margin-top: 7px;"
          " background-color: palette(window); }"
          "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
          " left: 6px; padding: 0 2px; }");
      widget = frame;
      break;
    }
    case ui::ControlKind::kTimer:
      return nullptr;
    case ui::ControlKind::kLine:
    case ui::ControlKind::kShape:
      widget = new PaintedControl(control, *this, parent);
      break;
    case ui::ControlKind::kImage: {
      auto* image = new QLabel(parent);
      image->setScaledContents(true);
      widget = image;
      break;
    }
    case ui::ControlKind::kBrowser: {
      auto* browser = new QLabel(parent);
      browser->setWordWrap(true);
      browser->setFrameShape(QFrame::Box);
      widget = browser;
      break;
    }
  }
  widget->setMouseTracking(true);
  std::function<void(Qt::FocusReason)> focus_in;
  std::function<void()> press;
  if (control.TakesFocus()) {
    auto type = [this, c](std::function<void()> action) {
      const ui::Control* outer = std::exchange(typing_, c);
      User(c, action);
      typing_ = outer;
    };
    widget->installEventFilter(new KeyRouter(control, run, type, live, widget));
    // A click into a window that is not active focuses the control before the window system
    // activates the window, and Qt then brings that focus as the window's: it is the click's.
    press = [this, c, widget] {
      if (!widget->isActiveWindow()) pressed_ = c;
    };
    focus_in = [this, c, widget](Qt::FocusReason reason) {
      if (applying_focus_) return;
      const bool by_mouse = reason == Qt::MouseFocusReason;
      const bool by_activation = reason == Qt::ActiveWindowFocusReason;
      QTimer::singleShot(0, widget, [this, c, widget, by_mouse, by_activation] {
        if (!Live(c)) return;
        const bool by_click = by_mouse || pressed_ == c;
        if (pressed_ == c) pressed_ = nullptr;
        // A focus that no click brought and that Qt has taken away again since (passed on from
        // a disabled control and cleared, or moved where the model put it) was nobody's choice.
        if (!by_click && !widget->hasFocus()) return;
        if (by_activation && !by_click) {
          FocusOnActivation(c->form());
          return;
        }
        if (c->HasFocus()) return;
        // The click that gives the focus places the caret, as any click does: a focus handler
        // that selects the whole text (for the keyboard's way in) does not take it away.
        if (by_click) keep_caret_ = c;
        User(c, [c] { c->UserFocus(); });
        if (!by_click) return;
        keep_caret_ = nullptr;
        TakeCaret(*c);
      });
    };
  }
  auto mouse_move = [this, c] {
    if (!Live(c)) return;
    try {
      app_.Entry([c] { c->UserMouseMove(); });
    } catch (const std::exception& e) {
      qWarning("zelvart: a form event failed: %s", e.what());
    }
  };
  widget->installEventFilter(new PointerWatcher(focus_in, mouse_move, press, widget));
  return widget;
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

void FormBinder::Place(ui::Control& control, QWidget* widget) {
  if (auto* line = dynamic_cast<ui::Line*>(&control)) {
    const int x = PxX(std::min(line->X1(), line->X2())), y = PxY(std::min(line->Y1(), line->Y2()));
    const int w = PxX(std::abs(line->X2() - line->X1())) + line->BorderWidth() + 1;
    const int h = PxY(std::abs(line->Y2() - line->Y1())) + line->BorderWidth() + 1;
    widget->setGeometry(x, y, w, h);
    return;
  }
  widget->setGeometry(PxX(control.Left()), PxY(control.Top()), std::max(PxX(control.Width()), 1),
                      std::max(PxY(control.Height()), 1));
}

void FormBinder::ApplyAll(ui::Control& control) {
  for (ui::ControlProperty p :
       {ui::ControlProperty::kStyle, ui::ControlProperty::kItems, ui::ControlProperty::kCaption,
        ui::ControlProperty::kText, ui::ControlProperty::kValue, ui::ControlProperty::kListIndex,
        ui::ControlProperty::kSelected, ui::ControlProperty::kGeometry,
        ui::ControlProperty::kVisible, ui::ControlProperty::kEnabled, ui::ControlProperty::kToolTip,
        ui::ControlProperty::kBackColor, ui::ControlProperty::kForeColor,
        ui::ControlProperty::kFont, ui::ControlProperty::kUrl}) {
    Apply(control, p);
  }
}

void FormBinder::ControlChanged(ui::Control& control, ui::ControlProperty what) {
  if (Live(&control)) Apply(control, what);
}

void FormBinder::Apply(ui::Control& control, ui::ControlProperty what) {
  QWidget* widget = WidgetOf(control);
  if (widget == nullptr) return;
  const QSignalBlocker block(widget);
  const QString caption = QString::fromStdString(control.Caption());
  switch (what) {
    case ui::ControlProperty::kCaption:
      if (auto* l = dynamic_cast<QLabel*>(widget); l && control.Kind() == ui::ControlKind::kLabel) {
        l->setText(caption);
      } else if (auto* b = dynamic_cast<QAbstractButton*>(widget)) {
        b->setText(caption);
      } else if (auto* g = dynamic_cast<QGroupBox*>(widget)) {
        g->setTitle(caption);
      }
      break;
    case ui::ControlProperty::kText:
    case ui::ControlProperty::kSelection:
      if (auto* box = dynamic_cast<ui::TextBox*>(&control)) {
        auto* edit = static_cast<QLineEdit*>(widget);
        const QString text = QString::fromStdString(box->Text());
        const bool same_text = edit->text() == text;
        if (!same_text && typing_ == &control && !edit->isReadOnly()) {
          MirrorEdit(*edit, text);
        } else if (!same_text) {
          edit->setText(text);
        }
        edit->setReadOnly(box->Locked());
        if (same_text && keep_caret_ == &control) break;
        // A selection the widget already shows is left alone, so that it keeps the end the
        // caret is at (Shift+Left grows it to the left).
        const int start = Utf16Pos(text, box->SelStart());
        const int end = Utf16Pos(text, box->SelStart() + box->SelLength());
        if (SelectionOf(*edit) == std::pair(start, end)) break;
        if (end > start) {
          edit->setSelection(start, end - start);
        } else {
          edit->setCursorPosition(start);
        }
      } else if (auto* combo = dynamic_cast<ui::ComboBox*>(&control)) {
        auto* w = static_cast<QComboBox*>(widget);
        const QString text = QString::fromStdString(combo->Text());
        if (w->isEditable() && w->currentText() != text) w->setEditText(text);
      }
      break;
    case ui::ControlProperty::kValue:
      if (auto* check = dynamic_cast<ui::CheckBox*>(&control)) {
        auto* w = static_cast<QCheckBox*>(widget);
        w->setTristate(check->Value() == ui::CheckBox::kGrayed);
        w->setCheckState(check->Value() == 1   ? Qt::Checked
                         : check->Value() == 2 ? Qt::PartiallyChecked
                                               : Qt::Unchecked);
      } else if (auto* option = dynamic_cast<ui::OptionButton*>(&control)) {
        static_cast<QRadioButton*>(widget)->setChecked(option->Value());
      }
      break;
    case ui::ControlProperty::kGeometry:
      Place(control, widget);
      if (control.Kind() == ui::ControlKind::kFrame) widget->raise();
      break;
    case ui::ControlProperty::kVisible:
    case ui::ControlProperty::kEnabled: {
      // Qt passes the keyboard of a widget it hides or disables on to the next one of the window
      // (from 図面読込 to 終  了, which it disables while its dialog is open). The model's focus
      // goes nowhere then, and so does Qt's: Enter would press a button nobody gave it to.
      QWidget* held = widget->window()->focusWidget();
      const bool had_it = held != nullptr && (held == widget || widget->isAncestorOf(held));
      if (what == ui::ControlProperty::kVisible) {
        widget->setVisible(control.Visible());
      } else {
        widget->setEnabled(control.Enabled());
      }
      QWidget* passed = widget->window()->focusWidget();
      if (had_it && passed != nullptr && passed != held) passed->clearFocus();
      break;
    }
    case ui::ControlProperty::kTabOrder:
      break;
    case ui::ControlProperty::kToolTip:
      widget->setToolTip(QString::fromStdString(control.ToolTipText()));
      break;
    case ui::ControlProperty::kBackColor:
    case ui::ControlProperty::kForeColor: {
      QPalette pal = widget->palette();
      const bool custom_back = (control.BackColor() & 0x80000000u) == 0;
      const bool graphical =
          (dynamic_cast<ui::Button*>(&control) && static_cast<ui::Button&>(control).Graphical()) ||
          control.Kind() == ui::ControlKind::kLabel || control.Kind() == ui::ControlKind::kFrame ||
          control.Kind() == ui::ControlKind::kTextBox ||
          control.Kind() == ui::ControlKind::kListBox ||
          control.Kind() == ui::ControlKind::kCheckBox ||
          control.Kind() == ui::ControlKind::kOptionButton;
      if (custom_back && graphical) {
        const QColor back = ToQColor(control.BackColor(), pal.color(QPalette::Window));
        pal.setColor(QPalette::Window, back);
        pal.setColor(QPalette::Base, back);
        pal.setColor(QPalette::Button, back);
        widget->setAutoFillBackground(true);
      }
      if ((control.ForeColor() & 0x80000000u) == 0) {
        const QColor fore = ToQColor(control.ForeColor(), Qt::black);
        pal.setColor(QPalette::WindowText, fore);
        pal.setColor(QPalette::Text, fore);
        pal.setColor(QPalette::ButtonText, fore);
      }
      widget->setPalette(pal);
      break;
    }
    case ui::ControlProperty::kFont: {
      const ui::Font& f = control.GetFont();
      QFont font(render::FontFamilyFor(f.name));
      font.setPointSizeF(f.size_pt > 0 ? f.size_pt : 9);
      font.setBold(f.bold);
      font.setItalic(f.italic);
      font.setUnderline(f.underline);
      widget->setFont(font);
      break;
    }
    case ui::ControlProperty::kItems:
    case ui::ControlProperty::kListIndex:
    case ui::ControlProperty::kSelected:
      if (auto* combo = dynamic_cast<ui::ComboBox*>(&control)) {
        auto* w = static_cast<QComboBox*>(widget);
        const KeepCaret keep(w->isEditable() ? w->lineEdit() : nullptr);
        if (what == ui::ControlProperty::kItems) {
          w->clear();
          for (const std::string& item : combo->Items()) w->addItem(QString::fromStdString(item));
        }
        w->setCurrentIndex(combo->ListIndex());
        const QString text = QString::fromStdString(combo->Text());
        if (w->isEditable() && w->currentText() != text) w->setEditText(text);
      } else if (auto* list = dynamic_cast<ui::ListBox*>(&control)) {
        auto* w = static_cast<QListWidget*>(widget);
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
      }
      break;
    case ui::ControlProperty::kStyle:
      if (auto* combo = dynamic_cast<ui::ComboBox*>(&control)) {
        auto* w = static_cast<QComboBox*>(widget);
        w->setEditable(combo->Editable());
        if (combo->Editable() && w->lineEdit() != nullptr) {
          QLineEdit* edit = w->lineEdit();
          QObject::disconnect(edit, &QLineEdit::textEdited, nullptr, nullptr);
          QObject::connect(edit, &QLineEdit::textEdited, edit, [this, combo, edit](QString t) {
            if (HasLineBreak(t)) t = ShowOnOneLine(*edit, t);
            User(combo, [&] { combo->UserType(t.toStdString()); });
          });
        }
      } else if (auto* list = dynamic_cast<ui::ListBox*>(&control)) {
        auto* w = static_cast<QListWidget*>(widget);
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
      } else if (auto* frame = dynamic_cast<ui::Frame*>(&control)) {
        if (!frame->Border()) widget->setStyleSheet("QGroupBox { border: none; margin: 0; }");
      } else if (control.Kind() == ui::ControlKind::kLine) {
        Place(control, widget);
        widget->update();
      } else {
        widget->update();
      }
      break;
    case ui::ControlProperty::kTimer:
      break;
    case ui::ControlProperty::kUrl:
      if (auto* browser = dynamic_cast<ui::Browser*>(&control)) {
        static_cast<QLabel*>(widget)->setText(QString::fromStdString(browser->LocationUrl()));
      } else if (auto* image = dynamic_cast<ui::Image*>(&control)) {
        static_cast<QLabel*>(widget)->setPixmap(QPixmap(QString::fromStdString(image->Picture())));
      }
      break;
  }
}

void FormBinder::FocusOnActivation(ui::Form& form) {
  const auto in_form = [&form](const ui::Control* c) {
    return c != nullptr && &c->form() == &form;
  };
  if (!in_form(app_.Focused())) {
    // The window was activated by the window system (a box or dialog over it has closed, the
    // user clicked it): the form's activation gives the focus to its last focused control, the
    // one that opened the box or dialog, or to its first in the tab order.
    User(nullptr, [&form] { form.UserActivate(); });
    if (!in_form(app_.Focused())) return;  // the model keeps the keyboard elsewhere
  }
  QWidget* shown = WidgetOf(*app_.Focused());
  if (shown == nullptr) return;
  // Enter presses a button that has the keyboard: it shows that it has it.
  shown->window()->setAttribute(Qt::WA_KeyboardFocusChange);
  if (!shown->hasFocus()) {
    applying_focus_ = true;
    shown->setFocus(Qt::OtherFocusReason);
    applying_focus_ = false;
  }
  shown->update();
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

void FormBinder::ApplyForm(ui::Form& form, ui::FormProperty what) {
  QWidget* window = WindowOf(form);
  if (window == nullptr) return;
  switch (what) {
    case ui::FormProperty::kCaption:
      window->setWindowTitle(QString::fromStdString(form.Caption()));
      break;
    case ui::FormProperty::kGeometry:
      // A form's controls stand at fixed places: the user cannot resize its window (smaller cuts
      // controls off, larger uncovers the parked ones); the model alone changes its size.
      window->move(PxX(form.Left()), PxY(form.Top()));
      window->setFixedSize(std::max(PxX(form.Width()), 1), std::max(PxY(form.Height()), 1));
      break;
    case ui::FormProperty::kEnabled:
      window->setEnabled(form.Enabled());
      break;
    case ui::FormProperty::kBackColor:
      if ((form.BackColor() & 0x80000000u) == 0) {
        QPalette pal = window->palette();
        pal.setColor(QPalette::Window, ToQColor(form.BackColor(), Qt::white));
        window->setPalette(pal);
        window->setAutoFillBackground(true);
      }
      break;
    case ui::FormProperty::kOwner: {
      QWidget* parent = ParentWindowFor(form);
      const bool visible = window->isVisible();
      const QPoint pos = window->pos();
      window->setParent(parent, parent ? (Qt::Window | Qt::Tool) : Qt::Window);
      window->move(pos);
      if (visible) window->show();
      break;
    }
  }
}

void FormBinder::FormShown(ui::Form& form, bool modal) {
  QWidget* window = WindowOf(form);
  if (window == nullptr) {
    Build(form);
    window = WindowOf(form);
  }
  window->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
  // A form that was never given a place opens over its owner, not at the screen's corner.
  if (!window->isVisible() && form.Left() == 0 && form.Top() == 0) PlaceOverOwner(form);
  window->show();
  window->raise();
  window->activateWindow();
}

void FormBinder::PlaceOverOwner(ui::Form& form) {
  QWidget* owner = ParentWindowFor(form);
  if (owner == nullptr) owner = engine_window_.data();
  QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  const QPoint centre =
      owner != nullptr && owner->isVisible() ? owner->frameGeometry().center() : area.center();
  const QSize size(PxX(form.Width()), PxY(form.Height()));
  QPoint corner = centre - QPoint(size.width() / 2, size.height() / 2);
  corner.setX(
      std::clamp(corner.x(), area.left(), std::max(area.left(), area.right() - size.width())));
  corner.setY(
      std::clamp(corner.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
  const ui::ScreenInfo& info = app_.Screen();
  form.Move(std::max(1, corner.x() * std::max(info.twips_per_pixel_x, 1)),
            std::max(1, corner.y() * std::max(info.twips_per_pixel_y, 1)), form.Width(),
            form.Height());
}

void FormBinder::FormHidden(ui::Form& form) {
  if (QWidget* window = WindowOf(form)) window->hide();
}

void FormBinder::FormUnloaded(ui::Form& form) {
  if (pressed_ != nullptr && &pressed_->form() == &form) pressed_ = nullptr;
  for (auto it = controls_.begin(); it != controls_.end();) {
    it = it->second.form == &form ? controls_.erase(it) : std::next(it);
  }
  auto it = forms_.find(&form);
  if (it == forms_.end()) return;
  if (QWidget* window = it->second.data()) {
    static_cast<FormWindow*>(window)->Detach();
    window->hide();
    window->deleteLater();  // the unload may run inside one of its own widgets' signals
    std::erase_if(retired_, [](const QPointer<QWidget>& w) { return w.isNull(); });
    retired_.emplace_back(window);
  }
  forms_.erase(it);
}

void FormBinder::FormChanged(ui::Form& form, ui::FormProperty what) { ApplyForm(form, what); }

void FormBinder::FocusChanged(ui::Control* control) {
  applying_focus_ = true;
  // The window the user has just activated is not activated again (the model's answer to an
  // activation never starts another one).
  const ui::WindowRef answered = app_.ActivatedByUser();
  if (control == nullptr) {
    // Only a focus that goes to the engine window activates it: a focus moving between two
    // controls, or leaving a control that was hidden, passes through "no control" on its way.
    if (engine_window_ && app_.EngineWindowActive() && !answered.IsEngineWindow()) {
      engine_window_->activateWindow();
    }
  } else if (QWidget* widget = WidgetOf(*control)) {
    if (answered != ui::WindowRef::Of(control->form()) && !widget->window()->isActiveWindow()) {
      widget->window()->activateWindow();
    }
    if (!widget->hasFocus()) {
      // The model moved the focus (Tab, the Enter walk, a handler): the user's keys go there
      // next, so the control shows it. Styles draw the focus frame of buttons, check boxes,
      // option buttons and combo boxes only after a keyboard focus change, which Qt notes for
      // its own Tab alone.
      widget->window()->setAttribute(Qt::WA_KeyboardFocusChange);
      widget->setFocus(Qt::OtherFocusReason);
    }
  }
  applying_focus_ = false;
}

void FormBinder::ProgramEnded() {
  for (auto& [form, window] : forms_) {
    if (window) {
      static_cast<FormWindow*>(window.data())->Detach();
      window->hide();
    }
  }
  if (on_program_ended) on_program_ended();
}

}  // namespace zelvart::gui
