// Prompt markup: plain guidance text with inline mode buttons "{MDn `label}" and entry fields
// "{Fw/max Dk `label`value}" / "{S...}", parsed into parts the front ends show.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelvart::engine {

struct PromptPart {
  enum class Kind { kText, kLineBreak, kButton, kField };
  Kind kind = Kind::kText;
  std::string text;      // kText: the text; kButton/kField: the label
  int number = 0;        // button number n (0..9) or field number k
  bool numeric = false;  // kField: "F" (a number) or "S" (any text)
  int width = 0;         // kField: display width in characters
  int max_length = 0;    // kField: maximum length
  std::string initial;   // kField: initial value
  // kField: the field that the Enter key confirms wherever the keyboard is (over the drawing
  // too). The command that shows the prompt marks it (EngineApp::SetEnterField); the markup has
  // no notation for it.
  bool confirms_enter = false;

  bool operator==(const PromptPart&) const = default;
};

struct Prompt {
  std::vector<PromptPart> parts;

  bool empty() const { return parts.empty(); }
  bool HasButton(int n) const;
  const PromptPart* FindField(int k) const;
  // The field that the Enter key confirms wherever the keyboard is (over the drawing too): the
  // field the command marked (PromptPart::confirms_enter), whatever the prompt's words say; null
  // when none is marked. The front ends ask this, and only this, for that rule.
  const PromptPart* EnterField() const;
  // The text as shown, with button and field labels (and field values) in place and "\n"
  // between lines.
  std::string DisplayText() const;
  // Only the plain text parts, lines joined by "\n" (what a test compares with a prompt string).
  std::string PlainText() const;

  bool operator==(const Prompt&) const = default;
};

// Parses a prompt. Lines are separated by CR LF (a lone CR or LF also ends a line). Markup that
// does not follow the button or field form (unclosed brace, unknown letter, missing number) is
// kept as plain text, so a broken prompt is still shown. Tolerated: blanks before "D" and after
// the numbers, a missing second backtick, a missing label or value.
Prompt ParsePrompt(std::string_view text);

}  // namespace zelvart::engine
