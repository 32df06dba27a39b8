// Whole-file reading and writing that keeps the old bytes, and path helpers. Paths are UTF-8
// strings with "/" separators; code above this layer joins paths only through JoinPath.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zelvart::platform {

// Reads the whole file. nullopt when it cannot be opened or read; `error` gets a message that
// names the path.
std::optional<std::string> ReadFile(const std::string& path, std::string* error = nullptr);

// The reason in an error message of this file that begins with `path` ("\"dir/a\" に書き込めません:
// ﾌｫﾙﾀﾞです" -> "書き込めません: ﾌｫﾙﾀﾞです"): the quoted path and the particle after it are left
// out, so the reason reads whole after the path in a message. A message that does not name the
// path first comes back unchanged.
std::string ErrorReason(std::string_view error, std::string_view path);

// A file's identity (its device and file number: the same file under any of its names), size
// and modification time as finely as the file system keeps it (nanoseconds since the epoch): a
// file whose stamp is unchanged is taken to hold the bytes it held.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::int64_t size = 0;
  std::int64_t modified_ns = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
// The file a write of a name reaches, read once at the top of a write so that every check of it
// and the write itself take the one reading: the name as the system reads it (from the working
// folder when relative, each symbolic link on the way followed, a relative one from the folder it
// stands in, ".." taken after the links before it), whether the file exists yet or not.
struct WriteTarget {
  std::string path;  // absolute, with no link in it: the file written (past a missing folder,
                     // or a file where a folder must be, the rest as given, ".." kept)
  bool exists = false;
  std::uint64_t device = 0, inode = 0;     // when it exists
  std::uint32_t mode = 0;                  // type and permissions, when it exists
  std::uint64_t names = 0;                 // its hard links, when it exists
  std::int64_t size = 0, modified_ns = 0;  // when it exists
  FileStamp Stamp() const;                 // when it exists
};
// The target of a write of `path`: one look at each part of the name, a few more for each link
// on it. Nullopt with `error` naming `path` when the links form a loop (or run longer than the
// system follows) or a part of the name cannot be looked at.
std::optional<WriteTarget> TargetOfWrite(const std::string& path, std::string* error = nullptr);

// The one question every write of a file asks about its target before it writes anything: the
// reason it must not be written, "" when it may. The layer that knows which files are not to be
// written (the engine: the files of the drawings it holds open) answers it; unset, every write
// may go on.
using WriteGuard = std::function<std::string(const WriteTarget& target)>;
void SetWriteGuard(WriteGuard guard);

// Writes the bytes to `path`, so that at every moment the file holds its old bytes whole, its
// new bytes whole, or its old bytes stand in a copy beside it that a user finds:
// - A file with one name (or none yet) gets the bytes in a hidden temporary file beside it,
//   flushed to disk and renamed over it: atomic. Through a symbolic link the file it leads to is
//   written (made when it does not exist yet) and the link stays.
// - A file with more than one name (hard links) is written in place, so every name keeps
//   holding it. The new bytes go to the hidden temporary file first and are flushed; then its old
//   bytes go to a copy beside it ("plan.dxf" -> "plan.old-a1B2c3.dxf", the random part that of
//   the temporary file), flushed with the folder, and only then is the file itself emptied,
//   written from its start and flushed, and the copy removed, then the temporary file. A write
//   that fails there puts the old bytes back and removes the copy; should even that fail, the
//   copy and the temporary file stay and the message names the copy. A write stopped there (the
//   program killed, the power gone) leaves the copy and the temporary file, which StoppedSaveOf
//   finds.
// The guard's refusal (SetWriteGuard) and any failure before the file is touched write nothing
// and leave the old file as it was; false is returned with a message naming `path` in `error`.
// `written` gets the stamp of the file as written, taken before it was put in place (left alone
// in a WriteBatch). SIGXFSZ is ignored from the first call on, so a file-size limit makes the
// write fail like a full disk instead of ending the program. The hidden files of a write carry
// the name of the machine and the id of the process that writes them, so those of a write still
// running, here or on another machine sharing the folder, are told from those a stopped one
// left (StoppedSaveOf).
bool WriteFileKeepingOldBytes(const std::string& path, std::string_view bytes,
                              std::string* error = nullptr, FileStamp* written = nullptr);

