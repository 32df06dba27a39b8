// INI files kept as their lines, read and edited with the classic profile-function semantics.
#include "platform/ini.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/text.h"

namespace zelvart::platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The result is a view into the caller's text, not a copy, so the names and values cut out below
// are valid just as long as the line they came from. An all-blank text gives an empty view.
std::string_view TrimView(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The section name of a header line "[name]", or false when the line is not one.
bool SectionName(std::string_view line, std::string_view* name) {
  line = TrimView(line);
  if (line.empty() || line.front() != '[') return false;
  // The first "]" ends the name and the rest of the line is ignored: "[a] b]" gives "a". "[]" is a
  // header too, with an empty name, and so ends the section before it.
  std::size_t close = line.find(']');
  if (close == std::string_view::npos) return false;
  *name = TrimView(line.substr(1, close - 1));
  return true;
}

// The key of a key line "key=value", or false when the line is not one.
bool KeyName(std::string_view line, std::string_view* key, std::string_view* value = nullptr) {
  // The split is at the first "=", so "a=b=c" gives key "a" and value "b=c".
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
  // Parsing has no failure result: text that did not decode is noted in file_ and matters when
  // Save is called.
  ini.file_ = LineFile::Parse(bytes);
  return ini;
}

bool IniFile::Load(const std::string& path, IniFile* out, std::string* error) {
  struct stat st {};
  // Only a path that does not exist counts as an empty file. Other stat failures go on to
  // ReadFile, which decides whether the load fails.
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
  for (const LineFile::Line& line : file_.lines()) {
    std::string_view name;
    // Headers are tested before keys, here and in Set, so "[a=b]" opens a section and is not read
    // as a key.
    if (SectionName(line.text(), &name)) {
      if (in_section) return "";  // only the first matching section is searched
      in_section = !seen_section && EqualsIgnoreAsciiCase(name, section);
      seen_section = seen_section || in_section;
      continue;
    }
    if (!in_section) continue;
    std::string_view k, v;
    if (KeyName(line.text(), &k, &v) && EqualsIgnoreAsciiCase(k, key)) {
      // The blanks outside the quotes are already trimmed, those inside stay. The size test keeps
      // a lone quote character, which is both front and back, as the value.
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
  // All checks come before the first change to the lines, so a refusal leaves them as they were. A
  // name "a]b" would read back as "a".
  if (section.empty() || section.find(']') != std::string_view::npos || HasLineBreak(section)) {
    return reject("ｾｸｼｮﾝ名が不正です: \"" + std::string(section) + "\"");
  }
  if (key.empty() || key.find('=') != std::string_view::npos || HasLineBreak(key)) {
    return reject("ｷｰ名が不正です: \"" + std::string(key) + "\"");
  }
  if (HasLineBreak(value)) return reject("\"" + std::string(key) + "\" の値に改行があります");
  std::string text(key);
  text.push_back('=');
  // Get removes one pair of quotes, so a value "x" that has its own quotes is written as ""x"" and
  // comes back with them.
  bool quote = value != TrimView(value) ||
               (value.size() >= 2 && value.front() == '"' && value.back() == '"');
  if (quote) text.push_back('"');
  text.append(value);
  if (quote) text.push_back('"');
  // Without this check, Save would turn the whole file into UTF-8 or refuse it because of one
  // character.
  if (file_.form() == TextForm::kCp932 && (!IsCp932Encodable(text) || !IsCp932Encodable(section))) {
    return reject("\"" + std::string(key) + "\" に設定ﾌｧｲﾙに保存できない文字があります");
  }

  std::vector<LineFile::Line>& lines = file_.lines();
  std::size_t header = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view name;
    if (SectionName(lines[i].text(), &name) && EqualsIgnoreAsciiCase(name, section)) {
      header = i;
      break;
    }
  }
  if (header == lines.size()) {
    lines.emplace_back("[" + std::string(section) + "]");
    lines.emplace_back(std::move(text));
    return true;
  }
  // Starts right under the header, for a section without lines. With the header at 0, "a=1" at 1,
  // a blank line at 2 and "[b]" at 3, it ends as 2, so the new key goes above the blank line.
  std::size_t insert_at = header + 1;
  for (std::size_t i = header + 1; i < lines.size(); ++i) {
    std::string_view name, k;
    if (SectionName(lines[i].text(), &name)) break;
    if (KeyName(lines[i].text(), &k) && EqualsIgnoreAsciiCase(k, key)) {
      // A new Line holds no bytes read, so Serialize encodes it from its text. The old spelling
      // and spacing of the key are replaced along with the value.
      lines[i] = LineFile::Line(std::move(text));
      return true;
    }
    if (!TrimView(lines[i].text()).empty()) insert_at = i + 1;
  }
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insert_at),
               LineFile::Line(std::move(text)));
  return true;
}

std::string IniFile::Serialize() const { return file_.Serialize().bytes; }

bool IniFile::Save(const std::string& path, std::string* error) const {
  return file_.Save(path, error);
}

std::string ReadIni(const std::string& path, std::string_view section, std::string_view key) {
  IniFile ini;
  // No error is passed on, so a failed load looks the same to the caller as a missing key.
  if (!IniFile::Load(path, &ini)) return "";
  return ini.Get(section, key);
}

bool WriteIni(const std::string& path, std::string_view section, std::string_view key,
              std::string_view value, std::string* error) {
  IniFile ini;
  // Going on after a failed load would save an empty file with just this key over the existing
  // one.
  if (!IniFile::Load(path, &ini, error)) return false;
  if (!ini.Set(section, key, value, error)) return false;
  return ini.Save(path, error);
}

}  // namespace zelvart::platform
