// Modal message boxes behind an interface: the request, the answer codes and the service.
#pragma once

#include <string>

#include "ui/properties.h"

namespace zelvart::ui {

enum class Buttons { kOk, kOkCancel, kYesNo };

// The default button of a question whose first answer loses or replaces data (a file written
// over, entries deleted): its second, いいえ or ｷｬﾝｾﾙ, so Enter on it changes nothing.
inline constexpr int kSecondButton = 1;

// The classic result codes.
enum class Answer { kOk = 1, kCancel = 2, kYes = 6, kNo = 7 };

struct BoxRequest {
  // Kept verbatim: bare CRs are line breaks, trailing blanks stay; the front end renders them.
  std::string text;
  // "" means the program's own title (the front end supplies it).
  std::string title;
  Buttons buttons = Buttons::kOk;
  // 0 = first button, 1 = second (kSecondButton).
  int default_button = 0;
  // The window the box belongs to (App::MsgBox names it); None: the front end's choice.
  WindowRef owner = WindowRef::None();
};

// The answers a box with these buttons can give, first button first.
inline bool AnswerFits(Buttons buttons, Answer answer) {
  switch (buttons) {
    case Buttons::kOk:
      return answer == Answer::kOk;
    case Buttons::kOkCancel:
      return answer == Answer::kOk || answer == Answer::kCancel;
    case Buttons::kYesNo:
      return answer == Answer::kYes || answer == Answer::kNo;
  }
  return false;
}
Answer DefaultAnswer(const BoxRequest& request);
// The answer that changes nothing: No, else Cancel, else the box's only button (OK).
Answer AnswerChangingNothing(Buttons buttons);
const char* AnswerName(Answer answer);
const char* ButtonsName(Buttons buttons);

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // Shows the box and waits for the answer. Called by App::MsgBox, which makes it modal.
  virtual Answer Show(const BoxRequest& request) = 0;
};

}  // namespace zelvart::ui
