// Tests of whole-file I/O, atomic replacement and the path helpers.
#include "platform/files.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "platform/temp_dir.h"

namespace zelvart::platform {
namespace {

using zelvart::testing::TempDir;

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ReadFileTest, ReadsBytesAndNamesThePathOnFailure) {
  TempDir dir;
  std::string bytes("a\0b\xFF\r\n", 6);
  std::string path = dir.Put("f.bin", bytes);
  EXPECT_EQ(ReadFile(path), bytes);
  EXPECT_EQ(ReadFile(dir.Put("empty", "")), "");
  std::string error;
  EXPECT_EQ(ReadFile(dir.File("missing"), &error), std::nullopt);
  EXPECT_NE(error.find(dir.File("missing")), std::string::npos);
  EXPECT_EQ(ReadFile(dir.path(), &error), std::nullopt);  // a folder
}

TEST(WriteFileKeepingOldBytesTest, CreatesAndReplacesWithoutLeavingTemporaries) {
  TempDir dir;
  std::string path = dir.File("out.txt");
  ASSERT_TRUE(WriteFileKeepingOldBytes(path, "first"));
  EXPECT_EQ(TempDir::Get(path), "first");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileKeepingOldBytes(path, "second"));
  EXPECT_EQ(TempDir::Get(path), "second");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the old file's permissions are kept
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"out.txt"});
}

// A write through symbolic links writes the file they lead to and keeps every link: a relative
// link is read from its own folder, and a file not made yet is made there. A loop of links is
// refused with a message naming the file, and nothing is made.
TEST(WriteFileKeepingOldBytesTest, WritesThroughSymbolicLinksAndRefusesALoop) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // name -> what it holds
    const char* written;
    const char* target;  // "" for a loop
  };
  const Case cases[] = {
      {"to a file", {{"link.txt", "target.txt"}}, "link.txt", "target.txt"},
      {"to a file not made yet", {{"new.dxf", "ext/target.dxf"}}, "new.dxf", "ext/target.dxf"},
      {"a chain", {{"one", "ext/two"}, {"ext/two", "../target.txt"}}, "one", "target.txt"},
      // ".." is taken from the folder the links reached, as the system takes it.
      {"'..' after a folder link",
       {{"b", "ext/deep"}, {"ext/deep/l.txt", "../c.txt"}},
       "b/l.txt",
       "ext/c.txt"},
      {"a loop", {{"a.ini", "b.ini"}, {"b.ini", "a.ini"}}, "a.ini", ""},
      {"to itself", {{"self.ini", "self.ini"}}, "self.ini", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::filesystem::create_directories(dir.File("ext/deep"));
    dir.Put("target.txt", "old");
    for (const auto& [name, to] : c.links) {
      ASSERT_EQ(::symlink(to.c_str(), dir.File(name).c_str()), 0);
    }
    const std::vector<std::string> before = Entries(dir.path());
    std::string error;
    const std::string written = dir.File(c.written);
    EXPECT_EQ(WriteFileKeepingOldBytes(written, "new", &error), *c.target != '\0') << error;
    for (const auto& link : c.links) {
      EXPECT_TRUE(std::filesystem::is_symlink(dir.File(link.first))) << link.first;
    }
    if (*c.target != '\0') {
      EXPECT_EQ(TempDir::Get(dir.File(c.target)), "new");
      EXPECT_EQ(ResolvedPath(written), ResolvedPath(dir.File(c.target)));
    } else {
      EXPECT_EQ(error, "\"" + written + "\" に書き込めません: ﾘﾝｸが循環しています");
      EXPECT_EQ(Entries(dir.path()), before);
    }
  }
}

TEST(WriteFileKeepingOldBytesTest, FailuresAreReportedAndKeepTheOldFile) {
  TempDir dir;
  std::string plain = dir.Put("plain", "keep");
  std::string error;
  EXPECT_FALSE(
      WriteFileKeepingOldBytes(plain + "/child", "x", &error));  // parent is a regular file
  EXPECT_NE(error.find(plain + "/child"), std::string::npos) << error;
  EXPECT_FALSE(WriteFileKeepingOldBytes(dir.path(), "x", &error));  // a folder
  EXPECT_FALSE(WriteFileKeepingOldBytes("", "x", &error));
  std::string ro = dir.Put("ro", "keep");
  ASSERT_EQ(::chmod(ro.c_str(), 0444), 0);
  EXPECT_FALSE(WriteFileKeepingOldBytes(ro, "x", &error));
  EXPECT_EQ(TempDir::Get(ro), "keep");
  EXPECT_EQ(TempDir::Get(plain), "keep");
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"plain", "ro"}));
}

