// Tests of INI reading and in-place editing, including malformed and unwritable files.
#include "platform/ini.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/temp_dir.h"
#include "platform/text.h"

namespace zelvart::platform {
namespace {

using zelvart::testing::TempDir;

// A settings file with the awkward lines a hand-edited file has.
const char kAwkward[] =
    "; comment\r\n"
    "orphan=before any section\r\n"
    "[InputData]\r\n"
    " Key1 = value one \r\n"
    "KEY2=\"quoted\"\r\n"
    "key3 = \" padded \"\r\n"
    "a line without equals\r\n"
    "Dup=first\r\n"
    "dup=second\r\n"
    "=no key\r\n"
    "Empty=\r\n"
    "[ Other ]\r\n"
    "Key1=other\r\n"
    "[broken\r\n"
    "Key9=under a broken header\r\n"
    "[inputdata]\r\n"
    "Key1=second section of the same name\r\n"
    "Only=in the second section\r\n";

// One lookup in kAwkward and the text it must give. An empty value stands both for a key with
// nothing after its equals sign and for a key or section that is not found, as Get returns "" for
// each of them.
struct ReadCase {
  const char* section;
  const char* key;
  std::string value;
};

// Shared by the two tests below, so that every line ending and encoding is held to the same
// answers. The list is a function-local static, built on the first call, so the returned reference
// stays valid. Blanks around a key or value are dropped, one pair of quotes is taken off and
// blanks inside it stay: key3 reads " padded ", not "padded".
const std::vector<ReadCase>& AwkwardCases() {
  static const std::vector<ReadCase> cases = {
      {"InputData", "Key1", "value one"},
      {"inputdata", "key1", "value one"},
      {"InputData", "Key2", "quoted"},
      {"InputData", "key3", " padded "},
      {"InputData", "Dup", "first"},
      {"InputData", "Empty", ""},
      {"InputData", "Missing", ""},
      {"InputData", "a line without equals", ""},
      {"Other", "KEY1", "other"},
      {"Other", "Key9", "under a broken header"},  // "[broken" is not a header
      {"InputData", "Only", ""},                   // only the first section counts
      {"", "orphan", ""},
      {"Missing", "Key1", ""},
  };
  return cases;
}

TEST(IniReadTest, ClassicLookupRules) {
  IniFile ini = IniFile::Parse(kAwkward);
  for (const auto& c : AwkwardCases()) {
    // The label names the section and key, since all lookups share this one line.
    EXPECT_EQ(ini.Get(c.section, c.key), c.value) << c.section << "/" << c.key;
  }
}

TEST(IniReadTest, LfOnlyAndBomFilesReadTheSame) {
  // kAwkward is plain ASCII, so its bytes mean the same in CP932 and in UTF-8 and the expected
  // values hold with or without a byte order mark.
  std::string lf = Replace(kAwkward, "\r\n", "\n");
  // CR LF without a mark is the previous test's form; these are the three other combinations.
  for (const std::string& bytes :
       {lf, "\xEF\xBB\xBF" + lf, std::string("\xEF\xBB\xBF") + kAwkward}) {
    IniFile ini = IniFile::Parse(bytes);
    for (const auto& c : AwkwardCases()) {
      EXPECT_EQ(ini.Get(c.section, c.key), c.value) << c.section << "/" << c.key;
    }
  }
}

TEST(IniReadTest, Cp932NamesAndLongValuesComeBackWhole) {
  TempDir dir;
  std::string long_value(10000, 'x');
  // The value is 155 bytes in CP932: 150 letters, three one-byte half-width katakana and one
  // two-byte kanji.
  std::string kana = EncodeCp932(std::string(150, 'a') + "ｶﾞｽ管").bytes;  // past 127 bytes
  // The section and key names are the CP932 bytes of the names looked up below in UTF-8, so a
  // lookup matches only if names are decoded before they are compared.
  std::string path = dir.Put("a.ini", "[\x90\xDD\x92\xE8]\r\n\x96\xBC\x91\x4F=" + kana +
                                          "\r\nLong=" + long_value + "\r\n");
  EXPECT_EQ(ReadIni(path, "設定", "名前"), std::string(150, 'a') + "ｶﾞｽ管");
  EXPECT_EQ(ReadIni(path, "設定", "Long"), long_value);
}

TEST(IniReadTest, MissingOrUnreadableFilesReadEmpty) {
  TempDir dir;
  EXPECT_EQ(ReadIni(dir.File("none.ini"), "A", "B"), "");
  EXPECT_EQ(ReadIni(dir.path(), "A", "B"), "");  // a folder
  IniFile ini;
  // A missing file loads successfully, while a folder is an error. ReadIni gives "" for both, so
  // code that must tell them apart has to use Load.
  EXPECT_TRUE(IniFile::Load(dir.File("none.ini"), &ini));
  std::string error;
  EXPECT_FALSE(IniFile::Load(dir.path(), &ini, &error));
  EXPECT_NE(error.find(dir.path()), std::string::npos);
}

TEST(IniReadTest, InvalidBytesDoNotStopReading) {
  // 0x81 opens a two-byte CP932 character, but no valid second byte follows. Each of the two bad
  // bytes reads as its own U+FFFD, and the next line is still found.
  IniFile ini = IniFile::Parse("[S]\r\nBad=\xFF\x81\r\nGood=yes\r\n");
  EXPECT_EQ(ini.Get("S", "Bad"), "\uFFFD\uFFFD");
  EXPECT_EQ(ini.Get("S", "Good"), "yes");
}

// One edit, with the whole file's bytes before and after it, so a change to a neighbouring line
// fails the case too.
struct WriteCase {
  std::string name;
  std::string before;
  const char* section;
  const char* key;
  const char* value;
  std::string after;
};

// A replaced line is rebuilt from the caller's key: "K = old" set through "k" becomes "k=new",
// while the header [A] keeps its spelling though "a" was asked for. Lines not edited must keep
// their bytes: \xED\x40 decodes to a character that CP932 encodes back to a different code, so
// re-encoding it would alter the file. The katakana bytes \xC3\xBD\xC4\xB1 are also valid UTF-8,
// yet a file without a mark must be taken as CP932.
TEST(IniWriteTest, EditsInPlaceAndKeepsEveryOtherLine) {
  const std::vector<WriteCase> cases = {
      {"replace keeps position and neighbours", "; top\r\n[A]\r\nx=1\r\nK = old\r\ny=2\r\n", "a",
       "k", "new", "; top\r\n[A]\r\nx=1\r\nk=new\r\ny=2\r\n"},
      {"first of duplicate keys is replaced", "[A]\r\nK=1\r\nK=2\r\n", "A", "K", "3",
       "[A]\r\nK=3\r\nK=2\r\n"},
      {"append after the last non-blank line of the section", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n",
       "A", "K", "v", "[A]\r\nx=1\r\nK=v\r\n\r\n[B]\r\ny=2\r\n"},
      {"append to an empty section", "[A]\r\n[B]\r\n", "A", "K", "v", "[A]\r\nK=v\r\n[B]\r\n"},
      {"new section at the end", "[A]\r\nx=1\r\n", "B", "K", "v", "[A]\r\nx=1\r\n[B]\r\nK=v\r\n"},
      {"file without sections", "x=1\r\n", "B", "K", "v", "x=1\r\n[B]\r\nK=v\r\n"},
      {"LF-only file is written with CR LF", "[A]\nx=1\n", "A", "x", "2", "[A]\r\nx=2\r\n"},
      {"empty file", "", "A", "K", "v", "[A]\r\nK=v\r\n"},
      {"value with blanks is quoted", "[A]\r\n", "A", "K", " v ", "[A]\r\nK=\" v \"\r\n"},
      {"value in quotes is quoted again", "[A]\r\n", "A", "K", "\"q\"", "[A]\r\nK=\"\"q\"\"\r\n"},
      {"CP932 text", "[A]\r\n", "A", "名", "ｶﾞ", "[A]\r\n\x96\xBC=\xB6\xDE\r\n"},
      {"CP932 half-width katakana pairs only", "[A]\r\nn=\xC3\xBD\xC4\xB1\r\n", "A", "K", "ｶﾞ",
       "[A]\r\nn=\xC3\xBD\xC4\xB1\r\nK=\xB6\xDE\r\n"},
      {"duplicate NEC/IBM codes of other lines survive", "[A]\r\nn=\xED\x40\r\n", "A", "K", "v",
       "[A]\r\nn=\xED\x40\r\nK=v\r\n"},
  };
  for (const auto& c : cases) {
    // A new folder for each case, so no case sees a file left by another.
    TempDir dir;
    std::string path = dir.Put("s.ini", c.before);
    std::string error;
    ASSERT_TRUE(WriteIni(path, c.section, c.key, c.value, &error)) << c.name << ": " << error;
    EXPECT_EQ(TempDir::Get(path), c.after) << c.name;
    // Reading back shows that quoting is undone: " v " is stored with quotes around it to save its
    // blanks from trimming, and "q" gets a second pair because reading removes one.
    EXPECT_EQ(ReadIni(path, c.section, c.key), c.value) << c.name;
  }
}

TEST(IniWriteTest, BomFileStaysUtf8) {
  TempDir dir;
  std::string path = dir.Put("u.ini", "\xEF\xBB\xBF[A]\nname=é😀\n");
  // CP932 has no code for é, 😀 or ü, so this write can succeed only if the file stays UTF-8. Its
  // LF line ends still become CR LF.
  ASSERT_TRUE(WriteIni(path, "A", "K", "ü"));
  EXPECT_EQ(TempDir::Get(path), "\xEF\xBB\xBF[A]\r\nname=é😀\r\nK=ü\r\n");
}

// A settings file another editor saved keeps its form. One whose text did not decode is never
// written over, and the refusal names it (control bytes, a broken UTF-16 or UTF-8 character);
// but a CP932 file keeps the bytes of every line it does not change, so stray bytes there are
// written back as they were and only the changed key's line is rewritten.
TEST(IniWriteTest, OtherFormsStayAndFilesThatDidNotDecodeAreLeftAlone) {
  using std::string_literals::operator""s;
  // Input and expected bytes come from the same helper, so this checks that the form is kept, not
  // how the helper encodes it. 😀 takes a surrogate pair in UTF-16.
  for (TextForm form : {TextForm::kUtf8, TextForm::kUtf16Le, TextForm::kUtf16Be}) {
    TempDir dir;
    const std::string path = dir.Put("s.ini", JoinFileLines({"[入力]", "名=値"}, form).bytes);
    EXPECT_EQ(ReadIni(path, "入力", "名"), "値");
    ASSERT_TRUE(WriteIni(path, "入力", "K", "😀"));
    EXPECT_EQ(TempDir::Get(path), JoinFileLines({"[入力]", "名=値", "K=😀"}, form).bytes);
  }
  struct Case {
    std::string bytes;
    std::string saved;  // "" when the write is refused and the file stays as it was
  };
  // The s suffix keeps the zero bytes inside the literals; a conversion from a plain char pointer
  // would stop at the first one.
  const Case cases[] = {
      {"[A]\r\nK=v\r\n\0\x01\x02PK"s, ""},  // control bytes
      // CP932 with stray bytes in a comment and in another key's value.
      {"; \x80\xFE\r\n[A]\r\nbad=\xFF\x81\r\nK=v\r\n",
       "; \x80\xFE\r\n[A]\r\nbad=\xFF\x81\r\nK=\x92\x6C\r\n"},
      // UTF-16, K's value a lone surrogate; UTF-8, K's value cut short.
      {"\xFF\xFE[\0A\0]\0\r\0\n\0K\0=\0\x00\xD8\r\0\n\0"s, ""},
      {"\xEF\xBB\xBF[A]\r\nK=\xE5\x80\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    TempDir dir;
    const std::string path = dir.Put("s.ini", c.bytes);
    std::string error;
    if (!c.saved.empty()) {
      EXPECT_TRUE(WriteIni(path, "A", "K", "値", &error)) << error;
      EXPECT_EQ(TempDir::Get(path), c.saved);
      continue;
    }
    EXPECT_FALSE(WriteIni(path, "A", "K", "値", &error));
    // The whole message is compared: the path in quotes, a blank, then the shared reason.
    EXPECT_EQ(error, "\"" + path + "\" " + kUndecodedFileReason);
    EXPECT_EQ(TempDir::Get(path), c.bytes);
  }
}

TEST(IniWriteTest, CreatesTheFileAndWritesLongValuesWhole) {
  TempDir dir;
  std::string path = dir.File("new.ini");
  std::string long_value(10000, 'y');
  ASSERT_TRUE(WriteIni(path, "sysSv", "Folder", long_value));
  // Section and key are looked up in another case than they were written in.
  EXPECT_EQ(ReadIni(path, "SYSSV", "folder"), long_value);
}

TEST(IniWriteTest, RejectsWhatTheFileCannotHoldAndLeavesItUnchanged) {
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  };
  // A line break in a value would start a new line, and an equals sign in a key could not be told
  // from the one that ends it. é and 😀 fail only because this file has no mark and so is CP932,
  // which lacks them; the UTF-8 tests above accept such text.
  const std::vector<Case> cases = {
      {"A", "K=1", "v"}, {"A", "", "v"},   {"A", "K", "two\r\nlines"},
      {"", "K", "v"},    {"A]", "K", "v"}, {"A", "K", "é"},
      {"A", "😀", "v"},
  };
  const std::string before = "[A]\r\nK=keep\r\n";
  for (const auto& c : cases) {
    TempDir dir;
    std::string path = dir.Put("s.ini", before);
    std::string error;
    EXPECT_FALSE(WriteIni(path, c.section, c.key, c.value, &error)) << c.key << "=" << c.value;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(TempDir::Get(path), before);
  }
}

TEST(IniWriteTest, UnwritableTargetsFailAndKeepTheOldFile) {
  TempDir dir;
  std::string error;
  // A folder where the file should be.
  EXPECT_FALSE(WriteIni(dir.path(), "A", "K", "v", &error));
  // A path whose parent is a regular file.
  std::string file = dir.Put("plain", "x");
  EXPECT_FALSE(WriteIni(file + "/s.ini", "A", "K", "v", &error));
  EXPECT_EQ(TempDir::Get(file), "x");
  // A read-only file is never replaced, whoever runs the program.
  std::string ro = dir.Put("ro.ini", "[A]\r\nK=old\r\n");
  // Mode 0444 neither stops the superuser from writing nor prevents a rename over the file, so the
  // refusal cannot be left to the system call that writes.
  ASSERT_EQ(::chmod(ro.c_str(), 0444), 0);
  // Earlier calls left their text in error; cleared, it can only hold this call's message.
  error.clear();
  EXPECT_FALSE(WriteIni(ro, "A", "K", "new", &error));
  EXPECT_NE(error.find("読み取り専用"), std::string::npos) << error;
  EXPECT_EQ(ReadIni(ro, "A", "K"), "old");
}

TEST(IniWriteTest, RefusedWritesFailAndKeepTheOldFile) {
  TempDir dir;
  std::string path = dir.Put("s.ini", "[A]\r\nK=old\r\n");
  std::string error;
  {
    // A file-size limit refuses the write whoever runs the program.
    zelvart::testing::FileSizeLimit limit(4);
    // The new content, "[A]", "K=new" and their line ends, is 12 bytes, so the limit of 4 is hit
    // partway through the write.
    EXPECT_FALSE(WriteIni(path, "A", "K", "new", &error));
  }
  EXPECT_FALSE(error.empty());
  // The limit ended with the block above, so it no longer affects later writes of this process.
  EXPECT_EQ(ReadIni(path, "A", "K"), "old");
  if (!zelvart::testing::RunningAsRoot()) {
    // Without write permission on the folder no file can be created or renamed in it, though s.ini
    // keeps its own mode. The TempDir destructor gives the owner's permissions back before it
    // removes the folder.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    error.clear();
    EXPECT_FALSE(WriteIni(path, "A", "K", "new", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadIni(path, "A", "K"), "old");
  }
}

TEST(IniFileTest, ManyKeysInOneSave) {
  IniFile ini;
  for (int i = 0; i < 50; ++i) {
    // Odd and even numbers alternate between two sections, so from k2 on the keys of Even go in
    // ahead of the existing [Odd] header. As an example, k7=49 lands in Odd.
    ASSERT_TRUE(ini.Set(i % 2 ? "Odd" : "Even", "k" + std::to_string(i), std::to_string(i * i)));
  }
  IniFile back = IniFile::Parse(ini.Serialize());
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(back.Get(i % 2 ? "odd" : "EVEN", "K" + std::to_string(i)), std::to_string(i * i));
  }
  // k0 was set in Even, so finding it here would mean the sections had mixed.
  EXPECT_EQ(back.Get("Odd", "k0"), "");
}

}  // namespace
}  // namespace zelvart::platform
