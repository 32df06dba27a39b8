// The closing message of a sheet run ("確認"). A run whose output also goes to the spreadsheet
// says it is done only once the hand-off went through: the dispatcher hands the run a hold
// (SheetSettings::end_message), and the message waits in it.
#pragma once

#include <optional>
#include <string>

namespace zelvart {

class EndMessageHold {
 public:
  EndMessageHold() = default;
  // A message still held is dropped: what followed the run failed.
  EndMessageHold(const EndMessageHold&) = delete;
  EndMessageHold& operator=(const EndMessageHold&) = delete;

  // Keeps `text` as the message to show; once released, shows it at once.
  void Show(const std::string& text);
  // Ends the hold and shows the held message with `note` after a blank line (the note alone
  // when no message was held; nothing when both are empty).
  void Release(const std::string& note = "");
  // Whether the run has said it is done: a run refused by its own checks (their box shown)
  // never says so.
  bool Holds() const { return held_.has_value(); }

 private:
  bool open_ = true;
  std::optional<std::string> held_;
};

// Shows the run's closing message at once, or keeps it in `hold` when one is given.
void ShowSheetEndMessage(const std::string& text, EndMessageHold* hold);

}  // namespace zelvart
