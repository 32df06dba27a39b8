// INI file access with the semantics of the classic profile functions.
//
// Reading: sections and keys match ASCII case-insensitively; the first matching section and the
// first matching key inside it win; the value is trimmed of blanks and one pair of enclosing
// double quotes is removed. A missing file, section or key reads as "". Lines without "=" and
// lines before the first section are ignored for lookup (and kept on write). The file is CP932
// with CR LF; LF-only files and a UTF-8 BOM are accepted.
//
// Writing: replaces the first matching key line in place, or appends "key=value" at the end of
// the first matching section (after its last non-blank line), or appends a new section at the end
// of the file, creating the file if needed. Every other line, comment and blank line is kept.
// The file is rewritten atomically (temporary file + rename), so a failed write leaves the old
// file intact.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelvart::platform {

std::string ReadIni(const std::string& path, std::string_view section, std::string_view key);

// Returns false (and leaves the file unchanged) when the file cannot be read or written;
// `error`, when given, receives a message.
bool WriteIni(const std::string& path, std::string_view section, std::string_view key,
              std::string_view value, std::string* error = nullptr);

// Whole-file forms for code that reads or writes many keys at once.
class IniFile {
 public:
  // Parses the bytes of an INI file (see above for the accepted forms).
  static IniFile Parse(std::string_view bytes);
  // Loads a file; a missing file gives an empty IniFile and returns true; an unreadable one
  // returns false.
  static bool Load(const std::string& path, IniFile* out, std::string* error = nullptr);

  std::string Get(std::string_view section, std::string_view key) const;
  void Set(std::string_view section, std::string_view key, std::string_view value);
  std::string Serialize() const;  // CP932 bytes with CR LF
  bool Save(const std::string& path, std::string* error = nullptr) const;

 private:
  std::vector<std::string> lines_;  // UTF-8, without terminators
};

}  // namespace zelvart::platform
