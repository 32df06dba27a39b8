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
#include <random>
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

// The test seam of KillWritesAfterBytesForTesting: bytes left before the process ends itself.
std::int64_t bytes_before_kill = -1;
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
  if (bytes_before_kill >= 0) {
    if (static_cast<std::int64_t>(bytes.size()) >= bytes_before_kill) {
      WriteAllOf(fd, bytes.substr(0, static_cast<std::size_t>(bytes_before_kill)));
      ::kill(::getpid(), SIGKILL);
    }
    bytes_before_kill -= static_cast<std::int64_t>(bytes.size());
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

// The bytes in a new temporary file beside `target` with `mode`, flushed to disk when `flush`.
// On failure nothing is left behind and `error` names `path`.
bool WriteTemporary(const std::string& path, const std::string& target, std::string_view bytes,
                    mode_t mode, bool flush, std::string& tmp, std::string* error,
                    FileStamp* stamp = nullptr) {
  std::string tmpl = JoinPath(FolderOrDot(target), "." + FileName(target) + ".tmp-XXXXXX");
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) {
    SetError(error, Quoted(path) + " に書き込めません: " + ErrnoText(errno));
    return false;
  }
  tmp = name.data();
  int err = 0;
  if (!WriteAll(fd, bytes) || ::fchmod(fd, mode) != 0 || (flush && ::fsync(fd) != 0)) err = errno;
  if (err == 0 && stamp != nullptr) err = StampOfOpen(fd, *stamp);
  if (::close(fd) != 0 && err == 0) err = errno;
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

// Asks the open PutCheck, if any, whether the file may be touched now. False (nothing written,
// `tmp` removed, `error` naming `path`) when it declines.
bool MayPut(const std::string& path, const std::optional<FileStamp>& now, const std::string& tmp,
            std::string* error) {
  if (open_check == nullptr || open_check->Ask(now)) return true;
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

// `old` in a new file beside `target` under a name made from OldBytesCopyName, flushed together
// with the folder. It is written and flushed under a hidden temporary name first and only then
// given its visible name (a link, which never replaces a file), so a copy a user finds always
// holds the old bytes whole. Its path, or "" with errno set.
std::string CopyOldBytes(const std::string& target, std::string_view old, mode_t mode) {
  std::string hidden;
  errno = 0;
  if (!WriteTemporary(target, target, old, mode, /*flush=*/true, hidden, nullptr)) {
    if (errno == 0) errno = EIO;
    return "";
  }
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const std::string pattern = OldBytesCopyName(target);
  const std::size_t x = pattern.rfind("XXXXXX");
  std::random_device random;
  std::string copy;
  int err = EEXIST;
  for (int tries = 0; tries < 100 && err == EEXIST; ++tries) {
    copy = pattern;
    for (std::size_t i = 0; i < 6; ++i) copy[x + i] = kChars[random() % (sizeof(kChars) - 1)];
    err = ::link(hidden.c_str(), copy.c_str()) == 0 ? 0 : errno;
  }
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
// a copy beside the file (flushed with the folder) before the file is touched; the copy goes once
// the new bytes are flushed, or once the old bytes are back after a failure. On failure `error`
// names `path`, and also the copy when the old bytes could not go back (it is kept then).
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
  if (err == 0 && ask && !MayPut(path, StampOfStat(st), tmp, error)) {
    ::close(fd);
    return false;
  }
  if (err == 0 && !ReadAll(fd, old)) err = errno;
  if (err == 0 && (copy = CopyOldBytes(target, old, st.st_mode & 07777)).empty()) err = errno;
  if (err != 0) {
    ::close(fd);
    ::unlink(tmp.c_str());
    SetError(error, WriteError(path, err));
    return false;
  }
  // From here to the flush the file may hold neither; the copy holds the old bytes meanwhile.
  if (::lseek(fd, 0, SEEK_SET) != 0 || !WriteAll(fd, bytes) ||
      ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd) != 0) {
    err = errno;
  }
  if (err == 0 && stamp != nullptr) err = StampOfOpen(fd, *stamp);
  bool restored = false;
  if (err != 0) {
    restored = ::lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, old) &&
               ::ftruncate(fd, static_cast<off_t>(old.size())) == 0 && ::fsync(fd) == 0;
  }
  ::close(fd);
  ::unlink(tmp.c_str());
  if (err == 0 || restored) {
    ::unlink(copy.c_str());
    FlushFolder(FolderOrDot(target));
  }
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

}  // namespace

