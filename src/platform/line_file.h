// A line file the program reads and writes back: the settings file and the field histories.
//
// The file is read as every line file is (SplitFileLines: CP932, or UTF-8 / UTF-16 that another
// editor saved) and written back in the form it was read in, CR LF after each line. A line of a
// CP932 file keeps the bytes it was read from and is written back as those bytes while the
// program leaves it as it is, so bytes CP932 cannot read (a stray byte another editor left) are
// kept where they were and do not stop the file from taking changes: only a line the program
// changes or adds is written from its text.
//
// Never written over (Save refuses and leaves the file as it was): a file with control bytes, a
// UTF-16 file with a broken character, a file led by the UTF-8 byte-order mark whose bytes are
// not all UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace zelvart::platform {

class LineFile {
 public:
  // A line: its text, and for a line of a CP932 file read and not changed since, the bytes it
  // was read from, which are what is written back.
  class Line {
   public:
    Line() = default;
    explicit Line(std::string text) : text_(std::move(text)) {}

    const std::string& text() const { return text_; }  // UTF-8, without its line end
    // The line now holds `text` and is written from it: the bytes read are dropped.
    void SetText(std::string text);
    // Trims blanks at both ends of the text and of the bytes read alike (a blank byte is never
    // part of a CP932 double-byte character), so a kept line stays kept.
    void TrimBlanks();

   private:
    friend class LineFile;

    std::string text_;
    std::string raw_;  // the bytes read (CP932 files), written back while `kept_`
    bool kept_ = false;
  };

  // The lines of a file's bytes; an empty file has none.
  static LineFile Parse(std::string_view bytes);
  // Reads the file at `path`; nullopt when it cannot be read (`error` then names it).
  static std::optional<LineFile> Load(const std::string& path, std::string* error = nullptr);

  std::vector<Line>& lines() { return lines_; }
  const std::vector<Line>& lines() const { return lines_; }
  TextForm form() const { return form_; }

  // The file's bytes in its form; the kept lines of a CP932 file as read. `unmappable` counts
  // the characters of the other lines that CP932 has no form for (written as "?").
  EncodeResult Serialize() const;
  // Writes the lines atomically. A CP932 file that is to hold a character without a CP932 form
  // goes over to UTF-8 with its byte-order mark (every reader takes it), so nothing typed is
  // lost; unless it holds bytes that did not decode, which have no UTF-8 form. Refused, with
  // `error` naming the file and the file left as it was: a file that is never written over (see
  // above) and that case.
  bool Save(const std::string& path, std::string* error = nullptr) const;

 private:
  std::vector<std::string> Texts() const;

  std::vector<Line> lines_;
  TextForm form_ = TextForm::kCp932;
  bool decoded_ = true;   // TextLines::Decoded of the bytes read
  bool writable_ = true;  // decoded, or CP932 without control bytes (its lines kept)
};

}  // namespace zelvart::platform
