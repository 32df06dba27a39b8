// What a tally run tells its progress window, as an interface the panel's window implements.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zelvart {

// Thrown by a progress call when the user stopped the run while the call let window events run
// (closed the progress window, "@STOP"): the run ends where it stands, asks and requests
// nothing more, and its progress window is closed.
struct RunStopped {};

// The progress window of a long run: a caption (the stage), a bar of squares and a message
// line. The run sets the exact texts; each call ends with pending window events processed, so
// the window repaints and the user's close reaches the running command; a call may then throw
// RunStopped.
class TallyProgress {
 public:
  virtual ~TallyProgress() = default;
  // Shows the window (modeless) with its bar visible.
  virtual void Open(std::string_view caption, std::string_view bar, std::string_view message) = 0;
  virtual void SetStage(std::string_view caption, std::string_view bar) = 0;
  virtual void SetBar(std::string_view bar) = 0;
  virtual void SetMessage(std::string_view message) = 0;
  // Unloads the window.
  virtual void Close() = 0;
};

// The message line without and with a percentage:
// "処理中です! しばらくお待ちください !" and that text, " (", p, "%)".
inline constexpr std::string_view kProgressMessage = "処理中です! しばらくお待ちください !";
std::string ProgressMessage(int percent);

// Shows "(p%)" for item k of n items on the message line when it differs from the percentage
// shown last.
class PercentReporter {
 public:
  PercentReporter(TallyProgress* progress, std::size_t total)
      : progress_(progress), total_(total == 0 ? 1 : static_cast<double>(total)) {}
  void At(std::size_t k) {
    if (progress_ && (k < quiet_from_ || k >= quiet_until_)) Report(k);
  }

 private:
  void Report(std::size_t k);

  TallyProgress* progress_;
  double total_;
  int last_ = -1;
  // Items from quiet_from_ up to (not including) quiet_until_ show the last percentage again.
  std::size_t quiet_from_ = 0;
  std::size_t quiet_until_ = 0;
};

}  // namespace zelvart