std::optional<WriteTarget> TargetOfWrite(const std::string& path, std::string* error) {
  WriteTarget target;
  target.path = path;
  struct stat st {};
  for (int links = 0;; ++links) {
    if (::lstat(target.path.c_str(), &st) != 0) {
      if (errno == ENOENT) return target;  // made by the write (or its folder is missing)
      SetError(error, WriteError(path, errno));
      return std::nullopt;
    }
    if (!S_ISLNK(st.st_mode)) break;
    std::string next;
    if (links == kMaxLinks || !ReadLink(target.path, st, next)) {
      SetError(error, WriteError(path, links == kMaxLinks ? ELOOP : errno));
      return std::nullopt;
    }
    // A relative link is read from the folder it stands in.
    target.path =
        next.empty() || next.front() == '/' ? next : JoinPath(FolderOf(target.path), next);
  }
  target.exists = true;
  target.device = static_cast<std::uint64_t>(st.st_dev);
  target.inode = static_cast<std::uint64_t>(st.st_ino);
  target.mode = static_cast<std::uint32_t>(st.st_mode);
  target.names = static_cast<std::uint64_t>(st.st_nlink);
  return target;
}

void SetWriteGuard(WriteGuard guard) { write_guard = std::move(guard); }

std::string OldBytesCopyName(const std::string& target) {
  const std::string name = FileName(target);
  const std::string ext = Extension(name);
  const std::string stem = ext.empty() ? name : name.substr(0, name.size() - ext.size() - 1);
  return JoinPath(FolderOf(target), stem + ".old-XXXXXX" + (ext.empty() ? "" : "." + ext));
}

std::vector<std::string> OldBytesCopiesOf(const std::string& path) {
  std::vector<std::string> copies;
  const std::optional<WriteTarget> target = TargetOfWrite(path);
  if (!target) return copies;
  const std::string pattern = FileName(OldBytesCopyName(target->path));
  const std::size_t x = pattern.find("XXXXXX");
  DIR* dir = ::opendir(FolderOrDot(target->path).c_str());
  if (dir == nullptr) return copies;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.size() == pattern.size() && name.substr(0, x) == pattern.substr(0, x) &&
        name.substr(x + 6) == std::string_view(pattern).substr(x + 6)) {
      copies.push_back(JoinPath(FolderOf(target->path), name));
    }
  }
  ::closedir(dir);
  std::sort(copies.begin(), copies.end());
  return copies;
}

PutCheck::PutCheck(std::function<bool(const std::optional<FileStamp>& now)> may_put)
    : may_put_(std::move(may_put)), outer_(open_check) {
  open_check = this;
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

void KillWritesAfterBytesForTesting(std::int64_t bytes) { bytes_before_kill = bytes; }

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
  if (open_check != nullptr && !MayPut(path, StampOf(target->path), tmp, error)) return false;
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
  std::string absolute = AbsolutePath(path);
  if (absolute.empty()) return absolute;
  // The links followed as a write follows them (a link loop stays the name itself).
  if (follow_link) {
    if (const std::optional<WriteTarget> target = TargetOfWrite(absolute)) {
      absolute = AbsolutePath(target->path);
    }
  }
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::weakly_canonical(FolderOf(absolute), ec);
  if (ec) return absolute;
  return JoinPath(folder.string(), FileName(absolute));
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
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), ec);
  if (ec) return std::string(path);
  return absolute.lexically_normal().string();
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
