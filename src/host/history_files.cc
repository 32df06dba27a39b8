// The header-field history files.
#include "host/history_files.h"

#include "host/write_failures.h"
#include "platform/files.h"

namespace zelvart {

// Seeds the data folder with one text file per label. EnsureHistoryFiles makes the folder first,
// then walks the labels in order, and passes each failure both to the result and to
// ReportWriteFailure.
const std::vector<std::string>& HistoryFileLabels() {
  static const std::vector<std::string> kLabels = {
      "工事名", "発注先",     "作成者", "明細番号", "工番",       "ﾘｽﾄNo",    "構造名",   "取引先",
      "納入先", "工区",       "部材名", "担当",     "現寸",       "加工班",   "工事番号", "区分",
      "ﾛｯﾄ",    "加工ｸﾞﾙｰﾌﾟ", "区分2",  "頭記号",   "発注書番号", "項目",     "製作場所", "階数",
      "品名",   "部位",       "発注者", "元請名",   "工区",       "工事記号", "調達",     "工務",
      "検査",   "会社名",     "備考",   "備考共通", "配布先"};
  return kLabels;
}

HistoryFilesResult EnsureHistoryFiles(const std::string& app_folder) {
  HistoryFilesResult result;
  std::string folder = platform::JoinPath(app_folder, "data");
  std::string error;
  if (!platform::FolderExists(folder) && !platform::CreateFolders(folder, &error)) {
    result.errors.push_back(error);
    ReportWriteFailure(UserFile::kHistory, folder, error);
    // No file could be written without the folder, so this single error stands for them all.
    return result;
  }
  for (const std::string& label : HistoryFileLabels()) {
    std::string path = platform::JoinPath(folder, label + ".txt");
    // Also skips the second "工区", whose file the first one made: an empty folder ends with 36
    // created, not 37.
    if (platform::FileExists(path)) continue;
    if (platform::WriteFileKeepingOldBytes(path, "\r\n", &error)) {
      ++result.created;
    } else {
      result.errors.push_back(error);
      ReportWriteFailure(UserFile::kHistory, path, error);
    }
  }
  return result;
}

}  // namespace zelvart
