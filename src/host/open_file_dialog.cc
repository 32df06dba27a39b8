// The open-file dialog of start-up and of the panel's drawing-open command.
#include "host/open_file_dialog.h"

#include "ui/app.h"

namespace zelvart {

std::string ShowOpenFileDialog(ui::App& app, ui::WindowRef owner, std::string_view filter,
                               std::string_view initial_folder) {
  ui::OpenFileRequest request;
  request.owner = owner;
  request.title = "ファイルを開く";
  request.initial_folder = std::string(initial_folder);
  request.must_exist = true;
  // Pairs of NUL-terminated strings; an unpaired description is dropped.
  std::string_view rest = filter;
  while (!rest.empty()) {
    std::size_t a = rest.find('\0');
    if (a == std::string_view::npos) break;
    std::size_t b = rest.find('\0', a + 1);
    if (b == std::string_view::npos) break;
    request.filters.push_back(
        {std::string(rest.substr(0, a)), std::string(rest.substr(a + 1, b - a - 1))});
    rest = rest.substr(b + 1);
  }
  return app.OpenFileDialog(request);
}

}  // namespace zelvart
