// Whole-file I/O over POSIX calls, atomic replacement through a temporary file, path helpers.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "platform/text.h"

namespace zelvart::platform {
namespace {

void SetError(std::string* error, const std::string& message) {
  if (error) *error = message;
}

// The reason for a failed call, in the words the program's messages use.
std::string ErrnoText(int err) {
  switch (err) {
    case ENOSPC:
      return "ﾃﾞｨｽｸの空き容量が足りません";
#ifdef EDQUOT
    case EDQUOT:
      return "ﾃﾞｨｽｸの使用量の上限を超えました";
#endif
    case EFBIG:
      return "ﾌｧｲﾙの大きさの上限を超えました";
    case EACCES:
    case EPERM:
      return "ｱｸｾｽ権がありません";
    case EROFS:
      return "読み取り専用の場所です";
    case ENOENT:
      return "ﾌｧｲﾙまたはﾌｫﾙﾀﾞが存在しません";
    case EISDIR:
      return "ﾌｫﾙﾀﾞです";
    case ENOTDIR:
      return "ﾌｫﾙﾀﾞの場所にﾌｧｲﾙがあります";
    case ENAMETOOLONG:
      return "名前が長すぎます";
    case ELOOP:
      return "ﾘﾝｸが循環しています";
    case EMFILE:
    case ENFILE:
      return "開いているﾌｧｲﾙが多すぎます";
    case EIO:
      return "入出力ｴﾗｰが発生しました";
    default:
      return "ｼｽﾃﾑｴﾗｰ " + std::to_string(err);
  }
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// A process over its file-size limit gets SIGXFSZ, which ends it mid-write and leaves the
// temporary file behind. Ignored, the write fails with EFBIG and is reported like any other.
// Set before every write (one system call), so nothing that resets it can bring the old end back.
void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

// The test seam of AfterBytesForTesting: bytes left before `after_bytes` is called.
std::int64_t bytes_before_call = -1;
std::function<void()> after_bytes;
std::function<void(const std::string&)> after_rename;
WriteGuard write_guard;

bool WriteAllOf(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteAll(int fd, std::string_view bytes) {
  if (bytes_before_call >= 0) {
    if (static_cast<std::int64_t>(bytes.size()) >= bytes_before_call) {
      const auto first = static_cast<std::size_t>(bytes_before_call);
      bytes_before_call = -1;
      if (!WriteAllOf(fd, bytes.substr(0, first))) return false;
      if (after_bytes) std::exchange(after_bytes, nullptr)();
      return WriteAllOf(fd, bytes.substr(first));
    }
    bytes_before_call -= static_cast<std::int64_t>(bytes.size());
  }
  return WriteAllOf(fd, bytes);
}

}  // namespace

std::optional<std::string> ReadFile(const std::string& path, std::string* error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetError(error, Quoted(path) + " を開けません: " + ErrnoText(errno));
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    SetError(error, Quoted(path) + " を読み込めません: ﾌｫﾙﾀﾞです");
    return std::nullopt;
  }
  std::string data;
  if (st.st_size > 0) data.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  while (true) {
    ssize_t n = ::read(fd, buf, sizeof(buf));
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      SetError(error, Quoted(path) + " を読み込めません: " + ErrnoText(err));
      return std::nullopt;
    }
    if (n == 0) break;
    data.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return data;
}

namespace {

thread_local WriteBatch* open_batch = nullptr;

FileStamp StampOfStat(const struct stat& st) {
  return FileStamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                   static_cast<std::int64_t>(st.st_size),
                   static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// The stamp of an open file; 0 or the error number.
int StampOfOpen(int fd, FileStamp& stamp) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return errno;
  stamp = StampOfStat(st);
  return 0;
}

std::string FolderOrDot(const std::string& target) {
  std::string folder = FolderOf(target);
  return folder.empty() ? std::string(".") : folder;
}

// The files a write makes beside its target "dir/plan.dxf", all named by one function each for
// the writer and the finder alike, with one random part R of six letters and digits at a fixed
// place:
// - hidden, while the write runs: ".plan.dxf.tmp-<machine>-<pid>-R" holds the new bytes,
//   ".plan.dxf.old-<machine>-<pid>-R" the old bytes while their copy is made (the machine's name
//   and the process's id tell a running write's files from those of a write that was stopped, and
//   a write of another machine sharing the folder from one of this machine's);
// - visible, left for the user: "plan.old-R.dxf" the old bytes of a write in place, and
//   "plan.new-R.dxf" the new bytes of such a write that was stopped (given by StoppedSaveOf).
// The random part of a write's visible names is that of its hidden ".tmp-" file, so a visible
// copy is taken for this program's only while the hidden file of its write is there. Hidden names
// without the machine's part (".plan.dxf.tmp-<pid>-R") are those of earlier versions, which ran
// on this machine and wrote in place by writing the new bytes over the old ones and cutting the
// file to their length afterwards.
constexpr char kNewBytes[] = "tmp";
constexpr char kOldBytes[] = "old";
constexpr char kRandomChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kRandomSize = 6;
constexpr std::size_t kMachineSize = 32;  // at most, so a long host name leaves room for the rest

std::optional<std::string> machine_for_testing;

// This machine's name as the hidden names carry it: the host name, each character but a letter,
// a digit, ".", "_" and "-" made "_" (so it is a file name on any system); a longer one is cut
// and ends with "~" and a hash of the whole, so two machines whose names begin alike stay apart.
std::string MachineName() {
  if (machine_for_testing) return *machine_for_testing;
  static const std::string name = [] {
    char host[256] = {};
    std::string safe = ::gethostname(host, sizeof(host) - 1) == 0 ? host : "";
    std::uint32_t hash = 2166136261u;  // FNV-1a of the name as the system gives it
    for (char& c : safe) {
      hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
      const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
      if (!kept) c = '_';
    }
    if (safe.empty()) safe = "_";
    if (safe.size() > kMachineSize) {
      static constexpr char kHex[] = "0123456789abcdef";
      safe.resize(kMachineSize - 9);
      safe += '~';
      for (int shift = 28; shift >= 0; shift -= 4) safe += kHex[(hash >> shift) & 0xF];
    }
    return safe;
  }();
  return name;
}

std::string HiddenName(const std::string& target, std::string_view kind, long pid,
                       std::string_view random) {
  const std::string machine = MachineName();
  return JoinPath(FolderOf(target), "." + FileName(target) + "." + std::string(kind) + "-" +
                                        (machine.empty() ? "" : machine + "-") +
                                        std::to_string(pid) + "-" + std::string(random));
}

std::string VisibleName(const std::string& target, std::string_view kind, std::string_view random) {
  const std::string name = FileName(target);
  const std::string ext = Extension(name);
  const std::string stem = ext.empty() ? name : name.substr(0, name.size() - ext.size() - 1);
  return JoinPath(FolderOf(target), stem + "." + std::string(kind) + "-" + std::string(random) +
                                        (ext.empty() ? "" : "." + ext));
}

// A hidden file of a write of `target` (HiddenName, or an earlier version's name), read back
// from its name `entry`.
struct HiddenFile {
  std::string kind;
  std::string machine;  // "" in an earlier version's name
  long pid = 0;
  std::string random;
  // Whether the write ran on this machine: its process is this machine's to look for.
  bool Here() const { return machine.empty() || machine == MachineName(); }
};
std::optional<HiddenFile> ParseHiddenName(const std::string& target, std::string_view entry) {
  const std::string head = "." + FileName(target) + ".";
  if (entry.substr(0, head.size()) != head) return std::nullopt;
  entry.remove_prefix(head.size());
  HiddenFile file;
  for (const char* kind : {kNewBytes, kOldBytes}) {
    if (entry.substr(0, std::strlen(kind) + 1) == std::string(kind) + "-") file.kind = kind;
  }
  if (file.kind.empty()) return std::nullopt;
  entry.remove_prefix(file.kind.size() + 1);
  // "<machine>-<pid>-R" or "<pid>-R", read from the end: the machine's name may hold "-".
  if (entry.size() < kRandomSize + 2 || entry[entry.size() - kRandomSize - 1] != '-') {
    return std::nullopt;
  }
  const std::string_view random = entry.substr(entry.size() - kRandomSize);
  if (random.find_first_not_of(kRandomChars) != std::string_view::npos) return std::nullopt;
  file.random = std::string(random);
  entry.remove_suffix(kRandomSize + 1);
  const std::size_t dash = entry.rfind('-');
  const std::string_view pid = dash == std::string_view::npos ? entry : entry.substr(dash + 1);
  if (pid.empty() || pid.size() > 9) return std::nullopt;
  for (const char c : pid) {
    if (c < '0' || c > '9') return std::nullopt;
    file.pid = file.pid * 10 + (c - '0');
  }
  if (dash != std::string_view::npos) {
    if (dash == 0) return std::nullopt;
    file.machine = std::string(entry.substr(0, dash));
  }
  return file;
}

// Whether the process that made a hidden file of this machine may still be writing it: this
// one, or another that the system still runs.
bool WriterRuns(long pid) {
  return pid == static_cast<long>(::getpid()) || ::kill(static_cast<pid_t>(pid), 0) == 0 ||
         errno == EPERM;
}

// Writes the bytes to the open file with `mode`, flushed to disk when `flush`; 0 or the error.
int FillFile(int fd, std::string_view bytes, mode_t mode, bool flush, FileStamp* stamp) {
  int err = 0;
  if (!WriteAll(fd, bytes) || ::fchmod(fd, mode) != 0 || (flush && ::fsync(fd) != 0)) err = errno;
  if (err == 0 && stamp != nullptr) err = StampOfOpen(fd, *stamp);
  if (::close(fd) != 0 && err == 0) err = errno;
  return err;
}

// The bytes in a new temporary file beside `target` with `mode`, flushed to disk when `flush`.
// On failure nothing is left behind and `error` names `path`.
bool WriteTemporary(const std::string& path, const std::string& target, std::string_view bytes,
                    mode_t mode, bool flush, std::string& tmp, std::string* error,
                    FileStamp* stamp = nullptr) {
  std::string tmpl = HiddenName(target, kNewBytes, static_cast<long>(::getpid()), "XXXXXX");
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) {
    SetError(error, Quoted(path) + " に書き込めません: " + ErrnoText(errno));
    return false;
  }
  tmp = name.data();
  const int err = FillFile(fd, bytes, mode, flush, stamp);
  if (err == 0) return true;
  ::unlink(tmp.c_str());
  SetError(error, Quoted(path) + " に書き込めません: " + ErrnoText(err));
  return false;
}

// The message of a write of `path` that failed with `err`.
std::string WriteError(const std::string& path, int err) {
  return Quoted(path) + " に書き込めません: " + ErrnoText(err);
}

thread_local PutCheck* open_check = nullptr;

// Asks the open PutCheck, if it is there for `target`, whether the file may be touched now, with
// the file's stamp as it is now; once a question was answered yes, the file is looked at again
// and asked about again when it changed meanwhile. False (nothing written, `tmp` removed, `error`
// naming `path`) when it declines.
bool MayPut(const std::string& path, const std::string& target, const std::string& tmp,
            std::string* error) {
  if (open_check == nullptr || !open_check->IsFor(target)) return true;
  std::optional<FileStamp> now = StampOf(target);
  while (open_check->Ask(now)) {
    std::optional<FileStamp> again = StampOf(target);
    if (again == now) return true;
    now = again;
  }
  ::unlink(tmp.c_str());
  SetError(error, Quoted(path) + " を書き込みませんでした");
  return false;
}

// Renames the temporary file over `target`; on failure it is removed and `error` names `path`.
bool ReplaceWithTemporary(const std::string& path, const std::string& target,
                          const std::string& tmp, std::string* error) {
  if (::rename(tmp.c_str(), target.c_str()) == 0) {
    if (after_rename) after_rename(target);
    return true;
  }
  const int err = errno;
  ::unlink(tmp.c_str());
  SetError(error, WriteError(path, err));
  return false;
}

// Makes the renames in a folder durable; a failure here does not undo them.
void FlushFolder(const std::string& folder) {
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

// The rest of the open file from where it stands; false with errno set.
bool ReadAll(int fd, std::string& out) {
  char buf[65536];
  while (true) {
    const ssize_t n = ::read(fd, buf, sizeof(buf));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    out.append(buf, static_cast<std::size_t>(n));
  }
}

// `old` in a new file beside `target` named VisibleName(target, kOldBytes, random), flushed
// together with the folder. It is written and flushed under its hidden name first and only then
// given its visible name (a link, which never replaces a file), so a copy a user finds always
// holds the old bytes whole. Its path, or "" with errno set.
std::string CopyOldBytes(const std::string& target, std::string_view old, mode_t mode,
                         const std::string& random) {
  const std::string hidden = HiddenName(target, kOldBytes, static_cast<long>(::getpid()), random);
  const int fd = ::open(hidden.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return "";
  int err = FillFile(fd, old, mode, /*flush=*/true, nullptr);
  const std::string copy = VisibleName(target, kOldBytes, random);
  if (err == 0 && ::link(hidden.c_str(), copy.c_str()) != 0) err = errno;
  ::unlink(hidden.c_str());
  if (err != 0) {
    errno = err;
    return "";
  }
  FlushFolder(FolderOrDot(target));
  return copy;
}

// Writes the bytes into the existing file `target` itself, so every name of it (a hard link)
// holds them. `tmp` already holds them, flushed; it is removed in any case. The old bytes go to
// a copy beside the file (flushed with the folder) before the file is touched, and only then is
// the open PutCheck asked (when `ask`); the copy goes once the new bytes are flushed, or once the
// old bytes are back after a failure, and `tmp` only after it. On failure `error` names `path`,
// and also the copy when the old bytes could not go back (it is kept then).
bool WriteInPlace(const std::string& path, const std::string& target, std::string_view bytes,
                  const std::string& tmp, bool ask, std::string* error, FileStamp* stamp) {
  const int fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    SetError(error, WriteError(path, err));
    return false;
  }
  struct stat st {};
  std::string old;
  std::string copy;
  int err = ::fstat(fd, &st) != 0 ? errno : 0;
  if (err == 0 && !ReadAll(fd, old)) err = errno;
  if (err == 0) {
    copy = CopyOldBytes(target, old, st.st_mode & 07777, tmp.substr(tmp.size() - kRandomSize));
    if (copy.empty()) err = errno != 0 ? errno : EIO;
  }
  if (err != 0) {
    ::close(fd);
    ::unlink(tmp.c_str());
    SetError(error, WriteError(path, err));
    return false;
  }
  if (ask && !MayPut(path, target, tmp, error)) {
    ::close(fd);
    ::unlink(copy.c_str());
    FlushFolder(FolderOrDot(target));
    return false;
  }
  // From here to the flush the file may hold neither; the copy holds the old bytes meanwhile.
  // The file is emptied first and the new bytes written from its start, so a write stopped here
  // leaves a part of the new bytes from their start (StoppedSaveOf tells it by that).
  if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0 || !WriteAll(fd, bytes) ||
      ::fsync(fd) != 0) {
    err = errno;
  }
  if (err == 0 && stamp != nullptr) err = StampOfOpen(fd, *stamp);
  bool restored = false;
  if (err != 0) {
    restored = ::lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, old) &&
               ::ftruncate(fd, static_cast<off_t>(old.size())) == 0 && ::fsync(fd) == 0;
  }
  ::close(fd);
  if (err == 0 && after_rename) after_rename(target);
  if (err == 0 || restored) {
    ::unlink(copy.c_str());
    ::unlink(tmp.c_str());  // else kept: the new bytes whole, which StoppedSaveOf names
  }
  FlushFolder(FolderOrDot(target));
  if (err == 0) return true;
  std::string message = WriteError(path, err);
  if (!restored) message += "\n元の内容は " + Quoted(copy) + " に残してあります";
  SetError(error, message);
  return false;
}

constexpr int kMaxLinks = 40;  // as many as the system follows in one name

// The text of the symbolic link at `link` (whose lstat is `st`); false with errno set.
bool ReadLink(const std::string& link, const struct stat& st, std::string& out) {
  std::vector<char> buf(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
  while (true) {
    const ssize_t n = ::readlink(link.c_str(), buf.data(), buf.size());
    if (n < 0) return false;
    if (static_cast<std::size_t>(n) < buf.size()) {
      out.assign(buf.data(), static_cast<std::size_t>(n));
      return true;
    }
    buf.resize(buf.size() * 2);  // the link grew since it was looked at
  }
}

// The parts of a path between its "/"s, empty ones and "." left out.
void PushParts(std::string_view path, std::vector<std::string>& reversed) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (at <= path.size()) {
    std::size_t end = path.find('/', at);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(at, end - at);
    if (!part.empty() && part != ".") parts.emplace_back(part);
    at = end + 1;
  }
  reversed.insert(reversed.end(), parts.rbegin(), parts.rend());
}

// The name read as the system reads it: from the working folder when relative, part by part,
// each symbolic link on the way replaced by what it holds (read from the folder it stands in),
// ".." taken from the folder reached so far (after the links before it); the last part is
// followed too when `follow_last`. `target.path` is absolute and holds no link but, without
// `follow_last`, its last part. Nullopt with `error` naming `path` when a link loops (or links
// run longer than the system follows) or a part cannot be looked at.
std::optional<WriteTarget> Resolve(const std::string& path, bool follow_last, std::string* error) {
  std::vector<std::string> left;  // the parts still to read, the next one last
  PushParts(path, left);
  std::string reached = "/";
  if (path.empty() || path.front() != '/') {
    std::error_code ec;
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (ec) {
      SetError(error, WriteError(path, ec.value()));
      return std::nullopt;
    }
    PushParts(cwd.string(), left);  // read first
  }
  WriteTarget target;
  struct stat st {};
  bool looked = false;  // `st` is the stat of `reached`
  int links = 0;
  while (!left.empty()) {
    const std::string part = std::move(left.back());
    left.pop_back();
    looked = false;
    if (part == "..") {
      reached = FolderOf(reached);
      continue;
    }
    const std::string next = JoinPath(reached, part);
    const bool missing = ::lstat(next.c_str(), &st) != 0;
    if (missing && errno != ENOENT) {
      SetError(error, WriteError(path, errno));
      return std::nullopt;
    }
    if (missing || (!left.empty() && !S_ISLNK(st.st_mode) && !S_ISDIR(st.st_mode))) {
      // Made by the write, or no folder to go on through (missing, or a file where a folder must
      // be): the rest is joined as text with its ".." kept, for the system goes no further
      // either, and whatever is done with the name fails as it fails there.
      reached = next;
      while (!left.empty()) {
        reached = JoinPath(reached, left.back());
        left.pop_back();
      }
      target.path = reached;
      return target;
    }
    if (S_ISLNK(st.st_mode) && (follow_last || !left.empty())) {
      std::string held;
      if (links == kMaxLinks || !ReadLink(next, st, held)) {
        SetError(error, WriteError(path, links == kMaxLinks ? ELOOP : errno));
        return std::nullopt;
      }
      ++links;
      if (!held.empty() && held.front() == '/') reached = "/";
      PushParts(held, left);
      continue;
    }
    reached = next;
    looked = true;
  }
  target.path = reached;
  if (!looked && ::lstat(reached.c_str(), &st) != 0) {
    SetError(error, WriteError(path, errno));
    return std::nullopt;
  }
  target.exists = true;
  target.device = static_cast<std::uint64_t>(st.st_dev);
  target.inode = static_cast<std::uint64_t>(st.st_ino);
  target.mode = static_cast<std::uint32_t>(st.st_mode);
  target.names = static_cast<std::uint64_t>(st.st_nlink);
  target.size = static_cast<std::int64_t>(st.st_size);
  target.modified_ns = StampOfStat(st).modified_ns;
  return target;
}

// What a file holds of a write of it in place that was stopped, told by its bytes from the
// write's new bytes (its hidden temporary file) and old bytes (its copy).
enum class Holds {
  kOldBytes,  // as before the write: it never touched the file (or put the old bytes back)
  kNewBytes,  // the write finished
  kHalfWrite,
  kOther,    // a later write, of anyone, replaced what the write left
  kUnknown,  // a file could not be read: nothing is told
};

// Up to `size` bytes of the open file from where it stands, fewer at its end; -1 on failure.
ssize_t ReadChunk(int fd, char* buf, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, buf + got, size - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

// A write in place empties the file and writes the new bytes from their start, so the file holds
// a half write of it while it holds the new bytes' first part: no longer than they are, each byte
// the new bytes' at its place or a zero (a block the system had not written yet when the power
// went), and neither the old bytes nor the new ones whole. An earlier version's write
// (`earlier_version`) wrote the new bytes over the old ones and cut the file afterwards: a byte
// of the old bytes at its place is a byte of such a half write as well. Anything else is a later
// write's. The three files are read side by side, a block at a time, until the answer is known.
Holds WhatTheFileHolds(const std::string& file, const std::string& new_bytes,
                       const std::string& old_bytes, bool earlier_version) {
  struct Opened {
    int fd;
    ~Opened() {
      if (fd >= 0) ::close(fd);
    }
  };
  const Opened f{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
  const Opened n{::open(new_bytes.c_str(), O_RDONLY | O_CLOEXEC)};
  const Opened o{::open(old_bytes.c_str(), O_RDONLY | O_CLOEXEC)};
  struct stat fs {
  }, ns{}, os{};
  if (f.fd < 0 || n.fd < 0 || o.fd < 0 || ::fstat(f.fd, &fs) != 0 || ::fstat(n.fd, &ns) != 0 ||
      ::fstat(o.fd, &os) != 0) {
    return Holds::kUnknown;
  }
  bool same_new = fs.st_size == ns.st_size, same_old = fs.st_size == os.st_size;
  bool half = fs.st_size <= (earlier_version ? std::max(ns.st_size, os.st_size) : ns.st_size);
  constexpr std::size_t kBlock = 1 << 16;
  std::vector<char> fb(kBlock), nb(kBlock), ob(kBlock);
  while (same_new || same_old || half) {
    const ssize_t got = ReadChunk(f.fd, fb.data(), kBlock);
    const ssize_t got_new = ReadChunk(n.fd, nb.data(), kBlock);
    const ssize_t got_old = ReadChunk(o.fd, ob.data(), kBlock);
    if (got < 0 || got_new < 0 || got_old < 0) return Holds::kUnknown;
    if (got == 0) break;
    const auto len = static_cast<std::size_t>(got);
    const bool as_new = got_new >= got && std::memcmp(fb.data(), nb.data(), len) == 0;
    same_new = same_new && as_new;
    same_old = same_old && got_old >= got && std::memcmp(fb.data(), ob.data(), len) == 0;
    for (std::size_t i = 0; half && !as_new && i < len; ++i) {
      const char c = fb[i];
      half = c == 0 || (static_cast<ssize_t>(i) < got_new && c == nb[i]) ||
             (earlier_version && static_cast<ssize_t>(i) < got_old && c == ob[i]);
    }
  }
  if (same_new) return Holds::kNewBytes;
  if (same_old) return Holds::kOldBytes;
  return half ? Holds::kHalfWrite : Holds::kOther;
}

// What writes of `target` in place that this machine ran and that were stopped (their processes
// gone) left: the file holding a half write of one, its copy of the old bytes and its new bytes,
// given a visible name now where they have none yet (a second name of its temporary file), stay,
// and are returned; of any other, the hidden files go, and the copy too unless its new bytes were
// named (a user was told of both, so both are the user's now). A write whose files cannot be read
// is left as it is.
StoppedSave SettleStoppedWrites(const std::string& target) {
  StoppedSave stopped;
  const std::string folder = FolderOrDot(target);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return stopped;
  struct Write {
    std::string tmp;                 // its new bytes; "" when it is not there
    std::vector<std::string> other;  // its hidden copy of the old bytes while it was made
    bool earlier_version = false;
  };
  std::map<std::string, Write> writes;  // by random part
  while (const dirent* entry = ::readdir(dir)) {
    const std::optional<HiddenFile> file = ParseHiddenName(target, entry->d_name);
    if (!file || !file->Here() || WriterRuns(file->pid)) continue;
    Write& write = writes[file->random];
    const std::string at = JoinPath(FolderOf(target), entry->d_name);
    if (file->kind == kNewBytes) {
      write.tmp = at;
      write.earlier_version = file->machine.empty();
    } else {
      write.other.push_back(at);
    }
  }
  ::closedir(dir);
  bool changed = false;
  for (const auto& [random, write] : writes) {
    const std::string copy = VisibleName(target, kOldBytes, random);
    if (!write.tmp.empty() && FileExists(copy)) {
      const std::string named = VisibleName(target, "new", random);
      const Holds holds = WhatTheFileHolds(target, write.tmp, copy, write.earlier_version);
      if (holds == Holds::kUnknown) continue;
      bool given = SameFile(write.tmp, named);
      if (holds == Holds::kHalfWrite) {
        if (!given && ::link(write.tmp.c_str(), named.c_str()) == 0) given = changed = true;
        stopped.old_bytes.push_back(copy);
        if (given) stopped.new_bytes.push_back(named);
        continue;
      }
      if (!given) ::unlink(copy.c_str());
    }
    // No copy: the write never came to the file, or finished and removed it.
    if (!write.tmp.empty()) ::unlink(write.tmp.c_str());
    for (const std::string& file : write.other) ::unlink(file.c_str());
    changed = true;
  }
  if (changed) FlushFolder(folder);
  std::sort(stopped.old_bytes.begin(), stopped.old_bytes.end());
  std::sort(stopped.new_bytes.begin(), stopped.new_bytes.end());
  return stopped;
}

}  // namespace

std::optional<WriteTarget> TargetOfWrite(const std::string& path, std::string* error) {
  return Resolve(path, /*follow_last=*/true, error);
}

FileStamp WriteTarget::Stamp() const { return FileStamp{device, inode, size, modified_ns}; }

void SetWriteGuard(WriteGuard guard) { write_guard = std::move(guard); }

StoppedSave StoppedSaveOf(const std::string& path) {
  const std::optional<WriteTarget> target = TargetOfWrite(path);
  if (!target || !target->exists) return {};
  return SettleStoppedWrites(target->path);
}

void RemoveLeftoversOf(const std::string& path) { StoppedSaveOf(path); }

void SetMachineNameForTesting(std::optional<std::string> name) {
  machine_for_testing = std::move(name);
}

PutCheck::PutCheck(const WriteTarget& file,
                   std::function<bool(const std::optional<FileStamp>& now)> may_put)
    : file_(file.path), may_put_(std::move(may_put)), outer_(open_check) {
  if (file.exists) identity_ = file.Stamp();
  open_check = this;
}

bool PutCheck::IsFor(const std::string& target) const {
  if (target == file_) return true;
  struct stat st {};
  return identity_ && ::stat(target.c_str(), &st) == 0 &&
         static_cast<std::uint64_t>(st.st_dev) == identity_->device &&
         static_cast<std::uint64_t>(st.st_ino) == identity_->inode;
}

PutCheck::~PutCheck() { open_check = outer_; }

PutCheck* PutCheck::Current() { return open_check; }

bool PutCheck::Ask(const std::optional<FileStamp>& now) {
  // A write made while it asks (a question's own) is not its business.
  open_check = outer_;
  const bool yes = may_put_(now);
  open_check = this;
  if (yes) return true;
  declined_ = true;
  return false;
}

void AfterBytesForTesting(std::int64_t bytes, std::function<void()> call) {
  bytes_before_call = call ? bytes : -1;
  after_bytes = std::move(call);
}

void KillWritesAfterBytesForTesting(std::int64_t bytes) {
  AfterBytesForTesting(
      bytes, bytes < 0 ? std::function<void()>() : [] { ::kill(::getpid(), SIGKILL); });
}

void SetAfterRenameForTesting(std::function<void(const std::string& target)> call) {
  after_rename = std::move(call);
}

bool WriteFileKeepingOldBytes(const std::string& path, std::string_view bytes, std::string* error,
                              FileStamp* written) {
  if (path.empty()) {
    SetError(error, "ﾌｧｲﾙ名がありません");
    return false;
  }
  IgnoreFileSizeSignal();
  const std::optional<WriteTarget> target = TargetOfWrite(path, error);
  if (!target) return false;
  if (write_guard) {
    if (const std::string why = write_guard(*target); !why.empty()) {
      SetError(error, Quoted(path) + " に書き込めません: " + why);
      return false;
    }
  }
  mode_t mode = 0;
  if (target->exists) {
    if (S_ISDIR(target->mode)) {
      SetError(error, Quoted(path) + " に書き込めません: ﾌｫﾙﾀﾞです");
      return false;
    }
    // A read-only file stays as it is, also for a user whom the permissions would not stop.
    if ((target->mode & 0222) == 0 || ::access(target->path.c_str(), W_OK) != 0) {
      SetError(error, Quoted(path) + " に書き込めません: 読み取り専用のﾌｧｲﾙです");
      return false;
    }
    mode = target->mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (open_batch != nullptr) return open_batch->Stage(path, target->path, bytes, mode, error);
  const bool in_place = target->exists && target->names > 1;
  std::string tmp;
  if (!WriteTemporary(path, target->path, bytes, mode, /*flush=*/true, tmp, error,
                      in_place ? nullptr : written)) {
    return false;
  }
  if (in_place) {
    return WriteInPlace(path, target->path, bytes, tmp, /*ask=*/true, error, written);
  }
  if (!MayPut(path, target->path, tmp, error)) return false;
  if (!ReplaceWithTemporary(path, target->path, tmp, error)) return false;
  FlushFolder(FolderOrDot(target->path));
  return true;
}

WriteBatch::Scope::Scope(WriteBatch& batch) : outer_(open_batch) { open_batch = &batch; }

WriteBatch::Scope::~Scope() { open_batch = outer_; }

WriteBatch::~WriteBatch() {
  for (const Staged& s : staged_) {
    if (!s.temp.empty()) ::unlink(s.temp.c_str());
  }
}

bool WriteBatch::Stage(const std::string& path, const std::string& target, std::string_view bytes,
                       unsigned mode, std::string* error) {
  // What a temporary file needs from its folder is checked now, so such a write fails at once.
  const std::string folder = FolderOrDot(target);
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    SetError(error, Quoted(path) + " に書き込めません: " + ErrnoText(errno));
    return false;
  }
  std::size_t at = 0;
  if (auto again = index_.find(target); again != index_.end()) {
    at = again->second;
  } else {
    std::erase_if(failures_, [&](const Failure& f) { return f.path == path; });
    at = staged_.size();
    staged_.push_back({path, target, "", mode});
    index_.emplace(target, at);
  }
  if (held_ && *held_ != at) WriteHeld();
  held_ = at;
  held_bytes_.assign(bytes);
  return true;
}

void WriteBatch::WriteHeld() {
  if (!held_) return;
  Staged& s = staged_[*held_];
  held_.reset();
  std::string error;
  if (s.temp.empty()) {
    if (WriteTemporary(s.path, s.target, held_bytes_, static_cast<mode_t>(s.mode),
                       /*flush=*/false, s.temp, &error)) {
      return;
    }
    s.temp.clear();  // removed again by WriteTemporary
  } else {
    // Written again: the new bytes replace the staged ones in the same temporary file.
    int fd = ::open(s.temp.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    int err = fd < 0 ? errno : 0;
    if (fd >= 0) {
      if (!WriteAll(fd, held_bytes_)) err = errno;
      if (::close(fd) != 0 && err == 0) err = errno;
    }
    if (err == 0) return;
    ::unlink(s.temp.c_str());
    s.temp.clear();
    error = Quoted(s.path) + " に書き込めません: " + ErrnoText(err);
  }
  failures_.push_back({s.path, error});
  index_.erase(s.target);
}

void WriteBatch::Drop(const std::string& path) {
  auto at = index_.find(path);
  if (at == index_.end()) {
    at = std::find_if(index_.begin(), index_.end(),
                      [&](const auto& entry) { return staged_[entry.second].path == path; });
  }
  if (at == index_.end()) return;
  Staged& s = staged_[at->second];
  if (held_ == at->second) held_.reset();  // never written: nothing to undo on disk
  if (!s.temp.empty()) ::unlink(s.temp.c_str());
  s.temp.clear();
  index_.erase(at);
}

std::vector<WriteBatch::Failure> WriteBatch::Commit() {
  WriteHeld();
  std::vector<Failure> failures = std::move(failures_);
  failures_.clear();
  std::vector<Staged> staged;
  for (Staged& s : staged_) {
    if (!s.temp.empty()) staged.push_back(std::move(s));
  }
  staged_.clear();
  index_.clear();
  std::vector<std::string> folders;
  for (const Staged& s : staged) {
    std::string folder = FolderOrDot(s.target);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(folder);
    }
  }
  // One flush of each file system holding staged files; when one fails, each file is flushed
  // on its own so that only those that cannot be are given up.
  bool flushed = true;
  for (const std::string& folder : folders) {
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0 || ::syncfs(dfd) != 0) flushed = false;
    if (dfd >= 0) ::close(dfd);
  }
  for (const Staged& s : staged) {
    if (!flushed) {
      int fd = ::open(s.temp.c_str(), O_RDONLY | O_CLOEXEC);
      int err = fd < 0 || ::fsync(fd) != 0 ? errno : 0;
      if (fd >= 0) ::close(fd);
      if (err != 0) {
        ::unlink(s.temp.c_str());
        failures.push_back({s.path, Quoted(s.path) + " に書き込めません: " + ErrnoText(err)});
        continue;
      }
    }
    std::string error;
    struct stat st {};
    if (::stat(s.target.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1) {
      // Every name of the file keeps holding it: written in place from the staged bytes.
      std::optional<std::string> bytes = ReadFile(s.temp, &error);
      if (!bytes) ::unlink(s.temp.c_str());
      if (!bytes ||
          !WriteInPlace(s.path, s.target, *bytes, s.temp, /*ask=*/false, &error, nullptr)) {
        failures.push_back({s.path, error});
      }
    } else if (!ReplaceWithTemporary(s.path, s.target, s.temp, &error)) {
      failures.push_back({s.path, error});
    }
  }
  for (const std::string& folder : folders) FlushFolder(folder);
  return failures;
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateFolders(const std::string& path, std::string* error) {
  if (FolderExists(path)) return true;
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (FolderExists(path)) return true;
  SetError(error, "ﾌｫﾙﾀﾞ " + Quoted(path) + " を作成できません" +
                      (ec ? ": " + ErrnoText(ec.value()) : std::string()));
  return false;
}

bool CopyFile(const std::string& from, const std::string& to, std::string* error) {
  std::optional<std::string> data = ReadFile(from, error);
  if (!data) return false;
  return WriteFileKeepingOldBytes(to, *data, error);
}

bool DeleteFile(const std::string& path, std::string* error) {
  if (open_batch != nullptr) open_batch->Drop(path);
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    SetError(error, Quoted(path) + " を削除できません: " + ErrnoText(errno));
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    SetError(error, Quoted(path) + " を削除できません: ﾌｫﾙﾀﾞです");
    return false;
  }
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    SetError(error, Quoted(path) + " を削除できません: " + ErrnoText(errno));
    return false;
  }
  return true;
}

std::optional<std::string> CreateNewFile(const std::string& folder, std::string_view prefix,
                                         std::string_view suffix, std::string* error) {
  std::string tmpl = JoinPath(folder.empty() ? std::string(".") : folder,
                              std::string(prefix) + "XXXXXX" + std::string(suffix));
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  // mkstemps creates the file with O_EXCL: an existing one is never taken.
  int fd = ::mkstemps(name.data(), static_cast<int>(suffix.size()));
  if (fd < 0) {
    SetError(error, Quoted(tmpl) + " を作成できません: " + ErrnoText(errno));
    return std::nullopt;
  }
  ::close(fd);
  return std::string(name.data());
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

std::optional<std::int64_t> ModificationTime(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return static_cast<std::int64_t>(st.st_mtime);
}

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return StampOfStat(st);
}

std::string ResolvedPath(const std::string& path, bool follow_link) {
  if (path.empty()) return "";
  const std::optional<WriteTarget> target = Resolve(path, follow_link, nullptr);
  return target ? target->path : AbsolutePath(path);  // a link loop stays the name itself
}

std::string JoinPath(std::string_view a, std::string_view b) {
  if (a.empty()) return std::string(b);
  if (b.empty()) return std::string(a);
  std::string_view head = a;
  while (!head.empty() && head.back() == '/') head.remove_suffix(1);
  while (!b.empty() && b.front() == '/') b.remove_prefix(1);
  std::string out(head);
  out.push_back('/');
  out.append(b);
  return out;
}

std::string FileName(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string FolderOf(std::string_view path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return "";
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

std::string AbsolutePath(std::string_view path) {
  if (path.empty()) return "";
  std::vector<std::string> parts;  // the next one last
  PushParts(path, parts);
  std::string out = "/";
  if (path.front() != '/') {
    std::error_code ec;
    const std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (ec) return std::string(path);
    PushParts(cwd.string(), parts);
  }
  while (!parts.empty()) {
    out = JoinPath(out, parts.back());
    parts.pop_back();
  }
  return out;
}

std::string Extension(std::string_view path) {
  std::string name = FileName(path);
  std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return "";
  return name.substr(dot + 1);
}

std::string ReplaceExtension(std::string_view path, std::string_view ext) {
  std::string name = FileName(path);
  std::size_t dot = name.rfind('.');
  std::size_t cut = path.size();
  if (dot != std::string::npos && dot != 0) cut = path.size() - (name.size() - dot);
  std::string out(path.substr(0, cut));
  if (!ext.empty()) {
    out.push_back('.');
    out.append(ext);
  }
  return out;
}

std::string ErrorReason(std::string_view error, std::string_view path) {
  const std::string quoted = "\"" + std::string(path) + "\"";
  if (path.empty() || error.substr(0, quoted.size()) != quoted) return std::string(error);
  std::string_view rest = error.substr(quoted.size());
  // " に書き込めません: ..." / " を読み込めません: ...": the particle belonged to the path.
  for (std::string_view particle : {" に", " を", " が", " の", " "}) {
    if (rest.substr(0, particle.size()) == particle) {
      rest.remove_prefix(particle.size());
      break;
    }
  }
  return std::string(rest);
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) {
    return pw->pw_dir;
  }
  return "/";
}

std::string DesktopFolder() {
  std::string home = HomeFolder();
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string dirs = JoinPath((config && *config) ? std::string(config) : JoinPath(home, ".config"),
                              "user-dirs.dirs");
  if (std::optional<std::string> text = ReadFile(dirs)) {
    std::size_t pos = 0;
    while (pos < text->size()) {
      std::size_t end = text->find('\n', pos);
      if (end == std::string::npos) end = text->size();
      std::string_view line(text->data() + pos, end - pos);
      pos = end + 1;
      constexpr std::string_view kKey = "XDG_DESKTOP_DIR=";
      if (line.substr(0, kKey.size()) != kKey) continue;
      std::string_view value = line.substr(kKey.size());
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
      }
      std::string folder;
      if (value.substr(0, 5) == "$HOME") {
        folder = home + std::string(value.substr(5));
      } else {
        folder = std::string(value);
      }
      if (!folder.empty() && folder.front() == '/') return folder;
    }
  }
  return JoinPath(home, "Desktop");
}

std::string WithExtension(std::string_view path, std::string_view ext) {
  std::string out(path);
  const std::string dotted = "." + std::string(ext);
  if (out.size() >= dotted.size() &&
      EqualsIgnoreAsciiCase(std::string_view(out).substr(out.size() - dotted.size()), dotted)) {
    return out;
  }
  if (!out.empty() && out.back() == '.') out.pop_back();
  return out + dotted;
}

std::string TempFolder() {
  const char* tmp = std::getenv("TMPDIR");
  if (tmp && *tmp) return tmp;
  return "/tmp";
}

}  // namespace zelvart::platform