// A file with more than one name (hard links) is written in place, so every name holds the new
// bytes, directly and through a batch; a write that fails puts the old bytes back under every
// name and leaves nothing behind. The stamp handed back is the file's as written.
TEST(WriteFileKeepingOldBytesTest, EveryNameOfAFileWithManyNamesHoldsWhatWasWritten) {
  struct Case {
    const char* bytes;
    bool batch;
    bool limited;  // a file-size limit the new bytes exceed
  } cases[] = {{"written", false, false}, {"staged", true, false}, {"too long", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    TempDir dir;
    const std::string own = dir.Put("own.dxf", "keep");
    const std::string other = dir.File("other.dxf");
    ASSERT_EQ(::link(own.c_str(), other.c_str()), 0);
    const std::string bytes = c.limited ? std::string(4096, 'x') : std::string(c.bytes);
    FileStamp stamp;
    bool written = false;
    if (c.batch) {
      WriteBatch batch;
      {
        WriteBatch::Scope staged(batch);
        written = WriteFileKeepingOldBytes(other, bytes);
      }
      EXPECT_EQ(TempDir::Get(own), "keep");
      EXPECT_TRUE(batch.Commit().empty());
    } else {
      std::optional<zelvart::testing::FileSizeLimit> limit;
      if (c.limited) limit.emplace(16);
      written = WriteFileKeepingOldBytes(other, bytes, nullptr, &stamp);
    }
    EXPECT_EQ(written, !c.limited);
    const std::string held = c.limited ? "keep" : bytes;
    EXPECT_EQ(TempDir::Get(own), held);
    EXPECT_EQ(TempDir::Get(other), held);
    EXPECT_TRUE(SameFile(own, other)) << "the names parted";
    if (!c.batch && !c.limited) {
      EXPECT_EQ(StampOf(own), stamp);
    }
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"other.dxf", "own.dxf"}));
  }
}

// The stamp of a write is the file's as it was put in place: a file another program puts there
// right after the rename has another stamp, though it has the same size at the same moment.
TEST(WriteFileKeepingOldBytesTest, TheStampIsThatOfTheFileWritten) {
  TempDir dir;
  const std::string path = dir.File("a.zrw");
  bool replaced = false;
  SetAfterRenameForTesting([&](const std::string& target) {
    if (replaced) return;
    replaced = true;
    EXPECT_EQ(target, path);
    EXPECT_TRUE(WriteFileKeepingOldBytes(path, "them"));
  });
  FileStamp ours;
  const bool written = WriteFileKeepingOldBytes(path, "ours", nullptr, &ours);
  SetAfterRenameForTesting(nullptr);
  ASSERT_TRUE(written);
  ASSERT_TRUE(replaced);
  EXPECT_EQ(TempDir::Get(path), "them");
  EXPECT_EQ(ours.size, 4);
  EXPECT_NE(StampOf(path), ours);
}

// Ends a child process (another copy of the program) in its write of `path` after `bytes` bytes,
// or, when kAfterPut, right after the write put its new bytes in place (renamed over the file, or
// written into it and flushed), or, when kWhileAsked, while the write asks whether the file may be
// touched, as a kill would; its hidden names carry `machine` (nullopt: this machine's name).
// Whether it was ended so.
constexpr std::int64_t kAfterPut = -1, kWhileAsked = -2;
bool KilledInWrite(std::int64_t bytes, const std::string& path, const std::string& new_bytes,
                   const std::optional<std::string>& machine = std::nullopt) {
  zelvart::testing::ChildProcess child([&] {
    SetMachineNameForTesting(machine);
    std::optional<PutCheck> asked;
    if (bytes == kAfterPut) {
      SetAfterRenameForTesting([](const std::string&) { ::kill(::getpid(), SIGKILL); });
    } else if (bytes == kWhileAsked) {
      asked.emplace(*TargetOfWrite(path), [](const std::optional<FileStamp>&) {
        ::kill(::getpid(), SIGKILL);
        return true;
      });
    } else {
      KillWritesAfterBytesForTesting(bytes);
    }
    WriteFileKeepingOldBytes(path, new_bytes);
  });
  return child.Wait() == "killed";
}

std::vector<std::string> Hidden(const std::vector<std::string>& entries) {
  std::vector<std::string> hidden;
  for (const std::string& name : entries) {
    if (name.front() == '.') hidden.push_back(name);
  }
  return hidden;
}

