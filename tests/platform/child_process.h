// Another process at work on the same files as a test: a child forked from the test process (a
// copy of the program with everything the test set up), which a seam stops or ends.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>

namespace zelvart::testing {

class ChildProcess {
 public:
  // Runs `work` in a child, which ends when it returns; one that never does ends after 30 s all
  // the same.
  explicit ChildProcess(const std::function<void()>& work) : pid_(::fork()), id_(pid_) {
    if (pid_ == 0) {
      ::alarm(30);
      work();
      ::_exit(0);
    }
  }
  ~ChildProcess() {
    if (pid_ > 0) Kill();
  }
  ChildProcess(const ChildProcess&) = delete;
  pid_t id() const { return id_; }  // its process id, also once it is gone
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Waits, 30 s at most, until the child stops (SIGSTOP, raised at a seam) or ends; what became
  // of it: "stopped", "killed" (by SIGKILL), "signal N", "ended N", or "still running after 30 s"
  // and "not started".
  std::string Wait() {
    if (pid_ <= 0) return "not started";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      const pid_t got = ::waitpid(pid_, &status, WNOHANG | WUNTRACED);
      if (got == pid_) {
        if (WIFSTOPPED(status)) return "stopped";
        pid_ = -1;
        if (WIFSIGNALED(status)) {
          return WTERMSIG(status) == SIGKILL ? "killed"
                                             : "signal " + std::to_string(WTERMSIG(status));
        }
        return "ended " + std::to_string(WEXITSTATUS(status));
      }
      if (got < 0) {
        pid_ = -1;
        return "not started";
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return "still running after 30 s";
  }

  // Ends the child with SIGKILL, as a user or the system ends a program, and waits until it is
  // gone (its process id then names no process of it): what Wait says.
  std::string Kill() {
    if (pid_ <= 0) return "not started";
    ::kill(pid_, SIGKILL);
    return Wait();
  }

 private:
  pid_t pid_;  // -1 once it is gone
  pid_t id_;
};

}  // namespace zelvart::testing
