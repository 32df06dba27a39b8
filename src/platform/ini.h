// INI file access with the semantics of the classic profile functions.
//
// Reading: sections and keys match ASCII case-insensitively; the first matching section and the
// first matching key inside it win; the value is trimmed of blanks and one pair of enclosing
// double quotes is removed. A missing file, section or key reads as "". Lines without "=" and
// lines before the first section are ignored for lookup (and kept on write). The file is CP932
// with CR LF; LF-only files, UTF-8 (with or without a BOM) and UTF-16 with a BOM are accepted and
// written back in their form.
//
// Writing: replaces the first matching key line in place, or appends "key=value" at the end of
// the first matching section (after its last non-blank line), or appends a new section at the end
// of the file, creating the file if needed. Every other line, comment and blank line is kept.
// The file is rewritten atomically (temporary file + rename), so a failed write leaves the old
// file intact.
//
// Defined results for unusual input:
// - Values are returned whole, however long (10 000 characters and more).
// - Duplicate keys in a section: the first one is read and the first one is replaced.
// - A line "[name" without "]" is not a section header; a line whose key part is empty
//   ("=value") is not a key line.
// - Bytes that are no character read as U+FFFD. A CP932 file holding some is still written,
//   its unchanged lines byte for byte, so nothing that could not be read is lost. Never written
//   over (IniFile::Save refuses): a file with control characters, a UTF-16 file with a broken
//   character, a file led by the UTF-8 byte-order mark whose bytes are not all UTF-8. These are
//   the rules of every line file the program writes back (platform/line_file.h).
// - An unreadable file (a folder, no permission) reads as "" and a write to it returns false;
//   a read-only file (no write permission bits) is never replaced: the write returns false.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/line_file.h"
#include "platform/text.h"

namespace zelvart::platform {

std::string ReadIni(const std::string& path, std::string_view section, std::string_view key);

// Returns false (and leaves the file unchanged) when the file cannot be read or written, or when
// IniFile::Set refuses the names or the value; `error`, when given, receives a message.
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
  // Sets a key (see "Writing" above). Returns false and changes nothing when the section is
  // empty or holds "]" or a line break, the key is empty or holds "=" or a line break, the value
  // holds a line break, or (in a CP932 file) a text has no CP932 form; `error` gets a message.
  // A value with leading or trailing blanks, or one enclosed in double quotes, is written inside
  // double quotes so that it reads back unchanged.
  bool Set(std::string_view section, std::string_view key, std::string_view value,
           std::string* error = nullptr);
  // The file's bytes with CR LF in the form it was read in (CP932, UTF-8 with or without its
  // BOM, UTF-16 with its BOM). Lines of a CP932 file that were not changed are written back byte
  // for byte.
  std::string Serialize() const;
  // Writes Serialize() atomically; refuses a file whose text did not decode and would not be
  // written back as it was (control characters; a UTF-8 or UTF-16 file with bytes that are no
  // character; not a CP932 file with stray bytes, whose lines are kept), which is left as it was,
  // with `error` naming it.
  bool Save(const std::string& path, std::string* error = nullptr) const;

 private:
  LineFile file_;  // the lines, in the form the file was read in; saved the same way
};

}  // namespace zelvart::platform
