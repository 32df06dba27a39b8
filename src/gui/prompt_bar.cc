// The prompt bar widget.
#include "gui/prompt_bar.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zelvart::gui {
namespace {

// An entry field that reports Esc instead of swallowing it, and the keyboard leaving it.
class FieldEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  std::function<void()> on_escape;
  std::function<void(Qt::FocusReason)> on_leave;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape && on_escape) {
      on_escape();
      return;
    }
    QLineEdit::keyPressEvent(event);
  }
  void focusOutEvent(QFocusEvent* event) override {
    QLineEdit::focusOutEvent(event);
    if (on_leave) on_leave(event->reason());
  }
};

// The tallest prompt the commands show: a line with a mode button over a line with an entry
// field.
constexpr char kTallestPrompt[] = "{MD1 ` 範囲選択 }\r\n{F15/255D100 ` X = `}";

}  // namespace

PromptBar::PromptBar(QWidget* parent) : QWidget(parent) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(6, 3, 6, 3);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // The bar keeps the room of the tallest prompt for the whole session, so the drawing above it
  // keeps its size and nothing on it moves when a command starts, asks on or ends.
  prompt_ = engine::ParsePrompt(kTallestPrompt);
  Rebuild();
  prompt_ = engine::Prompt();
  Rebuild();
}

QLineEdit* PromptBar::Field(int k) const {
  for (const auto& [number, edit] : fields_) {
    if (number == k) return edit;
  }
  return nullptr;
}

void PromptBar::SetPrompt(const engine::Prompt& prompt) {
  if (prompt == prompt_ && content_ != nullptr) return;
  prompt_ = prompt;
  Rebuild();
}

void PromptBar::Rebuild() {
  ++generation_;
  fields_.clear();
  if (content_ != nullptr) {
    content_->hide();
    content_->deleteLater();
  }
  content_ = new QWidget(this);
  layout()->addWidget(content_);
  rows_ = new QVBoxLayout(content_);
  rows_->setContentsMargins(0, 0, 0, 0);
  rows_->setSpacing(2);
  auto new_row = [&] {
    auto* row = new QHBoxLayout();
    row->setSpacing(4);
    rows_->addLayout(row);
    return row;
  };
  QHBoxLayout* row = new_row();
  for (const engine::PromptPart& part : prompt_.parts) {
    switch (part.kind) {
      case engine::PromptPart::Kind::kText: {
        auto* label = new QLabel(QString::fromStdString(part.text), content_);
        label->setTextFormat(Qt::PlainText);
        row->addWidget(label);
        break;
      }
      case engine::PromptPart::Kind::kLineBreak:
        row->addStretch(1);
        row = new_row();
        break;
      case engine::PromptPart::Kind::kButton: {
        QString text = QString::fromStdString(part.text).trimmed();
        auto* button =
            new QPushButton(text.isEmpty() ? QString::number(part.number) : text, content_);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        const int n = part.number;
        QObject::connect(button, &QPushButton::clicked, this, [this, n] {
          if (on_button) on_button(n);
        });
        row->addWidget(button);
        break;
      }
      case engine::PromptPart::Kind::kField: {
        if (!part.text.empty()) {
          auto* label = new QLabel(QString::fromStdString(part.text), content_);
          label->setTextFormat(Qt::PlainText);
          row->addWidget(label);
        }
        auto* edit = new FieldEdit(QString::fromStdString(part.initial), content_);
        if (part.max_length > 0) edit->setMaxLength(part.max_length);
        const int chars = std::clamp(part.width > 0 ? part.width : 10, 3, 40);
        edit->setFixedWidth(QFontMetrics(edit->font()).horizontalAdvance('0') * (chars + 2));
        edit->setAlignment(part.numeric ? Qt::AlignRight : Qt::AlignLeft);
        const int k = part.number;
        QObject::connect(edit, &QLineEdit::returnPressed, this, [this, k, edit] {
          if (on_field) on_field(k, edit->text().toStdString());
        });
        edit->on_escape = [this] {
          if (on_cancel) on_cancel();
        };
        // Tab and Shift+Tab leave a field whatever comes next; a click leaves it for the field
        // clicked into (a click on the drawing is an input of its own).
        edit->on_leave = [this, k, edit, generation = generation_](Qt::FocusReason reason) {
          if (generation != generation_ || !on_field_left) return;
          const bool to_field = std::any_of(fields_.begin(), fields_.end(), [](const auto& f) {
            return f.second == QApplication::focusWidget();
          });
          if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
              (reason == Qt::MouseFocusReason && to_field)) {
            on_field_left(k, edit->text().toStdString());
          }
        };
        fields_.push_back({k, edit});
        row->addWidget(edit);
        break;
      }
    }
  }
  row->addStretch(1);
  content_->show();
  // A prompt taller than the room kept makes the room taller once and for good.
  setMinimumHeight(std::max(minimumHeight(), sizeHint().height()));
}

}  // namespace zelvart::gui
