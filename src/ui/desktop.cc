// Desktop services on Linux: the desktop's opener, lpstat, the XDG desktop folder, the beep.
#include "ui/desktop.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <thread>

#include "platform/files.h"
#include "platform/text.h"

// Starts external programs directly through posix_spawnp, with this process's environment, and
// builds the desktop services on two ways of launching. SpawnDetached returns once the program
// runs and leaves a background thread to reap it, which suits the opener. RunCapture blocks until
// the program ends and returns its output, which DefaultPrinterName passes on to
// ParseLpstatDefault. The fake at the end starts nothing: it records what it was asked to open and
// answers with a configured result.
extern char** environ;

namespace zelvart::ui {

namespace {

// The result points into the strings of `program` and `args`, so both must stay alive and
// unchanged until the spawn call returns. The array must end with a null pointer.
std::vector<char*> Argv(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

bool SpawnDetached(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv = Argv(program, args);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child must not write into our terminal or read our input.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // True only means that the program started; its exit status is discarded by the thread below.
  if (rc != 0) return false;
  // Reap the child whenever it ends, without making the caller wait.
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

std::optional<std::string> RunCapture(const std::string& program,
                                      const std::vector<std::string>& args) {
  int fds[2];
  if (::pipe(fds) != 0) return std::nullopt;
  std::vector<char*> argv = Argv(program, args);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // File actions run in the order added, so this copy must come before the pipe descriptors are
  // closed.
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (rc != 0) {
    ::close(fds[0]);
    return std::nullopt;
  }
  std::string out;
  char buffer[4096];
  // Reading to the end before waiting keeps a child with much output from blocking on a full pipe.
  // End of file arrives only when no write end is open, hence the parent's close right after the
  // spawn.
  for (;;) {
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

std::string ParseLpstatDefault(std::string_view output) {
  // The colon matters: "no system default destination" contains the same words without it and so
  // gives "".
  constexpr std::string_view kPrefix = "system default destination:";
  const size_t at = output.find(kPrefix);
  if (at == std::string_view::npos) return "";
  std::string_view rest = output.substr(at + kPrefix.size());
  const size_t end = rest.find_first_of("\r\n");
  if (end != std::string_view::npos) rest = rest.substr(0, end);
  return platform::Trim(rest);
}

bool SystemDesktop::OpenUrl(const std::string& url) {
  if (url.empty()) return false;
  return SpawnDetached(options_.opener, {url});
}

bool SystemDesktop::OpenTextFile(const std::string& path) {
  // SpawnDetached cannot report a missing file, only an opener that failed to start.
  if (!platform::FileExists(path)) return false;
  return SpawnDetached(options_.opener, {path});
}

std::string SystemDesktop::DesktopFolder() {
  // "/home/a//" becomes "/home/a", while a lone "/" is kept.
  std::string folder =
      options_.desktop_folder.empty() ? platform::DesktopFolder() : options_.desktop_folder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string SystemDesktop::DefaultPrinterName() {
  std::optional<std::string> out = RunCapture(options_.printer_query, {"-d"});
  return out ? ParseLpstatDefault(*out) : "";
}

void SystemDesktop::Beep() {
  std::fputc('\a', stderr);
  std::fflush(stderr);
}

bool FakeDesktop::OpenUrl(const std::string& url) {
  opened_urls.push_back(url);
  return open_succeeds;
}

bool FakeDesktop::OpenTextFile(const std::string& path) {
  opened_files.push_back(path);
  return open_succeeds;
}

}  // namespace zelvart::ui
