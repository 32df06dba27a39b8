// Keyword set files as the editor writes and reads them: bytes on disk, the round trip, the
// later-line rule, refused names and keywords, and the box fill shared with the panel loader.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/temp_dir.h"
#include "platform/text.h"
#include "rules/keyword_sets.h"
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

// Checks keyword set files on real files in a temporary folder: stores go out through
// WriteKeywordSet, come back through ReadKeywordSetStores and are compared as a whole. Stores
// builds a value from index and text pairs, so a field that is not named keeps its default. A
// store is one raw field, its keywords still joined by "^", while FillKeywordBox takes keywords
// already split. The read tests put hand-made bytes on disk, so a change in the writer cannot hide
// a change in the reader.
KeywordStores Stores(std::initializer_list<std::pair<std::size_t, std::string>> fields) {
  KeywordStores stores;
  for (const auto& [k, text] : fields) stores[k] = text;
  return stores;
}

TEST(KeywordSetWriteTest, OneCp932LineOf22FieldsRoundTripsByteForByte) {
  TempDir dir;
  const std::string path = KeywordSetFilePath(dir.path(), "ガセット");
  const KeywordStores stores = Stores({{0, "SS400^SN490B"},
                                       {1, "PL-"},
                                       {2, "枚^"},  // a trailing "^" is kept
                                       {3, " ﾒｯｷ ^^x"},
                                       {21, " 18 "}});
  std::string error;
  ASSERT_TRUE(WriteKeywordSet(path, stores, &error)) << error;  // makes the data folder
  const std::string bytes = platform::ReadFile(path).value();
  // Field 3 is followed by 17 "&" and one more before " 18 ", so 18 separators lead from field 3
  // to field 21 and fields 4 to 20 are empty.
  EXPECT_EQ(bytes, platform::EncodeCp932("SS400^SN490B&PL-&枚^& ﾒｯｷ ^^x" + std::string(17, '&') +
                                         "& 18 \r\n")
                       .bytes);
  // 22 fields need 21 separators. Counting bytes works on CP932 text because "&" cannot be the
  // second byte of a double-byte character there.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '&'), 21);
  EXPECT_EQ(ReadKeywordSetStores(path), stores);

  // Written again from what was read: the same bytes.
  ASSERT_TRUE(WriteKeywordSet(path, *ReadKeywordSetStores(path), &error));
  EXPECT_EQ(platform::ReadFile(path).value(), bytes);
}

TEST(KeywordSetWriteTest, AFailedWriteSaysWhyAndKeepsTheOldFile) {
  TempDir dir;
  // A file where the data folder must be.
  ASSERT_TRUE(platform::WriteFileKeepingOldBytes(dir.File("data"), "not a folder"));
  std::string error;
  EXPECT_FALSE(WriteKeywordSet(KeywordSetFilePath(dir.path(), "A"), Stores({}), &error));
  EXPECT_FALSE(error.empty());
  // The failed attempt must not replace or remove the plain file that stands where the folder
  // should be.
  EXPECT_EQ(platform::ReadFile(dir.File("data")).value(), "not a folder");

  // A folder where the set file must be: the write fails and the folder stays.
  TempDir other;
  platform::CreateFolders(other.File("data/B.kwd"));
  EXPECT_FALSE(WriteKeywordSet(KeywordSetFilePath(other.path(), "B"), Stores({}), &error));
  EXPECT_TRUE(platform::FolderExists(other.File("data/B.kwd")));
}

TEST(KeywordSetReadTest, StoresStartEmptyAndLaterLinesReplaceTheirFields) {
  TempDir dir;
  struct Case {
    const char* what;
    std::string bytes;
    KeywordStores expected;
  };
  std::string thirty = "A";
  // Gives "A&1&2" and so on up to "&29", so field k holds its own number. The text is plain ASCII
  // and needs no encoding step.
  for (int k = 1; k < 30; ++k) thirty += "&" + std::to_string(k);
  // In the third case "x&&" has three fields, so b and c are replaced by empty text instead of
  // being kept. The last case also shows that a line without a line end is read.
  const Case cases[] = {
      {"3 fields", platform::EncodeCp932("a&b^c&d\r\n").bytes,
       Stores({{0, "a"}, {1, "b^c"}, {2, "d"}})},
      {"30 fields: the 22 first", thirty + "\r\n",
       [] {
         KeywordStores s;
         s[0] = "A";
         for (std::size_t k = 1; k < kKeywordSetSize; ++k) s[k] = std::to_string(k);
         return s;
       }()},
      {"two lines and an empty one", platform::EncodeCp932("a&b&c\r\n\r\nx&&\r\n").bytes,
       Stores({{0, "x"}, {1, ""}, {2, ""}})},
      {"UTF-8", "材質&板厚\n", Stores({{0, "材質"}, {1, "板厚"}})},
      {"empty keywords kept as written", "^a^^&", Stores({{0, "^a^^"}})},
  };
  for (const Case& c : cases) {
    // The label doubles as the file name, so each case has its own file and a label must not
    // contain "/".
    const std::string path = dir.File(std::string(c.what) + ".kwd");
    ASSERT_TRUE(platform::WriteFileKeepingOldBytes(path, c.bytes));
    EXPECT_EQ(ReadKeywordSetStores(path), c.expected) << c.what;
  }
  // A missing file gives no value at all, which a caller can tell from a set whose stores are all
  // empty.
  EXPECT_EQ(ReadKeywordSetStores(dir.File("missing.kwd")), std::nullopt);
}

