// The closing message of a sheet run ("確認"). A run whose output also goes to the spreadsheet
// says it is done only once the hand-off went through: while an EndMessageHold lives, the
// message waits in it.
#pragma once

#include <optional>
#include <string>

namespace zelvart {

// Shows the run's closing message at once, or keeps it in the innermost living hold.
void ShowSheetEndMessage(const std::string& text);

class EndMessageHold {
 public:
  EndMessageHold();
  ~EndMessageHold();  // a message still held is dropped: what followed the run failed
  EndMessageHold(const EndMessageHold&) = delete;
  EndMessageHold& operator=(const EndMessageHold&) = delete;

  // Ends the hold and shows the held message with `note` after a blank line (the note alone
  // when no message was held; nothing when both are empty).
  void Release(const std::string& note = "");

 private:
  EndMessageHold* outer_;
  bool open_ = true;
  std::optional<std::string> held_;
  friend void ShowSheetEndMessage(const std::string& text);
};

}  // namespace zelvart
