// Desktop services behind an interface: opening addresses and text files with the desktop's
// default program, the desktop folder, the default printer's name, the screen and the beep.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/properties.h"

namespace zelvart::ui {

class Desktop {
 public:
  virtual ~Desktop() = default;
  // Hands the address to the default browser; false when that could not be started.
  virtual bool OpenUrl(const std::string& url) = 0;
  // Opens a text file with the default editor; false when the file is missing or the editor
  // could not be started.
  virtual bool OpenTextFile(const std::string& path) = 0;
  // The user's desktop folder, without a trailing separator.
  virtual std::string DesktopFolder() = 0;
  // The default printer's name; "" when there is none (or no printing system).
  virtual std::string DefaultPrinterName() = 0;
  virtual ScreenInfo Screen() = 0;
  virtual void Beep() = 0;
};

struct SystemDesktopOptions {
  // The program that opens addresses and files (its one argument is the address or path).
  std::string opener = "xdg-open";
  // The program asked for the default printer ("lpstat -d").
  std::string printer_query = "lpstat";
  // Reported by Screen(): the desktop session's screen is the front end's business; headless
  // runs use these figures.
  ScreenInfo screen;
  // Overrides the desktop folder when not empty.
  std::string desktop_folder;
};

// The real services on a Linux desktop.
class SystemDesktop final : public Desktop {
 public:
  explicit SystemDesktop(SystemDesktopOptions options = {}) : options_(std::move(options)) {}
  bool OpenUrl(const std::string& url) override;
  bool OpenTextFile(const std::string& path) override;
  std::string DesktopFolder() override;
  std::string DefaultPrinterName() override;
  ScreenInfo Screen() override { return options_.screen; }
  void Beep() override;

 private:
  SystemDesktopOptions options_;
};

// Headless stand-in: records every request and answers with configured values.
class FakeDesktop final : public Desktop {
 public:
  bool OpenUrl(const std::string& url) override;
  bool OpenTextFile(const std::string& path) override;
  std::string DesktopFolder() override { return desktop_folder; }
  std::string DefaultPrinterName() override { return printer_name; }
  ScreenInfo Screen() override { return screen; }
  void Beep() override { ++beeps; }

  std::string desktop_folder = "/tmp/Desktop";
  std::string printer_name;
  ScreenInfo screen;
  bool open_succeeds = true;
  std::vector<std::string> opened_urls;
  std::vector<std::string> opened_files;
  int beeps = 0;
};

// Starts `program` with `args` without a shell and without waiting for it to end; false when it
// could not be started (for example not installed).
bool SpawnDetached(const std::string& program, const std::vector<std::string>& args);
// Runs `program` with `args` without a shell and returns its standard output; nullopt when it
// could not be started or did not exit with status 0.
std::optional<std::string> RunCapture(const std::string& program,
                                      const std::vector<std::string>& args);
// The printer name in the output of "lpstat -d" ("system default destination: NAME"); "" for
// "no system default destination" or anything else.
std::string ParseLpstatDefault(std::string_view output);

}  // namespace zelvart::ui