// A write killed at any moment leaves the file holding its old bytes whole or its new bytes
// whole, or, for a file with many names written in place, the first part of the new bytes with
// the old bytes whole in a copy beside it that a user sees, which StoppedSaveOf finds (its name
// made from the file's, also one holding the random part's pattern, and from an earlier
// version's hidden names), with the new bytes under a visible name beside it; what a killed
// write hides stays until then or until a later write of the file completes, and then only what
// a user was told of stays. A write killed before it touched the file (while asked about it) or
// once the new bytes were flushed into it is no stopped one, and nothing of it stays. A write of
// another machine is never taken for a stopped one, and nothing of it is removed.
TEST(WriteFileKeepingOldBytesTest, AWriteStoppedHalfWayKeepsTheOldBytesWholeOrInANamedCopy) {
  const std::string old_bytes(1000, 'o'), new_bytes(1500, 'n');
  constexpr std::int64_t kNever = 1 << 20;
  struct Case {
    const char* what;
    std::int64_t bytes;  // written before the kill
    bool hard_link;
    bool half;  // the file holds neither whole
    const char* name = "plan.dxf";
    std::optional<std::string> machine = std::nullopt;  // of the write killed: this one's
  } cases[] = {
      {"new bytes in the temporary file", 700, true, false},
      {"old bytes in the copy", 1500 + 500, true, false},
      {"while asked whether the file may be touched", kWhileAsked, true, false},
      {"the file itself begun", 1500 + 1000 + 1, true, true},
      {"the file itself half written", 1500 + 1000 + 700, true, true},
      {"the file itself but its last byte", 1500 + 1000 + 1499, true, true},
      {"the file itself whole and flushed", kAfterPut, true, false},
      {"never", kNever, true, false},
      {"a name holding the pattern", 1500 + 1000 + 700, true, true, "plan-XXXXXX.dxf"},
      {"hidden names of an earlier version", 1500 + 1000 + 700, true, true, "plan.dxf", ""},
      {"another machine's write", 1500 + 1000 + 700, true, true, "plan.dxf", "far-host-07"},
      {"a file of one name, in the temporary file", 700, false, false},
      {"a file of one name, renamed", kAfterPut, false, false},
      {"a file of one name, never", kNever, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string own = dir.Put(c.name, old_bytes);
    const std::string stem = std::string(c.name).substr(0, std::strlen(c.name) - 4);
    const std::string other = dir.File("other.dxf");
    if (c.hard_link) {
      ASSERT_EQ(::link(own.c_str(), other.c_str()), 0);
    }
    const bool killed = KilledInWrite(c.bytes, own, new_bytes, c.machine);
    EXPECT_EQ(killed, c.bytes != kNever);
    const std::string now = TempDir::Get(own);
    if (!killed) {
      EXPECT_EQ(now, new_bytes);
      EXPECT_TRUE(Hidden(Entries(dir.path())).empty());
    }
    EXPECT_EQ(now != old_bytes && now != new_bytes, c.half) << now.size();
    if (c.half) {
      EXPECT_EQ(now, new_bytes.substr(0, now.size())) << "not the new bytes from their start";
    }
    // Kept for the user while the file holds the half write: its copy and new bytes; of another
    // machine's write, all it made.
    const bool elsewhere = c.machine && !c.machine->empty();
    const bool stopped_here = c.half && !elsewhere;
    const StoppedSave stopped = StoppedSaveOf(own);
    std::vector<std::string> listed = Entries(dir.path());
    EXPECT_EQ(Hidden(listed).size(), c.half ? 1u : 0u) << ::testing::PrintToString(listed);
    EXPECT_EQ(listed.size(), (c.hard_link ? 2 : 1) + (stopped_here ? 3
                                                      : elsewhere  ? 2
                                                                   : 0))
        << ::testing::PrintToString(listed);
    if (stopped_here) {
      ASSERT_EQ(stopped.old_bytes.size(), 1u);
      ASSERT_EQ(stopped.new_bytes.size(), 1u);
      EXPECT_EQ(TempDir::Get(stopped.old_bytes[0]), old_bytes);
      EXPECT_EQ(TempDir::Get(stopped.new_bytes[0]), new_bytes);
      for (const std::string& left : {stopped.old_bytes[0], stopped.new_bytes[0]}) {
        EXPECT_EQ(FolderOf(left), ResolvedPath(dir.path())) << left;
        EXPECT_EQ(Extension(left), "dxf");
      }
      const std::string copy = FileName(stopped.old_bytes[0]);
      EXPECT_EQ(copy.rfind(stem + ".old-", 0), 0u) << copy;
      EXPECT_EQ(FileName(stopped.new_bytes[0]), stem + ".new-" + copy.substr(stem.size() + 5));
      // Asked again, the same: the new bytes are named once.
      EXPECT_EQ(StoppedSaveOf(own).new_bytes, stopped.new_bytes);
    } else {
      EXPECT_TRUE(stopped.old_bytes.empty());
      EXPECT_TRUE(stopped.new_bytes.empty());
    }
    EXPECT_TRUE(!c.hard_link || SameFile(own, other)) << "the names parted";
    // A later write that completes.
    ASSERT_TRUE(WriteFileKeepingOldBytes(own, "later"));
    RemoveLeftoversOf(own);
    listed = Entries(dir.path());
    EXPECT_EQ(Hidden(listed).size(), elsewhere ? 1u : 0u) << ::testing::PrintToString(listed);
    EXPECT_EQ(listed.size(), (c.hard_link ? 2 : 1) + (stopped_here || elsewhere ? 2 : 0))
        << ::testing::PrintToString(listed);
    EXPECT_TRUE(StoppedSaveOf(own).old_bytes.empty());
  }
}

// What a stopped write left is told by the file's bytes: a part of the write's new bytes from
// their start (blocks not written yet read as zeros) is a half write, said with the copy and the
// new bytes, which stay; so are the new bytes over the old ones for a write named as earlier
// versions named them (they wrote over the old bytes and cut the file after), but not for one of
// this version (it empties the file first: that is a later write's). The old bytes, the new ones
// whole or a later write's leave nothing of the write but what the user was told of before. A
// write of another machine is neither said nor removed.
TEST(StoppedSaveOfTest, TellsAHalfWriteByTheFilesBytes) {
  zelvart::testing::ChildProcess ended([] {});
  ASSERT_EQ(ended.Wait(), "ended 0");
  const std::string gone = std::to_string(ended.id());  // a process id no process has now
  const std::string old_bytes(40, 'o'), new_bytes(60, 'n');
  const std::string part = new_bytes.substr(0, 25);
  struct Case {
    const char* what;
    const char* machine;  // in the hidden name, "" as earlier versions named it
    std::string file;     // the drawing's bytes
    bool told_before;     // the new bytes named already
    bool said;
    std::vector<const char*> left;  // beside the drawing ("T" the hidden temporary file)
  } cases[] = {
      {"a part of the new bytes", "test-host-1", part, false, true, {"T", "new", "old"}},
      {"a part with blocks not written yet",
       "test-host-1",
       part + std::string(35, '\0'),
       false,
       true,
       {"T", "new", "old"}},
      {"the new bytes over the old ones",
       "test-host-1",
       part + old_bytes.substr(25),
       false,
       false,
       {}},
      {"an earlier version's new bytes over the old ones",
       "",
       part + old_bytes.substr(25),
       false,
       true,
       {"T", "new", "old"}},
      {"an earlier version's, a later write", "", "later", false, false, {}},
      {"the old bytes", "test-host-1", old_bytes, false, false, {}},
      {"the new bytes", "test-host-1", new_bytes, false, false, {}},
      {"a later write", "test-host-1", "later", false, false, {}},
      {"a later write once the user was told", "test-host-1", "later", true, false, {"new", "old"}},
      {"another machine's", "far-host-07", part, false, false, {"T", "old"}},
  };
  SetMachineNameForTesting("test-host-1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string own = dir.Put("plan.dxf", c.file);
    const std::string machine = *c.machine ? std::string(c.machine) + "-" : "";
    const std::string tmp = dir.Put(".plan.dxf.tmp-" + machine + gone + "-a1B2c3", new_bytes);
    const std::string copy = dir.Put("plan.old-a1B2c3.dxf", old_bytes);
    const std::string named = dir.File("plan.new-a1B2c3.dxf");
    if (c.told_before) {
      ASSERT_EQ(::link(tmp.c_str(), named.c_str()), 0);
    }
    const StoppedSave stopped = StoppedSaveOf(own);
    EXPECT_EQ(stopped.old_bytes,
              c.said ? std::vector<std::string>{copy} : std::vector<std::string>{});
    EXPECT_EQ(stopped.new_bytes,
              c.said ? std::vector<std::string>{named} : std::vector<std::string>{});
    std::vector<std::string> left = {"plan.dxf"};
    for (const std::string name : c.left) {
      left.push_back(name == "T" ? FileName(tmp) : "plan." + name + "-a1B2c3.dxf");
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(Entries(dir.path()), left);
    EXPECT_EQ(TempDir::Get(own), c.file);
  }
  SetMachineNameForTesting(std::nullopt);
}

// A PutCheck asks about the writes of the file it was made for only, under any name of it (made
// through a symbolic link, asked about a write by the file's name and by another hard link of
// it), once the new bytes are on disk and the old ones copied, right before the file is touched,
// with the file as it is then; a change while it asks is asked about again. No writes nothing
// and leaves nothing behind.
TEST(PutCheckTest, AsksAboutItsOwnFileRightBeforeItIsTouched) {
  for (const bool hard_link : {false, true}) {
    SCOPED_TRACE(hard_link ? "in place" : "renamed");
    TempDir dir;
    const std::string own = dir.Put("plan.dxf", "old");
    // The declined write goes through the other hard link where there is one.
    const std::string written = hard_link ? dir.File("second.dxf") : own;
    if (hard_link) {
      ASSERT_EQ(::link(own.c_str(), written.c_str()), 0);
    }
    ASSERT_EQ(::symlink("plan.dxf", dir.File("alias.dxf").c_str()), 0);
    const std::string other = dir.Put("other.csv", "x");
    const std::vector<std::string> entries = Entries(dir.path());
    const bool answers[] = {true, false, true};
    std::vector<std::int64_t> sizes;  // of the file, as each question found it
    PutCheck check(*TargetOfWrite(dir.File("alias.dxf")), [&](const std::optional<FileStamp>& now) {
      sizes.push_back(now ? now->size : -1);
      if (sizes.size() == 1) {
        std::ofstream(own, std::ios::binary | std::ios::trunc) << "theirs again";
      }
      return answers[sizes.size() - 1];
    });
    EXPECT_TRUE(WriteFileKeepingOldBytes(other, "y"));
    EXPECT_TRUE(sizes.empty()) << "asked about another file";
    // Another program writes the file once the new bytes (and in place the old ones) are written.
    AfterBytesForTesting(hard_link ? 6 : 3, [&] {
      std::ofstream(own, std::ios::binary | std::ios::trunc) << "theirs!";
    });
    std::string error;
    EXPECT_FALSE(WriteFileKeepingOldBytes(written, "new", &error));
    EXPECT_EQ(sizes, (std::vector<std::int64_t>{7, 12}));
    EXPECT_TRUE(check.declined());
    EXPECT_EQ(error, "\"" + written + "\" を書き込みませんでした");
    EXPECT_EQ(TempDir::Get(own), "theirs again");
    EXPECT_EQ(Entries(dir.path()), entries);
    EXPECT_TRUE(WriteFileKeepingOldBytes(own, "new"));
    EXPECT_EQ(sizes, (std::vector<std::int64_t>{7, 12, 12}));
    EXPECT_EQ(TempDir::Get(own), "new");
  }
}

// An error's reason after its path in a message: the path and the particle it took go.
TEST(ErrorReasonTest, ThePathAndItsParticleGo) {
  struct Case {
    const char* error;
    const char* reason;
  };
  const Case cases[] = {
      {"\"/d/a.gst\" に書き込めません: ﾌｫﾙﾀﾞです", "書き込めません: ﾌｫﾙﾀﾞです"},
      {"\"/d/a.gst\" を読み込めません", "読み込めません"},
      // A message that does not begin with the path keeps it: it is part of the reason.
      {"ﾌｫﾙﾀﾞ \"/d/a.gst\" を作成できません", "ﾌｫﾙﾀﾞ \"/d/a.gst\" を作成できません"},
      {"\"/d/other\" に書き込めません", "\"/d/other\" に書き込めません"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorReason(c.error, "/d/a.gst"), c.reason);
}

// The reasons a user reads are the program's own Japanese texts, naming the path.
TEST(FileErrorsTest, ReasonsAreGivenInJapanese) {
  TempDir dir;
  const std::string plain = dir.Put("plain", "keep");
  const std::string ro = dir.Put("ro", "keep");
  ASSERT_EQ(::chmod(ro.c_str(), 0444), 0);
  struct Case {
    std::string what;
    std::string path;
    bool write;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"write to a folder", dir.path(), true, "に書き込めません: ﾌｫﾙﾀﾞです"},
      {"write below a file", plain + "/child", true, "ﾌｫﾙﾀﾞの場所にﾌｧｲﾙがあります"},
      {"write to a read-only file", ro, true, "読み取り専用のﾌｧｲﾙです"},
      {"write into a missing folder", dir.File("gone/f"), true, "ﾌｧｲﾙまたはﾌｫﾙﾀﾞが存在しません"},
      {"read a folder", dir.path(), false, "を読み込めません: ﾌｫﾙﾀﾞです"},
      {"read a missing file", dir.File("none"), false,
       "を開けません: ﾌｧｲﾙまたはﾌｫﾙﾀﾞが存在しません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    const bool ok = c.write ? WriteFileKeepingOldBytes(c.path, "x", &error)
                            : ReadFile(c.path, &error).has_value();
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_NE(error.find("\"" + c.path + "\""), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(WriteFileKeepingOldBytes("", "x", &error));
  EXPECT_EQ(error, "ﾌｧｲﾙ名がありません");
}

// Writes that the system refuses, also to the superuser: the reason is given, the old file stays
// and no temporary file is left behind.
TEST(WriteFileKeepingOldBytesTest, RefusedWritesKeepTheOldFileAndLeaveNothingBehind) {
  TempDir dir;
  std::string path = dir.Put("f", "keep");
  std::string error;
  {
    zelvart::testing::FileSizeLimit limit(16);
    EXPECT_FALSE(WriteFileKeepingOldBytes(path, std::string(4096, 'x'), &error));
  }
  EXPECT_NE(error.find("ﾌｧｲﾙの大きさの上限を超えました"), std::string::npos) << error;
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_EQ(TempDir::Get(path), "keep");
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"f"}));
  if (!zelvart::testing::RunningAsRoot()) {
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    EXPECT_FALSE(WriteFileKeepingOldBytes(path, "x", &error));
    EXPECT_NE(error.find("ｱｸｾｽ権がありません"), std::string::npos) << error;
    EXPECT_EQ(TempDir::Get(path), "keep");
  }
}

// A file-size limit does not end the program mid-write: SIGXFSZ is ignored and the write fails
// like any other (a child process shows it, the signal would end it).
TEST(WriteFileKeepingOldBytesTest, AFileSizeLimitDoesNotEndTheProgram) {
  TempDir dir;
  std::string path = dir.Put("f", "keep");
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 16;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    bool written = WriteFileKeepingOldBytes(path, std::string(4096, 'x'));
    ::_exit(written ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(TempDir::Get(path), "keep");
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"f"}));
}

