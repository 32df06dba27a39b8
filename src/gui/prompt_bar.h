// The prompt bar: the running command's prompt as guidance text, mode buttons and entry fields
// built from the parsed markup. A button press or Enter in a field is handed on as input, and so
// is a field that the keyboard leaves for another field (Tab, Shift+Tab, a click into another
// field). The bar keeps the room of the tallest prompt (two lines, with a mode button and an entry
// field) for the whole session: the drawing above it keeps its size whatever the prompt shows.
#pragma once

#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/markup.h"

class QVBoxLayout;

namespace zelvart::gui {

class PromptBar : public QWidget {
 public:
  explicit PromptBar(QWidget* parent = nullptr);

  void SetPrompt(const engine::Prompt& prompt);
  const engine::Prompt& prompt() const { return prompt_; }

  // Button n pressed; field k confirmed with its text; Esc in a field.
  std::function<void(int n)> on_button;
  std::function<void(int k, const std::string& text)> on_field;
  std::function<void()> on_cancel;
  // The keyboard left field k, holding `text`, by Tab or Shift+Tab or for another field of the
  // prompt; the receiver decides whether the text is to be handed on.
  std::function<void(int k, const std::string& text)> on_field_left;

  // The entry field of number k (null when the prompt has none).
  QLineEdit* Field(int k) const;

 private:
  void Rebuild();

  engine::Prompt prompt_;
  QVBoxLayout* rows_ = nullptr;
  QWidget* content_ = nullptr;
  std::vector<std::pair<int, QLineEdit*>> fields_;
  // Counts the rebuilds: a field of an earlier prompt that loses the keyboard as it is taken
  // away reports nothing.
  int generation_ = 0;
};

}  // namespace zelvart::gui
