// Failed writes of the files the program keeps for the user (the settings file, the field
// histories): each kind of failure is shown in a box once per run of the program.
#pragma once

#include <string>

namespace zelvart {

enum class UserFile { kSettings, kHistory };

// Shows "設定ﾌｧｲﾙに書き込めませんでした!!" (kSettings) or "履歴ﾌｧｲﾙに書き込めませんでした!!"
// (kHistory), a blank line and `error`, titled "ｴﾗｰ報告", unless a failure of the same file
// kind with the same reason (`error` with `path` left out: one full data folder is one fault,
// not one per history file) was shown since the program started. Nothing is shown before the
// forms application exists or after it ended.
void ReportWriteFailure(UserFile file, const std::string& path, const std::string& error);

// True the first time `key` is asked for since the program started (or since the last
// ForgetReportedWriteFailures): for other faults of the installation's files that are shown
// once per run, such as a missing screen control file.
bool FirstReportOf(const std::string& key);

// Forgets what was shown: the next run of the program reports afresh.
void ForgetReportedWriteFailures();

}  // namespace zelvart