// A batch leaves every target as it was until the commit, then puts the last bytes written to
// each in place with the old file's permissions; a refused write fails at once, a deleted one
// never appears, and no temporary file stays.
TEST(WriteBatchTest, TargetsChangeOnlyAtTheCommit) {
  TempDir dir;
  const std::string old = dir.Put("old.dxf", "keep");
  ASSERT_EQ(::chmod(old.c_str(), 0640), 0);
  const std::string ro = dir.Put("ro.dxf", "keep");
  ASSERT_EQ(::chmod(ro.c_str(), 0444), 0);
  const std::string fresh = dir.File("new.dxf"), scratch = dir.File("tmp.zrw");
  WriteBatch batch;
  WriteBatch::Scope staged(batch);
  ASSERT_TRUE(WriteFileKeepingOldBytes(old, "first"));
  ASSERT_TRUE(WriteFileKeepingOldBytes(fresh, "plate"));
  ASSERT_TRUE(WriteFileKeepingOldBytes(old, "second"));
  std::string error;
  EXPECT_FALSE(WriteFileKeepingOldBytes(ro, "x", &error));
  EXPECT_NE(error.find("読み取り専用のﾌｧｲﾙです"), std::string::npos) << error;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(WriteFileKeepingOldBytes(scratch, "scratch"));
    EXPECT_TRUE(DeleteFile(scratch));
  }
  EXPECT_EQ(TempDir::Get(old), "keep");
  EXPECT_FALSE(FileExists(fresh));

  EXPECT_TRUE(batch.Commit().empty());
  EXPECT_EQ(TempDir::Get(old), "second");
  EXPECT_EQ(TempDir::Get(fresh), "plate");
  EXPECT_EQ(TempDir::Get(ro), "keep");
  struct stat st {};
  ASSERT_EQ(::stat(old.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"new.dxf", "old.dxf", "ro.dxf"}));
}

