// Message boxes answered from a script: tests and batch runs state which boxes they expect, in
// order, and every box shown is logged verbatim.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/message_boxes.h"

namespace zelvart::ui {

// Thrown in strict mode for a box the script did not expect (or expected differently).
class UnexpectedBox : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class ScriptedMessageBoxes final : public MessageBoxes {
 public:
  // Strict: a box that does not match the next expectation throws UnexpectedBox. Lenient
  // (batch runs): such a box takes its default button.
  explicit ScriptedMessageBoxes(bool strict = true) : strict_(strict) {}

  // The next box must have exactly this title and contain `text_part`; it is answered with
  // `answer` (which must be one of its buttons). `while_open` runs while the box is open
  // (to show what happens meanwhile, for example that no timer ticks).
  void Expect(std::string title, std::string text_part, Answer answer,
              std::function<void()> while_open = {});

  Answer Show(const BoxRequest& request) override;

  struct Shown {
    BoxRequest request;
    Answer answer;
  };
  const std::vector<Shown>& Log() const { return log_; }
  // The text of the box shown last; empty when none was shown.
  std::string LastText() const { return log_.empty() ? std::string() : log_.back().request.text; }
  // Expectations not yet met, as "title / text part" lines.
  std::vector<std::string> Pending() const;
  void ClearLog() { log_.clear(); }

 private:
  struct Expectation {
    std::string title;
    std::string text_part;
    Answer answer;
    std::function<void()> while_open;
  };
  bool strict_;
  std::deque<Expectation> expected_;
  std::vector<Shown> log_;
};

}  // namespace zelvart::ui
