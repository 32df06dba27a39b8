// INI files kept as their lines, read and edited with the classic profile-function semantics.
#include "platform/ini.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/text.h"

namespace zelvart::platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The section name of a header line "[name]", or false when the line is not one.
bool SectionName(std::string_view line, std::string_view* name) {
  line = TrimView(line);
  if (line.empty() || line.front() != '[') return false;
  std::size_t close = line.find(']');
  if (close == std::string_view::npos) return false;
  *name = TrimView(line.substr(1, close - 1));
  return true;
}

// The key of a key line "key=value", or false when the line is not one.
bool KeyName(std::string_view line, std::string_view* key, std::string_view* value = nullptr) {
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  std::string_view k = TrimView(line.substr(0, eq));
  if (k.empty()) return false;
  *key = k;
  if (value) *value = TrimView(line.substr(eq + 1));
  return true;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

IniFile IniFile::Parse(std::string_view bytes) {
  IniFile ini;
  TextLines text = SplitFileLines(bytes);
  ini.form_ = text.form;
  ini.writable_ = text.Decoded();
  if (text.form != TextForm::kCp932) {
    for (std::string& l : text.lines) ini.lines_.push_back({std::move(l), {}, false});
    return ini;
  }
  // A CP932 file is written back with the bytes of every line that was not changed, so bytes
  // that are no character are kept as they are. Control bytes are not (line ends become CR LF),
  // and a file led by a UTF-8 byte-order mark is UTF-8 that did not decode: neither is saved over.
  const bool utf8_bom = bytes.substr(0, 3) == "\xEF\xBB\xBF";
  ini.writable_ = !text.binary && !utf8_bom;
  if (utf8_bom) bytes.remove_prefix(3);
  // CR and LF never occur inside a CP932 double-byte character, so lines split on the bytes.
  std::size_t start = 0;
  auto add = [&](std::size_t end) {
    std::string_view raw = bytes.substr(start, end - start);
    ini.lines_.push_back({DecodeCp932(raw).text, std::string(raw), true});
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c != '\r' && c != '\n') continue;
    add(i);
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) add(bytes.size());
  return ini;
}

bool IniFile::Load(const std::string& path, IniFile* out, std::string* error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
    *out = IniFile();
    return true;
  }
  std::optional<std::string> bytes = ReadFile(path, error);
  if (!bytes) return false;
  *out = Parse(*bytes);
  return true;
}

std::string IniFile::Get(std::string_view section, std::string_view key) const {
  section = TrimView(section);
  key = TrimView(key);
  bool in_section = false;
  bool seen_section = false;
  for (const Line& line : lines_) {
    std::string_view name;
    if (SectionName(line.text, &name)) {
      if (in_section) return "";  // only the first matching section is searched
      in_section = !seen_section && EqualsIgnoreAsciiCase(name, section);
      seen_section = seen_section || in_section;
      continue;
    }
    if (!in_section) continue;
    std::string_view k, v;
    if (KeyName(line.text, &k, &v) && EqualsIgnoreAsciiCase(k, key)) {
      if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
      return std::string(v);
    }
  }
  return "";
}

bool IniFile::Set(std::string_view section, std::string_view key, std::string_view value,
                  std::string* error) {
  section = TrimView(section);
  key = TrimView(key);
  auto reject = [&](const std::string& message) {
    if (error) *error = message;
    return false;
  };
  if (section.empty() || section.find(']') != std::string_view::npos || HasLineBreak(section)) {
    return reject("ｾｸｼｮﾝ名が不正です: \"" + std::string(section) + "\"");
  }
  if (key.empty() || key.find('=') != std::string_view::npos || HasLineBreak(key)) {
    return reject("ｷｰ名が不正です: \"" + std::string(key) + "\"");
  }
  if (HasLineBreak(value)) return reject("\"" + std::string(key) + "\" の値に改行があります");
  std::string text(key);
  text.push_back('=');
  bool quote = value != TrimView(value) ||
               (value.size() >= 2 && value.front() == '"' && value.back() == '"');
  if (quote) text.push_back('"');
  text.append(value);
  if (quote) text.push_back('"');
  if (form_ == TextForm::kCp932 && (!IsCp932Encodable(text) || !IsCp932Encodable(section))) {
    return reject("\"" + std::string(key) + "\" に設定ﾌｧｲﾙに保存できない文字があります");
  }

  std::size_t header = lines_.size();
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    std::string_view name;
    if (SectionName(lines_[i].text, &name) && EqualsIgnoreAsciiCase(name, section)) {
      header = i;
      break;
    }
  }
  if (header == lines_.size()) {
    lines_.push_back({"[" + std::string(section) + "]", {}, false});
    lines_.push_back({std::move(text), {}, false});
    return true;
  }
  std::size_t insert_at = header + 1;
  for (std::size_t i = header + 1; i < lines_.size(); ++i) {
    std::string_view name, k;
    if (SectionName(lines_[i].text, &name)) break;
    if (KeyName(lines_[i].text, &k) && EqualsIgnoreAsciiCase(k, key)) {
      lines_[i] = {std::move(text), {}, false};
      return true;
    }
    if (!TrimView(lines_[i].text).empty()) insert_at = i + 1;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert_at),
                Line{std::move(text), {}, false});
  return true;
}

std::string IniFile::Serialize() const {
  if (form_ != TextForm::kCp932) {
    std::vector<std::string> texts;
    texts.reserve(lines_.size());
    for (const Line& line : lines_) texts.push_back(line.text);
    return JoinFileLines(texts, form_).bytes;
  }
  std::string out;
  for (const Line& line : lines_) {
    out += line.has_raw ? line.raw : EncodeCp932(line.text).bytes;
    out += "\r\n";
  }
  return out;
}

bool IniFile::Save(const std::string& path, std::string* error) const {
  if (!writable_) {
    if (error) *error = "\"" + path + "\" " + kUndecodedFileReason;
    return false;
  }
  return WriteFileAtomic(path, Serialize(), error);
}

std::string ReadIni(const std::string& path, std::string_view section, std::string_view key) {
  IniFile ini;
  if (!IniFile::Load(path, &ini)) return "";
  return ini.Get(section, key);
}

bool WriteIni(const std::string& path, std::string_view section, std::string_view key,
              std::string_view value, std::string* error) {
  IniFile ini;
  if (!IniFile::Load(path, &ini, error)) return false;
  if (!ini.Set(section, key, value, error)) return false;
  return ini.Save(path, error);
}

}  // namespace zelvart::platform