// Only writes inside a scope are staged. A file whose folder is missing fails at once; one that
// cannot be written out (over a size limit) or cannot replace its target is named at the commit
// with the reason, and its target keeps what is there; the others are put in place. A batch
// closed without a commit leaves nothing, and writes after it are direct again.
TEST(WriteBatchTest, FailuresAtTheCommitAndBatchesLeftUncommitted) {
  TempDir dir;
  const std::string a = dir.File("a.dxf"), b = dir.File("b.dxf");
  {
    WriteBatch batch;
    {
      WriteBatch::Scope staged(batch);
      ASSERT_TRUE(WriteFileKeepingOldBytes(a, "a"));
      ASSERT_TRUE(WriteFileKeepingOldBytes(b, "b"));
    }
    ASSERT_TRUE(WriteFileKeepingOldBytes(dir.File("direct.dxf"), "x"));  // outside the scope
    ASSERT_TRUE(DeleteFile(dir.File("direct.dxf")));
    ASSERT_TRUE(std::filesystem::create_directories(b + "/inside"));  // a folder takes its place
    const std::string big = dir.Put("big.dxf", "keep");
    {
      WriteBatch::Scope staged(batch);
      std::string error;
      EXPECT_FALSE(WriteFileKeepingOldBytes(dir.File("gone/c.dxf"), "x", &error));
      EXPECT_NE(error.find("ﾌｧｲﾙまたはﾌｫﾙﾀﾞが存在しません"), std::string::npos) << error;
      zelvart::testing::FileSizeLimit limit(16);
      ASSERT_TRUE(WriteFileKeepingOldBytes(big, std::string(4096, 'x')));
      ASSERT_TRUE(WriteFileKeepingOldBytes(dir.File("small.dxf"), "small"));
    }
    const std::vector<WriteBatch::Failure> failures = batch.Commit();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].path, big);
    EXPECT_NE(failures[0].error.find("ﾌｧｲﾙの大きさの上限を超えました"), std::string::npos)
        << failures[0].error;
    EXPECT_EQ(failures[1].path, b);
    EXPECT_NE(failures[1].error.find("\"" + b + "\" に書き込めません"), std::string::npos)
        << failures[1].error;
  }
  EXPECT_EQ(TempDir::Get(a), "a");
  EXPECT_EQ(TempDir::Get(dir.File("big.dxf")), "keep");
  EXPECT_EQ(TempDir::Get(dir.File("small.dxf")), "small");
  EXPECT_TRUE(FolderExists(b + "/inside"));
  ASSERT_TRUE(DeleteFile(dir.File("big.dxf")) && DeleteFile(dir.File("small.dxf")));
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"a.dxf", "b.dxf"}));
  {
    WriteBatch batch;
    WriteBatch::Scope staged(batch);
    ASSERT_TRUE(WriteFileKeepingOldBytes(a, "lost"));
    ASSERT_TRUE(WriteFileKeepingOldBytes(dir.File("c.dxf"), "lost"));
  }
  EXPECT_EQ(TempDir::Get(a), "a");
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"a.dxf", "b.dxf"}));
  ASSERT_TRUE(WriteFileKeepingOldBytes(a, "direct"));
  EXPECT_EQ(TempDir::Get(a), "direct");
}

