// Keyword set files: parsing, the newest-first listing and the loading into keyword boxes.
#include "rules/keyword_sets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/files.h"
#include "platform/temp_dir.h"
#include "platform/text.h"
#include "rules/program_file_lines.h"
#include "ui/app.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/manual_loop.h"
#include "ui/scripted_file_dialogs.h"
#include "ui/scripted_message_boxes.h"

namespace zelvart::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Follows keyword set files from text to combo boxes: ParseKeywordSetLines splits lines into
// lists, ListKeywordSets and FindKeywordSetFile work on the data folder, and LoadKeywordSet fills
// the boxes of a form. Lists from several lines add up when parsed: "A" from the second line joins
// the three steels of the first. KeywordFilesTest supplies the folder and writes its files through
// Put, which also sets their age. ProgramFileLines is checked alone on raw bytes in different
// encodings.
TEST(KeywordSetParseTest, ListsKeywordsTrimmingAndLines) {
  std::string line22 = "A";
  for (int k = 1; k < 22; ++k) line22 += "&";
  line22 += " 18 &extra";  // position 22 keeps blanks; a 23rd list is ignored
  const KeywordLists lists = ParseKeywordSetLines({" SS400 ^SN490B^^ ^SM490A&PL-&枚", line22, ""});
  EXPECT_THAT(lists[0], ElementsAre("SS400", "SN490B", "SM490A", "A"));
  EXPECT_THAT(lists[1], ElementsAre("PL-"));
  EXPECT_THAT(lists[2], ElementsAre("枚"));
  EXPECT_THAT(lists[3], IsEmpty());
  EXPECT_THAT(lists[21], ElementsAre(" 18 "));
}

class KeywordFilesTest : public ::testing::Test {
 protected:
  std::string Put(const std::string& name, const std::string& utf8_line,
                  std::chrono::seconds age = std::chrono::seconds(0)) {
    // The folder is made here and not in a SetUp, so a test can look at a program folder without
    // "data" before its first Put.
    platform::CreateFolders(dir_.File("data"));
    const std::string path = dir_.File("data/" + name);
    platform::WriteFileKeepingOldBytes(path, platform::JoinFileLines({utf8_line}).bytes);
    // The time is set explicitly because files written moments apart would not give a dependable
    // order. A larger age means an older file, so hours(3) sorts behind hours(1).
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age);
    return path;
  }
  TempDir dir_;
};

TEST_F(KeywordFilesTest, ListingIsNewestFirstByStem) {
  EXPECT_THAT(ListKeywordSets(dir_.path()), IsEmpty());  // no data folder
  using std::chrono::hours;
  Put("old.kwd", "", hours(3));
  Put("標準.v2.kwd", "", hours(2));  // the stem, not the part before the first "."
  Put("UPPER.KWD", "", hours(1));
  Put("tie_a.kwd", "", std::chrono::seconds(0));
  Put("tie_b.kwd", "", std::chrono::seconds(0));
  Put(".hidden.kwd", "");
  Put("notes.txt", "");
  std::filesystem::create_directory(dir_.File("data/folder.kwd"));
  // The hidden file, the text file and the folder named like a set are all left out.
  EXPECT_THAT(ListKeywordSets(dir_.path()),
              ElementsAre("tie_b", "tie_a", "UPPER", "標準.v2", "old"));
  EXPECT_EQ(ListKeywordFiles(dir_.path()), "tie_b,tie_a,UPPER,標準.v2,old");
  // Blanks around the name are ignored, and the path returned keeps the extension as it is on
  // disk.
  EXPECT_EQ(FindKeywordSetFile(dir_.path(), " UPPER "), dir_.File("data/UPPER.KWD"));
  EXPECT_EQ(FindKeywordSetFile(dir_.path(), "標準.v2"), dir_.File("data/標準.v2.kwd"));
  EXPECT_EQ(FindKeywordSetFile(dir_.path(), ""), std::nullopt);
}

class Boxes : public ui::Form {
 public:
  explicit Boxes(ui::App& app) : Form(app, "Boxes") {
    for (std::size_t k = 0; k < kKeywordSetSize; ++k) {
      // Box k is the box of field k, since LoadKeywordSet receives the array without any names.
      all[k] = &Add<ui::ComboBox>(std::string(kKeywordSetComboNames[k]));
    }
  }
  std::array<ui::ComboBox*, kKeywordSetSize> all{};
};

TEST_F(KeywordFilesTest, LoadingReplacesTheListsOnlyOnceTheFileIsRead) {
  ui::ManualLoop loop;
  ui::ScriptedMessageBoxes boxes;
  ui::ScriptedFileDialogs dialogs;
  ui::App app(loop, boxes, dialogs);
  Boxes& form = app.Get<Boxes>();
  form.all[0]->AddItem("kept");
  // Box 5 lies beyond the three fields of std.kwd, so it shows whether loading clears the boxes a
  // short file does not reach.
  form.all[5]->AddItem("kept too");

  EXPECT_EQ(LoadKeywordSet(dir_.path(), "gone", form.all), KeywordSetLoad::kNoFile);
  EXPECT_THAT(form.all[0]->Items(), ElementsAre("kept"));

  Put("std.kwd", "SS400^SN490B&PL&枚");
  EXPECT_EQ(LoadKeywordSet(dir_.path(), " std ", form.all), KeywordSetLoad::kLoaded);
  EXPECT_THAT(form.all[0]->Items(), ElementsAre("SS400", "SN490B"));
  EXPECT_EQ(form.all[0]->Text(), "SS400");
  // Loading empties this box, unlike ReadKeywordSetStores, which can keep held stores for fields
  // the file lacks.
  EXPECT_THAT(form.all[5]->Items(), IsEmpty());

  // A set saved by an editor in UTF-8 reads the same.
  platform::WriteFileKeepingOldBytes(dir_.File("data/utf8.kwd"), "材質A&&\r\n");
  EXPECT_EQ(LoadKeywordSet(dir_.path(), "utf8", form.all), KeywordSetLoad::kLoaded);
  EXPECT_THAT(form.all[0]->Items(), ElementsAre("材質A"));

  // A set that is listed but cannot be read keeps the lists. Permission bits do not stop the
  // superuser; this one is a link to the process's own memory, whose first page no one reads.
  std::filesystem::create_symlink("/proc/self/mem", dir_.File("data/locked.kwd"));
  EXPECT_EQ(LoadKeywordSet(dir_.path(), "locked", form.all), KeywordSetLoad::kUnreadable);
  // The list is still the one from the utf8 set, the last load that succeeded.
  EXPECT_THAT(form.all[0]->Items(), ElementsAre("材質A"));
}

TEST(ProgramFileLinesTest, Cp932Utf8AndBom) {
  const std::string cp932 = platform::EncodeCp932("ﾒｯｷ&板厚\r\n").bytes;
  EXPECT_THAT(ProgramFileLines(cp932), ElementsAre("ﾒｯｷ&板厚"));
  // The same text is recognised as UTF-8 without being told, and a last line without a line end
  // counts.
  EXPECT_THAT(ProgramFileLines("ﾒｯｷ&板厚\n2"), ElementsAre("ﾒｯｷ&板厚", "2"));
  EXPECT_THAT(ProgramFileLines("\xEF\xBB\xBFok\r\n"), ElementsAre("ok"));
  // Empty input has no lines, not one empty line.
  EXPECT_THAT(ProgramFileLines(""), IsEmpty());
}

}  // namespace
}  // namespace zelvart::testing
