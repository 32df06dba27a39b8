// File dialogs answered from a script, in order; every dialog shown is logged.
#pragma once

#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/file_dialogs.h"

namespace zelvart::ui {

class UnexpectedDialog : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class ScriptedFileDialogs final : public FileDialogs {
 public:
  enum class Kind { kOpenFile, kBrowseFolder };

  // Strict: a dialog the script did not expect throws UnexpectedDialog; lenient: it is
  // cancelled.
  explicit ScriptedFileDialogs(bool strict = true) : strict_(strict) {}

  // The next dialog is an open-file dialog answered with `path` ("" = cancel).
  void ExpectOpenFile(std::string path);
  // The next dialog is a folder browser answered with `folder` (nullopt = cancel).
  void ExpectBrowseFolder(std::optional<std::string> folder);

  std::string OpenFile(const OpenFileRequest& request) override;
  std::optional<std::string> BrowseFolder(const BrowseFolderRequest& request) override;

  struct Shown {
    Kind kind;
    std::string title;
    std::vector<FileFilter> filters;
    std::optional<std::string> answer;
    WindowRef owner = WindowRef::None();
  };
  const std::vector<Shown>& Log() const { return log_; }
  int PendingCount() const { return static_cast<int>(expected_.size()); }

 private:
  struct Expectation {
    Kind kind;
    std::optional<std::string> answer;
  };
  std::optional<Expectation> Next(Kind kind, const std::string& title);
  bool strict_;
  std::deque<Expectation> expected_;
  std::vector<Shown> log_;
};

}  // namespace zelvart::ui
