// Answer helpers of the message box service.
#include "ui/message_boxes.h"

namespace zelvart::ui {

// Maps button sets and answers to default answers, answers that change nothing and display names,
// by plain switches that keep no state. A value outside the listed enumerators falls through to
// OK, or to "?" for the names.
Answer DefaultAnswer(const BoxRequest& request) {
  // Only 1 selects the second button; any other value counts as the first, and a box with only OK
  // ignores it.
  const bool second = request.default_button == 1;
  switch (request.buttons) {
    case Buttons::kOk:
      return Answer::kOk;
    case Buttons::kOkCancel:
      return second ? Answer::kCancel : Answer::kOk;
    case Buttons::kYesNo:
      return second ? Answer::kNo : Answer::kYes;
  }
  return Answer::kOk;
}

Answer AnswerChangingNothing(Buttons buttons) {
  switch (buttons) {
    case Buttons::kYesNo:
      return Answer::kNo;
    case Buttons::kOkCancel:
      return Answer::kCancel;
    case Buttons::kOk:
      break;
  }
  return Answer::kOk;
}

const char* AnswerName(Answer answer) {
  switch (answer) {
    case Answer::kOk:
      return "OK";
    case Answer::kCancel:
      return "Cancel";
    case Answer::kYes:
      return "Yes";
    case Answer::kNo:
      return "No";
  }
  return "?";
}

const char* ButtonsName(Buttons buttons) {
  switch (buttons) {
    case Buttons::kOk:
      return "OK";
    case Buttons::kOkCancel:
      return "OKCancel";
    case Buttons::kYesNo:
      return "YesNo";
  }
  return "?";
}

}  // namespace zelvart::ui
