// Message boxes answered from a script, with a verbatim log.
#include "ui/scripted_message_boxes.h"

namespace zelvart::ui {

namespace {
// Answers message boxes from a queue of expectations and logs each request with the answer chosen.
// Show checks the front entry, takes it off, verifies that the box can give that answer, then logs
// it and runs the entry's callback before returning. A mismatch or unfitting answer throws in
// strict mode and otherwise yields the box's default answer.
std::string Describe(const BoxRequest& r) {
  return "[" + r.title + "] \"" + r.text + "\" (" + ButtonsName(r.buttons) + ")";
}
}  // namespace

void ScriptedMessageBoxes::Expect(std::string title, std::string text_part, Answer answer,
                                  std::function<void()> while_open) {
  expected_.push_back(
      Expectation{std::move(title), std::move(text_part), answer, std::move(while_open)});
}

Answer ScriptedMessageBoxes::Show(const BoxRequest& request) {
  // The title must be equal, while the text need only contain text_part; later entries are not
  // searched.
  const bool matches = !expected_.empty() && expected_.front().title == request.title &&
                       request.text.find(expected_.front().text_part) != std::string::npos;
  if (!matches) {
    log_.push_back(Shown{request, DefaultAnswer(request)});
    if (strict_) {
      std::string message = "unexpected message box " + Describe(request);
      if (!expected_.empty()) {
        message += "; expected [" + expected_.front().title + "] containing \"" +
                   expected_.front().text_part + "\"";
      }
      throw UnexpectedBox(message);
    }
    return DefaultAnswer(request);
  }
  Expectation e = std::move(expected_.front());
  expected_.pop_front();
  // The entry is already used up here, even when its answer, such as kYes for an OK/Cancel box, is
  // refused.
  if (!AnswerFits(request.buttons, e.answer)) {
    log_.push_back(Shown{request, DefaultAnswer(request)});
    const std::string message = std::string("answer ") + AnswerName(e.answer) +
                                " does not fit message box " + Describe(request);
    if (strict_) throw UnexpectedBox(message);
    return DefaultAnswer(request);
  }
  log_.push_back(Shown{request, e.answer});
  // Called after the entry is removed and logged, so a box shown from inside it meets the next
  // entry and is logged after this one.
  if (e.while_open) e.while_open();
  return e.answer;
}

std::vector<std::string> ScriptedMessageBoxes::Pending() const {
  std::vector<std::string> result;
  for (const Expectation& e : expected_) result.push_back(e.title + " / " + e.text_part);
  return result;
}

}  // namespace zelvart::ui
