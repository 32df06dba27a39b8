// Failed writes of the files the program keeps for the user, reported once per kind.
#include "host/write_failures.h"

#include <set>

#include "host/globals.h"
#include "ui/app.h"

namespace zelvart {
namespace {

// Holds the keys of both ReportWriteFailure and FirstReportOf, so one clear forgets both.
std::set<std::string>& Reported() {
  static std::set<std::string> reported;
  return reported;
}

}  // namespace

void ReportWriteFailure(UserFile file, const std::string& path, const std::string& error) {
  ui::App* forms = Globals().Forms;
  // Leaves before anything is recorded, so a failure that could not be shown does not silence a
  // later one.
  if (forms == nullptr || forms->Ended()) return;
  std::string reason = error;
  // An empty path would be found forever, as erasing nothing never ends the search.
  for (std::size_t at; !path.empty() && (at = reason.find(path)) != std::string::npos;) {
    reason.erase(at, path.size());
  }
  const char* head = file == UserFile::kSettings ? "設定ﾌｧｲﾙに書き込めませんでした!!"
                                                 : "履歴ﾌｧｲﾙに書き込めませんでした!!";
  if (!Reported().insert(head + reason).second) return;
  forms->MsgBox(std::string(head) + "\r\r" + error, ui::Buttons::kOk, "ｴﾗｰ報告");
}

// The leading \x01 keeps these keys apart from the write failures' keys, which begin with the
// message head.
bool FirstReportOf(const std::string& key) { return Reported().insert("\x01" + key).second; }

void ForgetReportedWriteFailures() { Reported().clear(); }

}  // namespace zelvart
