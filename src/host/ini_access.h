// Reading and writing keys of the settings file "ZelvartPro.INI" in the program folder.
#pragma once

#include <string>
#include <string_view>

namespace zelvart {

inline constexpr char kSettingsFileName[] = "ZelvartPro.INI";

// AppFolder() joined with the settings file name.
std::string SettingsFilePath();

// The value of the key, whole (no length limit), trimmed and unquoted as platform/ini.h reads
// it; "" when the file, the section or the key is missing or the file cannot be read. Every call
// reads the file afresh.
std::string ReadIniValue(std::string_view section, std::string_view key);

// Writes the key at once (platform::WriteFileKeepingOldBytes). Returns false, leaving the file as
// it was, when the file cannot be read or written or the names or value cannot be stored; `error`,
// when given, receives a message naming the file.
bool WriteIniValue(std::string_view section, std::string_view key, std::string_view value,
                   std::string* error = nullptr);

// WriteIniValue for a setting the user made: a failure is also shown to the user, once per
// kind of failure and run (ReportWriteFailure).
bool WriteIniValueOrReport(std::string_view section, std::string_view key, std::string_view value);

}  // namespace zelvart
