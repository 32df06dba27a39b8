// Line files written back with the bytes of the lines left unchanged.
#include "platform/line_file.h"

#include "platform/files.h"

namespace zelvart::platform {

void LineFile::Line::SetText(std::string text) {
  text_ = std::move(text);
  raw_.clear();
  kept_ = false;
}

void LineFile::Line::TrimBlanks() {
  text_ = Trim(text_);
  if (kept_) raw_ = Trim(raw_);
}

LineFile LineFile::Parse(std::string_view bytes) {
  LineFile file;
  TextLines text = SplitFileLines(bytes);
  file.form_ = text.form;
  file.decoded_ = text.Decoded();
  file.lines_.reserve(text.lines.size());
  for (std::string& line : text.lines) file.lines_.emplace_back(std::move(line));
  if (text.form != TextForm::kCp932) {
    file.writable_ = file.decoded_;
    return file;
  }
  // Control bytes are not kept (line ends become CR LF), and a file led by a UTF-8 byte-order
  // mark is UTF-8 that did not decode: neither is written over.
  const bool utf8_bom = bytes.substr(0, 3) == "\xEF\xBB\xBF";
  file.writable_ = !text.binary && !utf8_bom;
  if (utf8_bom) bytes.remove_prefix(3);
  // CR and LF never occur inside a CP932 character and decoding never swallows them, so the
  // bytes split into the same lines as the text.
  std::size_t start = 0;
  std::size_t n = 0;
  auto keep = [&](std::size_t end) {
    if (n == file.lines_.size()) return;
    Line& line = file.lines_[n++];
    line.raw_.assign(bytes.substr(start, end - start));
    line.kept_ = true;
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n') continue;
    keep(i);
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) keep(bytes.size());
  return file;
}

std::optional<LineFile> LineFile::Load(const std::string& path, std::string* error) {
  std::optional<std::string> bytes = ReadFile(path, error);
  if (!bytes) return std::nullopt;
  return Parse(*bytes);
}

std::vector<std::string> LineFile::Texts() const {
  std::vector<std::string> texts;
  texts.reserve(lines_.size());
  for (const Line& line : lines_) texts.push_back(line.text_);
  return texts;
}

EncodeResult LineFile::Serialize() const {
  if (form_ != TextForm::kCp932) return JoinFileLines(Texts(), form_);
  EncodeResult out;
  for (const Line& line : lines_) {
    if (line.kept_) {
      out.bytes += line.raw_;
    } else {
      EncodeResult encoded = EncodeCp932(line.text_);
      out.bytes += encoded.bytes;
      out.unmappable += encoded.unmappable;
    }
    out.bytes += "\r\n";
  }
  return out;
}

bool LineFile::Save(const std::string& path, std::string* error) const {
  std::optional<std::string> bytes;
  if (writable_) {
    EncodeResult encoded = Serialize();
    // Bytes that did not decode have no UTF-8 form: such a file stays CP932 or is not written.
    if (encoded.unmappable == 0 || decoded_) bytes = Cp932OrUtf8Bom(std::move(encoded), Texts());
  }
  if (!bytes) {
    if (error != nullptr) *error = "\"" + path + "\" " + kUndecodedFileReason;
    return false;
  }
  return WriteFileKeepingOldBytes(path, *bytes, error);
}

}  // namespace zelvart::platform
