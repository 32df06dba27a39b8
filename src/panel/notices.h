// The maker's notices: the news file downloaded from the address the installation names, the
// read-news copy of the notice the user last acknowledged, and the check that decides whether
// the notice window appears.
//
// News file (CP932 or UTF-8): each line is one record of five fields separated by "$": id,
// targets ("ALL" or layout numbers separated by ","), date, ticker line, body ("^" separates
// its lines). The last well-formed line is the file's record; lines with fewer than five
// fields are skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zelvart {
namespace ui {
class App;
class Http;
}  // namespace ui

inline constexpr char kNewsFileName[] = "ZelvartMsg.txt";
inline constexpr char kReadNewsFileName[] = "ZelvartMsgStr.txt";

struct NewsRecord {
  std::string id;
  std::string targets;
  std::string date;
  std::string ticker;
  std::string body;
};

std::string NewsFilePath();      // program folder / ZelvartMsg.txt
std::string ReadNewsFilePath();  // program folder / ZelvartMsgStr.txt

// The record of a news file; nullopt when the file is missing or holds no well-formed line.
std::optional<NewsRecord> ReadNewsFile(const std::string& path);
// Whether a notice with these targets is meant for the layout number: exactly "ALL", or the
// number is one of the ","-separated entries (compared as written, without trimming).
bool NoticeTargetsLayout(std::string_view targets, std::int32_t layout_number);

// The base address of the maker's server: settings file, section "sysSv", key "NewsBaseUrl",
// trimmed; "" when the installation names none.
std::string NewsBaseUrl();

// The HTTP client of the download; null connects the default (libcurl with timeouts).
void SetNewsHttp(ui::Http* http);

// Fetches base address & "ZelvartMsg.txt" into the program folder. Without a base address
// nothing is fetched. The body replaces the old news file only when it arrived whole; on any
// failure (unreachable, timeout, HTTP error) the old file is kept. `on_block` runs after each
// block received. Returns whether a new file arrived.
bool DownloadNewsFile(const std::function<void()>& on_block = {});

// Copies the news file over the read-news copy (the user acknowledged the notice); false when
// there is no news file or the copy failed.
bool MarkNewsAsRead();

// The notice check of the ｼｽﾃﾑ更新 button and of the panel's load: shows the notice window
// (modeless, owned by the engine window) when the news file's record has another id than the
// read-news copy and is meant for the installation's layout number. Returns whether it showed.
bool CheckNotices(ui::App& app);

}  // namespace zelvart
