// Tests of the settings-file access in the program folder.
#include "host/ini_access.h"

#include <gtest/gtest.h>

#include <string>

#include "host/app_folder.h"
#include "platform/temp_dir.h"

namespace zelvart {
namespace {

using zelvart::testing::TempDir;

// Writes and reads settings with the program folder pointed at a temporary directory. That folder
// is a process-wide setting, and some tests move it to places that cannot work, so the old value
// is kept at set-up and put back at tear-down.
class IniAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = AppFolder();
    SetAppFolder(dir_.path());
  }
  void TearDown() override { SetAppFolder(old_); }

  TempDir dir_;
  std::string old_;
};

TEST_F(IniAccessTest, ValuesLongerThan127BytesComeBackWhole) {
  EXPECT_EQ(SettingsFilePath(), dir_.path() + "/ZelvartPro.INI");
  std::string folder = "/srv/図面/" + std::string(200, 'f') + "/ｶﾞｾｯﾄ";
  ASSERT_TRUE(WriteIniValue("sysSv", "CsvFolder", folder));
  EXPECT_EQ(ReadIniValue("sysSv", "CsvFolder"), folder);
  EXPECT_EQ(ReadIniValue("sysSv", "Missing"), "");
  EXPECT_EQ(ReadIniValue("InputData", "CsvFolder"), "");
}

TEST_F(IniAccessTest, EveryCallSeesTheFileAsItIsNow) {
  ASSERT_TRUE(WriteIniValue("InputData", "zCheck14", "1"));
  // The file is replaced without going through WriteIniValue, so a value remembered from the write
  // would still read "1".
  dir_.Put("ZelvartPro.INI", "[InputData]\r\nzCheck14=0\r\n");
  EXPECT_EQ(ReadIniValue("InputData", "zCheck14"), "0");
}

TEST_F(IniAccessTest, AFailedWriteIsReported) {
  // The program folder is now a regular file, so no settings file can be created beneath it.
  SetAppFolder(dir_.Put("not-a-folder", "x"));
  std::string error;
  EXPECT_FALSE(WriteIniValue("sysSv", "Key", "v", &error));
  EXPECT_NE(error.find("ZelvartPro.INI"), std::string::npos) << error;
  EXPECT_EQ(ReadIniValue("sysSv", "Key"), "");
}

TEST_F(IniAccessTest, MissingFolderReadsEmpty) {
  SetAppFolder(dir_.File("gone"));
  EXPECT_EQ(ReadIniValue("sysSv", "Key"), "");
}

}  // namespace
}  // namespace zelvart