TEST(FileOpsTest, ExistsCopyDeleteAndModificationTime) {
  TempDir dir;
  std::string a = dir.Put("a", "data");
  EXPECT_TRUE(FileExists(a));
  EXPECT_FALSE(FileExists(dir.path()));
  EXPECT_TRUE(FolderExists(dir.path()));
  EXPECT_FALSE(FolderExists(a));
  EXPECT_FALSE(FileExists(dir.File("none")));

  ASSERT_TRUE(CopyFile(a, dir.File("b")));
  EXPECT_EQ(TempDir::Get(dir.File("b")), "data");
  std::string error;
  EXPECT_FALSE(CopyFile(dir.File("none"), dir.File("c"), &error));
  EXPECT_FALSE(FileExists(dir.File("c")));

  EXPECT_TRUE(DeleteFile(dir.File("b")));
  EXPECT_FALSE(FileExists(dir.File("b")));
  EXPECT_TRUE(DeleteFile(dir.File("b")));  // already gone
  EXPECT_FALSE(DeleteFile(dir.path(), &error));

  ASSERT_EQ(::truncate(a.c_str(), 4), 0);
  std::optional<std::int64_t> t = ModificationTime(a);
  ASSERT_TRUE(t.has_value());
  EXPECT_GT(*t, 1600000000);
  EXPECT_EQ(ModificationTime(dir.File("none")), std::nullopt);

  std::string nested = JoinPath(dir.path(), "x", "y", "z");
  EXPECT_TRUE(CreateFolders(nested));
  EXPECT_TRUE(FolderExists(nested));
  EXPECT_TRUE(CreateFolders(nested));
  EXPECT_FALSE(CreateFolders(JoinPath(a, "sub"), &error));
}