// The editor's 呼出 of a file of fewer lists leaves the categories the file lacks as they were;
// a file that is no text is not read at all.
TEST(KeywordSetReadTest, AShortFileKeepsTheStoresItLacks) {
  TempDir dir;
  const KeywordStores held = Stores({{0, "old"}, {1, "old"}, {5, "孔"}, {21, "備考"}});
  const std::string path = dir.File("short.kwd");
  ASSERT_TRUE(platform::WriteFileKeepingOldBytes(path, platform::EncodeCp932("SS400&\r\n").bytes));
  // "SS400&" has two fields, the second empty, so field 1 loses its "old". Fields 5 and 21 lie
  // past the end of the line and come from held.
  EXPECT_EQ(ReadKeywordSetStores(path, held),
            Stores({{0, "SS400"}, {1, ""}, {5, "孔"}, {21, "備考"}}));
  // The length is given because the literal holds a zero byte; without it the string would end
  // after "SS".
  ASSERT_TRUE(platform::WriteFileKeepingOldBytes(path, std::string("SS\0\x01&x", 6)));
  EXPECT_EQ(ReadKeywordSetStores(path, held), std::nullopt);
}

TEST(KeywordSetRulesTest, NamesAndKeywordsTheFileCannotHold) {
  // A full-width space is allowed although an ASCII one is refused, and names that only resemble
  // Windows device names pass.
  for (const char* name : {"ガセット", "A-1_x", "標準　2", "CONSOLE", "COM0", "LPT10"}) {
    EXPECT_TRUE(KeywordSetNameValid(name)) << name;
  }
  for (const char* name :
       {"",    "a.b", "a b",  " a",    "a\\b", "a/b", "a:b", "a*b", "a?b",  "a\"b", "a<b",
        "a>b", "a|b", "a\tb", "a\x7F", "CON",  "nul", "Aux", "prn", "COM1", "lpt9"}) {
    EXPECT_FALSE(KeywordSetNameValid(name)) << name;
  }
  for (const char* keyword : {"PL-", " 18 ", "ﾒｯｷ", "①"}) {
    EXPECT_TRUE(KeywordStorable(keyword)) << keyword;
  }
  // "^" and "&" separate keywords and fields, and the other two characters have no CP932 code.
  for (const char* keyword : {"a^b", "&", "😀", "ß"}) {
    EXPECT_FALSE(KeywordStorable(keyword)) << keyword;
  }
}

class OneBox : public ui::Form {
 public:
  explicit OneBox(ui::App& app) : Form(app, "OneBox") {}
  ui::ComboBox& Combo1 = Add<ui::ComboBox>("Combo1");
};

TEST(KeywordBoxFillTest, TrimsTheFirst17DropsBlankKeywordsSelectsTheFirst) {
  ui::ManualLoop loop;
  ui::ScriptedMessageBoxes boxes;
  ui::ScriptedFileDialogs dialogs;
  ui::App app(loop, boxes, dialogs);
  OneBox& form = app.Get<OneBox>();
  form.Combo1.AddItem("old");
  // Index 16 is the last position that is trimmed. From index 17 on, as in the next fill, blanks
  // around a keyword stay, but an empty keyword is still dropped.
  FillKeywordBox(form.Combo1, 16, {"", " SS400 ", "  ", "SN"});
  EXPECT_THAT(form.Combo1.Items(), ElementsAre("SS400", "SN"));
  EXPECT_EQ(form.Combo1.Text(), "SS400");
  FillKeywordBox(form.Combo1, 17, {" 18 ", ""});
  EXPECT_THAT(form.Combo1.Items(), ElementsAre(" 18 "));
  FillKeywordBox(form.Combo1, 0, {});
  EXPECT_THAT(form.Combo1.Items(), IsEmpty());
  EXPECT_EQ(form.Combo1.ListIndex(), -1);
}

}  // namespace
}  // namespace zelvart::testing
