// Download, reading and check of the maker's notices.
#include "panel/notices.h"

#include <vector>

#include "host/app_folder.h"
#include "host/globals.h"
#include "host/ini_access.h"
#include "panel/notice_form.h"
#include "platform/files.h"
#include "platform/text.h"
#include "ui/app.h"
#include "ui/http.h"

namespace zelvart {
namespace {

// Returns the slot by reference so that SetNewsHttp can assign through it. While it holds null,
// NewsHttp falls back to its own client.
ui::Http*& InjectedHttp() {
  static ui::Http* http = nullptr;
  return http;
}

ui::Http& NewsHttp() {
  if (InjectedHttp() != nullptr) return *InjectedHttp();
  // The panel waits for the download while it loads: a server that does not answer must not
  // hold it for long.
  static ui::CurlHttp http(ui::CurlHttpOptions{3000, 10000, "Zelvart"});
  return http;
}

// The byte order mark goes first, otherwise it would stick to the id of the first record. Bytes
// that do not read as UTF-8 are decoded as CP932.
std::string DecodeNewsBytes(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  if (platform::ReadsAsUtf8(bytes)) return std::string(bytes);
  return platform::DecodeCp932(bytes).text;
}

}  // namespace

std::string NewsFilePath() { return platform::JoinPath(AppFolder(), kNewsFileName); }
std::string ReadNewsFilePath() { return platform::JoinPath(AppFolder(), kReadNewsFileName); }

std::optional<NewsRecord> ReadNewsFile(const std::string& path) {
  if (!platform::FileExists(path)) return std::nullopt;
  const std::optional<std::string> bytes = platform::ReadFile(path);
  if (!bytes) return std::nullopt;
  std::optional<NewsRecord> record;
  for (std::string line : platform::Split(DecodeNewsBytes(*bytes), "\r")) {
    // Lines are cut at CR, so the LF of a CR LF pair opens the next piece. Left in place it would
    // become part of that record's id.
    std::erase(line, '\n');
    std::vector<std::string> fields = platform::Split(line, "$");
    if (fields.size() < 5) continue;
    // A later well-formed line overwrites an earlier one, and fields past the fifth are dropped.
    record = NewsRecord{fields[0], fields[1], fields[2], fields[3], fields[4]};
  }
  return record;
}

bool NoticeTargetsLayout(std::string_view targets, std::int32_t layout_number) {
  if (targets == "ALL") return true;
  // Commas around both sides make the search match whole entries: for targets "12,3" the list is
  // ",12,3,", which contains ",3," but not ",1,".
  const std::string list = "," + std::string(targets) + ",";
  return list.find("," + std::to_string(layout_number) + ",") != std::string::npos;
}

std::string NewsBaseUrl() { return platform::Trim(ReadIniValue("sysSv", "NewsBaseUrl")); }

void SetNewsHttp(ui::Http* http) { InjectedHttp() = http; }

bool DownloadNewsFile(const std::function<void()>& on_block) {
  const std::string base = NewsBaseUrl();
  if (base.empty() || AppFolder().empty()) return false;
  // The file name is appended as it is, so the base address has to end with its own separator.
  return NewsHttp().GetToFile(base + kNewsFileName, NewsFilePath(), on_block).ok;
}

bool MarkNewsAsRead() {
  const std::optional<std::string> bytes = platform::ReadFile(NewsFilePath());
  if (!bytes) return false;
  // The bytes are copied undecoded, so both files give the same id at the next CheckNotices and
  // the notice stays away.
  return platform::WriteFileKeepingOldBytes(ReadNewsFilePath(), *bytes);
}

bool CheckNotices(ui::App& app) {
  const std::optional<NewsRecord> seen = ReadNewsFile(ReadNewsFilePath());
  app.loop().Pump();
  const std::optional<NewsRecord> news = ReadNewsFile(NewsFilePath());
  if (!news) return false;
  // Without a readable read-news copy nothing counts as seen, and the notice goes on to the layout
  // check.
  if (seen && news->id == seen->id) return false;
  if (!NoticeTargetsLayout(news->targets, Globals().LayoutNumber)) return false;
  MyMsg_Form& form = app.Get<MyMsg_Form>();
  form.SetOwner(ui::WindowRef::EngineWindow());
  form.Show();
  return true;
}

}  // namespace zelvart