// What writes of a file in place (the file a write of `path` reaches) that were stopped half way
// left while the file holds a half write of one of them, and what such writes left that is no
// longer needed removed. Only writes of this machine whose processes are gone are looked at (a
// write of another machine is never taken for a stopped one, nor are its files removed). A copy
// is a write's only while its hidden temporary file is there; one with that file but no copy
// never came to the file or finished: its hidden files go. Of one with both, the file's bytes
// tell what became of it (the file is emptied and the new bytes written from their start):
// - a part of the write's new bytes from their start (zeros where blocks were not written yet),
//   not its old bytes: the write was stopped half way. Its copy is returned, and the temporary
//   file's bytes under a visible name beside it ("plan.new-a1B2c3.dxf", given now as a second
//   name of it when it has none yet); all stays.
// - its old bytes (it never touched the file), its new bytes whole (it finished), or anything
//   else (a later write replaced it, of any program on any machine): its hidden files go, and its
//   copy too unless its new bytes were named before (the user was told of both: they stay).
// Absolute paths, sorted. A file of a user's named like a copy is none of these.
struct StoppedSave {
  std::vector<std::string> old_bytes;  // empty: no write of the file was stopped half way
  std::vector<std::string> new_bytes;
};
StoppedSave StoppedSaveOf(const std::string& path);
// StoppedSaveOf where nobody is told: after a write of the file completed, what the stopped
// writes of it left goes (the visible copies the user was told of stay), never a file of a write
// still running or of another machine.
void RemoveLeftoversOf(const std::string& path);

// While it lives on a thread, every write there of the file it was made for (the target of a
// write, TargetOfWrite), under any name of it, asks `may_put` once its new bytes are on disk, right
// before the file is touched (renamed over, or written in place once its old bytes are copied),
// with the stamp of the file as it is then (nullopt: there is none); after a yes the file is looked
// at again, and asked about again when it changed meanwhile. False writes nothing: the write fails
// and declined() tells so. Writes of other files, and those in a WriteBatch, are not asked about.
class PutCheck {
 public:
  PutCheck(const WriteTarget& file,
           std::function<bool(const std::optional<FileStamp>& now)> may_put);
  ~PutCheck();
  PutCheck(const PutCheck&) = delete;
  PutCheck& operator=(const PutCheck&) = delete;
  bool declined() const { return declined_; }
  // Whether a write of `target` (a name with no link in it) writes the file it was made for:
  // that name, or another name of the file as it was when the check was made (a hard link).
  bool IsFor(const std::string& target) const;
  // The check open on this thread; null when none.
  static PutCheck* Current();
  bool Ask(const std::optional<FileStamp>& now);

 private:
  std::string file_;
  std::optional<FileStamp> identity_;  // of the file, when it exists
  std::function<bool(const std::optional<FileStamp>&)> may_put_;
  PutCheck* outer_;
  bool declined_ = false;
};

// Test seams. `call` runs once the writes have written `bytes` bytes to files (temporary files,
// copies of old bytes and the files themselves counted together from this call on), before they
// write any more; empty turns it off.
void AfterBytesForTesting(std::int64_t bytes, std::function<void()> call);
// As AfterBytesForTesting with the process killing itself (SIGKILL, as a user or the system
// would end it); negative turns it off.
void KillWritesAfterBytesForTesting(std::int64_t bytes);
// Called right after a write has put its new bytes in place (renamed its temporary file over its
// target, or written them into the file and flushed it), before the write does anything else;
// empty turns it off.
void SetAfterRenameForTesting(std::function<void(const std::string& target)> call);
// The machine's name the hidden names of this process's writes carry, and that tells which
// hidden files are this machine's; nullopt gives back the host name. "" names them as earlier
// versions did, without it.
void SetMachineNameForTesting(std::optional<std::string> name);

// Writes of many files made durable together: while a WriteBatch::Scope is open on a thread,
// WriteFileKeepingOldBytes there stages each file (once the write guard let it) and leaves the
// target as it is. A write the target refuses, or whose folder is missing or closed to us, fails
// at once as without a batch. The last file staged is held in memory until the next one, so one
// deleted again at once (a scratch file) never reaches the disk; the others go to their
// temporary names unflushed. Commit flushes the file systems once, then renames each staged file
// over its target (a file with more than one name is written in place from it, as above) and
// flushes each folder once, so an old file is only ever replaced by a new one already on disk.
// A target written again before the commit gets the new bytes; DeleteFile of a staged target
// drops it. Until the commit, reading a target gives its old file. A batch destroyed without a
// commit drops what it staged.
class WriteBatch {
 public:
  struct Failure {
    std::string path;
    std::string error;  // the message WriteFileKeepingOldBytes would give
  };
  // Stages the atomic writes of this thread into `batch` while it lives.
  class Scope {
   public:
    explicit Scope(WriteBatch& batch);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    WriteBatch* outer_;
  };