// A new file is never one that was there: each call makes another, empty one with the name's
// prefix and suffix; a folder that is a file fails with a reason. SameFile sees one file through
// a link and a second name.
TEST(FileOpsTest, NewFilesAreNeverExistingOnesAndSameFileSeesThroughNames) {
  TempDir dir;
  const std::string a = CreateNewFile(dir.path(), "tmp-", ".zrw").value_or("");
  const std::string b = CreateNewFile(dir.path(), "tmp-", ".zrw").value_or("");
  ASSERT_FALSE(a.empty() || b.empty());
  EXPECT_NE(a, b);
  for (const std::string& made : {a, b}) {
    EXPECT_EQ(FolderOf(made), dir.path());
    EXPECT_EQ(FileName(made).rfind("tmp-", 0), 0u) << made;
    EXPECT_EQ(Extension(made), "zrw");
    EXPECT_EQ(TempDir::Get(made), "");
  }
  std::string error;
  const std::string plain = dir.Put("plain", "x");
  EXPECT_EQ(CreateNewFile(plain, "tmp-", ".zrw", &error), std::nullopt);
  EXPECT_NE(error.find("ﾌｫﾙﾀﾞの場所にﾌｧｲﾙがあります"), std::string::npos) << error;

  ASSERT_EQ(::symlink(plain.c_str(), dir.File("link").c_str()), 0);
  ASSERT_EQ(::link(plain.c_str(), dir.File("second").c_str()), 0);
  EXPECT_TRUE(SameFile(plain, dir.File("link")));
  EXPECT_TRUE(SameFile(plain, dir.File("second")));
  EXPECT_FALSE(SameFile(plain, a));
  EXPECT_FALSE(SameFile(plain, dir.File("none")));
  EXPECT_FALSE(SameFile(dir.File("none"), dir.File("none")));
}

TEST(PathTest, WithExtensionAddsOnlyAMissingExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"d/report", "d/report.pdf"},         {"d/report.", "d/report.pdf"},
      {"d/report.PDF", "d/report.PDF"},     {"d/plan.zrw", "d/plan.zrw.pdf"},
      {"d.pdf/report", "d.pdf/report.pdf"},
  };
  for (const auto& [path, with] : cases) EXPECT_EQ(WithExtension(path, "pdf"), with) << path;
}

TEST(PathTest, JoinAndSplitPaths) {
  struct Join {
    const char* a;
    const char* b;
    const char* joined;
  };
  for (const auto& c : std::vector<Join>{{"a", "b", "a/b"},
                                         {"a/", "b", "a/b"},
                                         {"a", "/b", "a/b"},
                                         {"a//", "//b", "a/b"},
                                         {"/", "b", "/b"},
                                         {"", "b", "b"},
                                         {"a", "", "a"},
                                         {"/opt/app", "frm/f1.zrw", "/opt/app/frm/f1.zrw"}}) {
    EXPECT_EQ(JoinPath(c.a, c.b), c.joined) << c.a << " + " << c.b;
  }
  EXPECT_EQ(JoinPath("a", "b", "c.txt"), "a/b/c.txt");

  EXPECT_EQ(FileName("dir/a.b.zrw"), "a.b.zrw");
  EXPECT_EQ(FileName("a.zrw"), "a.zrw");
  EXPECT_EQ(FileName("dir/"), "");
  EXPECT_EQ(FolderOf("dir/sub/a.zrw"), "dir/sub");
  EXPECT_EQ(FolderOf("a.zrw"), "");
  EXPECT_EQ(FolderOf("/a.zrw"), "/");
  EXPECT_EQ(Extension("a.B.zrw"), "zrw");
  EXPECT_EQ(Extension("dir.x/a"), "");
  EXPECT_EQ(Extension(".hidden"), "");
  EXPECT_EQ(Extension("a."), "");
  EXPECT_EQ(ReplaceExtension("dir/a.dxf", "ADW"), "dir/a.ADW");
  EXPECT_EQ(ReplaceExtension("dir.x/a", "ADW"), "dir.x/a.ADW");
  EXPECT_EQ(ReplaceExtension("a.b.c", ""), "a.b");
}

