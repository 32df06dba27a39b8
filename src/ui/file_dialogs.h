// File-open and folder-browse dialogs behind an interface.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/properties.h"

namespace zelvart::ui {

struct FileFilter {
  std::string description;  // "ファイル(*.dxf, *.zrw, *.dwg)"
  std::string patterns;     // "*.dxf;*.zrw;*.dwg"
};

struct OpenFileRequest {
  WindowRef owner = WindowRef::None();
  std::string title;
  std::vector<FileFilter> filters;
  std::string initial_folder;
  bool must_exist = true;   // the chosen path and file must exist
  bool for_saving = false;  // asks for a file to write (a save-file dialog)
  // With for_saving: the extension (without ".") a chosen name not ending in it gets; the dialog
  // asks about replacing the file so named.
  std::string extension;
};

struct BrowseFolderRequest {
  WindowRef owner = WindowRef::None();
  std::string title;
  std::string initial_folder;
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // The chosen file's path, "" on cancel.
  virtual std::string OpenFile(const OpenFileRequest& request) = 0;
  // The chosen folder, nullopt on cancel.
  virtual std::optional<std::string> BrowseFolder(const BrowseFolderRequest& request) = 0;
};

}  // namespace zelvart::ui