  WriteBatch() = default;
  ~WriteBatch();
  WriteBatch(const WriteBatch&) = delete;
  WriteBatch& operator=(const WriteBatch&) = delete;

  // Puts every staged file in place; returns those that could not be (also those whose
  // temporary file could not be written), each path once.
  std::vector<Failure> Commit();

  // Used by WriteFileKeepingOldBytes and DeleteFile.
  bool Stage(const std::string& path, const std::string& target, std::string_view bytes,
             unsigned mode, std::string* error);
  void Drop(const std::string& path);

 private:
  struct Staged {
    std::string path, target;
    std::string temp;  // "" while held in memory, and once dropped
    unsigned mode;
  };
  void WriteHeld();  // the held file to its temporary name (a failure is kept for the commit)

  std::vector<Staged> staged_;
  std::unordered_map<std::string, std::size_t> index_;  // target -> its live entry in staged_
  std::optional<std::size_t> held_;                     // the entry whose bytes are held
  std::string held_bytes_;
  std::vector<Failure> failures_;
};

bool FileExists(const std::string& path);    // a regular file (or a link to one)
bool FolderExists(const std::string& path);  // a directory
bool CreateFolders(const std::string& path, std::string* error = nullptr);
// Copies a file (atomically at the destination); overwrites an existing destination.
bool CopyFile(const std::string& from, const std::string& to, std::string* error = nullptr);
// Deletes a file; true when it is gone afterwards (also when it never existed).
bool DeleteFile(const std::string& path, std::string* error = nullptr);
// Makes a new, empty file in `folder` named `prefix`, six characters chosen for it, `suffix`
// ("tmp-a1B2c3.zrw"): a name no file had, so no file of anyone else is ever written or removed
// through it. Its path, or nullopt with `error` set.
std::optional<std::string> CreateNewFile(const std::string& folder, std::string_view prefix,
                                         std::string_view suffix, std::string* error = nullptr);
// Whether both paths name one existing file (also through a link, or a name the file system
// takes without regard to case).
bool SameFile(const std::string& a, const std::string& b);
// `path` read as TargetOfWrite reads it, so names of one place compare equal; its last part is
// followed too when `follow_link` and it is a symbolic link: the file a write of `path` reaches,
// as the link stands now. A name that cannot be read so (a link loop) is AbsolutePath(path).
// Every name the program is given (command line, script, dialog, a typed folder) is read so once,
// where it comes in, its last part not followed: a link to a file keeps its name, a file not made
// yet is its folder's reading and its own name, and every check and write of it takes that name.
std::string ResolvedPath(const std::string& path, bool follow_link = true);
// Modification time in seconds since the epoch; nullopt when the file does not exist.
std::optional<std::int64_t> ModificationTime(const std::string& path);
// Nullopt when the file does not exist.
std::optional<FileStamp> StampOf(const std::string& path);

// Joins with exactly one "/" between the parts; an empty part is skipped; an absolute second
// part still joins (it is not an override).
std::string JoinPath(std::string_view a, std::string_view b);
template <typename... Rest>
std::string JoinPath(std::string_view a, std::string_view b, Rest... rest) {
  return JoinPath(JoinPath(a, b), rest...);
}
std::string FileName(std::string_view path);   // "dir/a.b.zrw" -> "a.b.zrw"
std::string FolderOf(std::string_view path);   // "dir/a.zrw" -> "dir", "a.zrw" -> ""
std::string Extension(std::string_view path);  // "a.B.zrw" -> "zrw", "a" -> ""
std::string ReplaceExtension(std::string_view path, std::string_view ext);  // ext without "."
// The path with "." and `ext` added unless it ends with them (any case): "a" and "a." -> "a.pdf",
// "a.PDF" stays, "a.zrw" -> "a.zrw.pdf".
std::string WithExtension(std::string_view path, std::string_view ext);
// The path as an absolute one, as text: a relative path is joined to the working folder, "."
// parts and repeated "/" are left out (the system reads them alike); ".." is kept, for only the
// system can tell where it leads (after a link it is not the folder the text before it names):
// a name is read as ResolvedPath reads it. "" stays "", and so does a path when the working
// folder cannot be found.
std::string AbsolutePath(std::string_view path);

std::string HomeFolder();     // $HOME, else the password entry, else "/"
std::string DesktopFolder();  // XDG desktop folder, else HomeFolder()/Desktop
std::string TempFolder();     // $TMPDIR, else /tmp

}  // namespace zelvart::platform