// A name is made absolute as text only by joining it to the working folder: ".." stays, for only
// the system knows where it leads. Read as the system reads it, ".." goes after the folder before
// it (the working folder has no link in it).
TEST(Paths, AbsolutePathTakesARelativePathFromTheWorkingFolder) {
  const std::filesystem::path cwd = std::filesystem::current_path();
  const std::string here = cwd.string(), parent = cwd.parent_path().string();
  const struct {
    const char* path;
    std::string absolute, read;
  } cases[] = {{"plan.zrw", here + "/plan.zrw", here + "/plan.zrw"},
               {"./図面 3F/./plan.zrw", here + "/図面 3F/plan.zrw", here + "/図面 3F/plan.zrw"},
               {"../plan.zrw", here + "/../plan.zrw", (parent == "/" ? "" : parent) + "/plan.zrw"},
               {"/data/./plan.zrw", "/data/plan.zrw", "/data/plan.zrw"},
               // No such folder: the system goes no further, nor does the reading.
               {"/data/x/../plan.zrw", "/data/x/../plan.zrw", "/data/x/../plan.zrw"},
               {" plan.zrw", here + "/ plan.zrw", here + "/ plan.zrw"},
               {"", "", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(AbsolutePath(c.path), c.absolute) << c.path;
    EXPECT_EQ(ResolvedPath(c.path), c.read) << c.path;
  }
}

// A name is read part by part as the system reads it: ".." after a link to a folder goes up
// from the folder the link leads to, along a chain of links too; a link to a file keeps its name
// unless followed; a name that goes through a missing folder or a file stays as given past it.
TEST(Paths, ResolvedPathReadsANameAsTheSystemDoes) {
  TempDir dir;
  std::filesystem::create_directories(dir.File("real/sub"));
  dir.Put("real/F.dxf", "x");
  dir.Put("plain.dxf", "x");
  for (const auto& [name, to] :
       std::vector<std::pair<std::string, std::string>>{{"lnk", "real/sub"},
                                                        {"c1", "c2"},
                                                        {"c2", "lnk"},
                                                        {"flink.dxf", "real/F.dxf"},
                                                        {"dang.dxf", "real/none.dxf"},
                                                        {"dfold", "nowhere/sub"}}) {
    ASSERT_EQ(::symlink(to.c_str(), dir.File(name).c_str()), 0) << name;
  }
  const std::string d = ResolvedPath(dir.path());
  const struct {
    const char* name;
    std::string as_named, followed;  // last part kept; last part followed
  } cases[] = {
      {"lnk/../D.dxf", d + "/real/D.dxf", d + "/real/D.dxf"},
      {"lnk/../../D.dxf", d + "/D.dxf", d + "/D.dxf"},
      {"c1/../W.dxf", d + "/real/W.dxf", d + "/real/W.dxf"},
      {"c1/x/../../W.dxf", d + "/real/sub/x/../../W.dxf", d + "/real/sub/x/../../W.dxf"},
      {"flink.dxf", d + "/flink.dxf", d + "/real/F.dxf"},
      {"lnk/../../flink.dxf", d + "/flink.dxf", d + "/real/F.dxf"},
      {"dang.dxf", d + "/dang.dxf", d + "/real/none.dxf"},
      {"dfold/../W.dxf", d + "/nowhere/sub/../W.dxf", d + "/nowhere/sub/../W.dxf"},
      {"plain.dxf/../W.dxf", d + "/plain.dxf/../W.dxf", d + "/plain.dxf/../W.dxf"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResolvedPath(dir.File(c.name), /*follow_link=*/false), c.as_named) << c.name;
    EXPECT_EQ(ResolvedPath(dir.File(c.name)), c.followed) << c.name;
  }
}

// Restores an environment variable when the test ends.
class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v, had_ = true;
  }
  ~EnvGuard() {
    if (had_) {
      ::setenv(name_, old_.c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(PathTest, HomeDesktopAndTempFolders) {
  EnvGuard home("HOME"), config("XDG_CONFIG_HOME"), tmp("TMPDIR");
  TempDir dir;
  ::setenv("HOME", "/home/someone", 1);
  ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  EXPECT_EQ(HomeFolder(), "/home/someone");
  EXPECT_EQ(DesktopFolder(), "/home/someone/Desktop");
  dir.Put("user-dirs.dirs", "# comment\nXDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n");
  EXPECT_EQ(DesktopFolder(), "/home/someone/デスクトップ");
  ::unsetenv("HOME");
  EXPECT_FALSE(HomeFolder().empty());
  ::setenv("TMPDIR", "/var/tmp/x", 1);
  EXPECT_EQ(TempFolder(), "/var/tmp/x");
  ::unsetenv("TMPDIR");
  EXPECT_EQ(TempFolder(), "/tmp");
}

}  // namespace
}  // namespace zelvart::platform
