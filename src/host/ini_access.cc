// Reading and writing keys of the settings file "ZelvartPro.INI" in the program folder.
#include "host/ini_access.h"

#include "host/app_folder.h"
#include "host/write_failures.h"
#include "platform/files.h"
#include "platform/ini.h"

namespace zelvart {

// Reads and writes single settings keys through the platform's INI functions. Each call asks
// SettingsFilePath again, so reads and writes meet in the same file and no value is cached here.
std::string SettingsFilePath() { return platform::JoinPath(AppFolder(), kSettingsFileName); }

std::string ReadIniValue(std::string_view section, std::string_view key) {
  return platform::ReadIni(SettingsFilePath(), section, key);
}

bool WriteIniValue(std::string_view section, std::string_view key, std::string_view value,
                   std::string* error) {
  return platform::WriteIni(SettingsFilePath(), section, key, value, error);
}

bool WriteIniValueOrReport(std::string_view section, std::string_view key, std::string_view value) {
  std::string error;
  if (WriteIniValue(section, key, value, &error)) return true;
  // The reason comes from the failed write; the caller still gets false and must not assume the
  // value was stored.
  ReportWriteFailure(UserFile::kSettings, SettingsFilePath(), error);
  return false;
}

}  // namespace zelvart
