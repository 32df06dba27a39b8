// File-type dispatch for opening and saving drawings.
#include "engine/io/drawing_files.h"

#include <map>

#include "engine/io/dxf_import.h"
#include "engine/io/dxf_writer.h"
#include "engine/io/emf_writer.h"
#include "engine/io/native_format.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zelvart::engine::io {

namespace {

// Opens and saves drawings by picking the reader or writer for the file type and turning each
// failure into a message that the result carries back. Opening goes by the path's extension and
// fills a new document, which is handed over only after the read succeeded. Saving goes by the
// type number, builds all bytes in memory and then writes them in one call. What a read lost is
// stored in the document as lines of text, which SplitReadLoss later sorts into two groups.
std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// ReadLossOf starts a line with this text and SplitReadLoss recognises the line by it, so both
// must keep using the same constant.
constexpr char kUnwritableLayerCharacters[] = "DXF に書けない画層名の文字";

// The lines of EngineDocument::ReadLoss: the kinds left out, then the records not read, then, of
// a DXF, the characters not read as written and those of layer names a DXF save cannot write
// (the file read is a DXF, so that is what a save over it writes).
std::string ReadLossOf(const std::map<std::string, std::int64_t>& left_out, std::int64_t skipped,
                       const DxfReadReport* dxf = nullptr) {
  std::string loss;
  // Appends one line per kind and leaves out counts of zero or less. The newline goes before each
  // line but the first, so the text never ends in one.
  auto add = [&loss](const std::string& what, std::int64_t count) {
    if (count <= 0) return;
    if (!loss.empty()) loss += "\n";
    loss += what + " " + std::to_string(count) + " 件";
  };
  for (const auto& [kind, count] : left_out) add(kind, count);
  add("読めなかったﾃﾞｰﾀ", skipped);
  if (dxf != nullptr) {
    add("読めなかった文字", dxf->unread_characters);
    add(kUnwritableLayerCharacters, dxf->unwritable_layer_characters);
  }
  return loss;
}

}  // namespace

ReadLossParts SplitReadLoss(std::string_view loss) {
  ReadLossParts parts;
  while (!loss.empty()) {
    const std::size_t end = loss.find('\n');
    const std::string_view line = loss.substr(0, end);
    // The reference picks the group this line is appended to; the order of lines within each group
    // is kept.
    std::string& part =
        line.starts_with(kUnwritableLayerCharacters) ? parts.not_writable : parts.not_read;
    if (!part.empty()) part += "\n";
    part += line;
    // The last line has no newline. Without this break, npos + 1 would wrap to 0, nothing would be
    // removed and the loop would not end.
    if (end == std::string_view::npos) break;
    loss.remove_prefix(end + 1);
  }
  return parts;
}

int SaveTypeOf(std::string_view path) {
  const std::string ext = platform::LCase(platform::Extension(path));
  if (ext == "zrw") return kSaveNative;
  if (ext == "dxf") return kSaveDxf;
  if (ext == "dwg") return kSaveDwg;
  if (ext == "jwc") return kSaveJwc;
  if (ext == "jww") return kSaveJww;
  if (ext == "emf") return kSaveEmf;
  return kSaveUnknown;
}

std::string OpenWarningsMessage(const OpenDrawingResult& result) {
  if (result.warnings.empty() && result.left_out.empty() && result.skipped == 0) return "";
  // Only the warnings are capped: with 8 of them, 5 are shown and a line says that 3 more exist.
  // The kinds left out are all listed.
  constexpr std::size_t kShown = 5;
  std::string text = result.skipped > 0 ? "図面の一部が読めませんでした!! 読めなかったﾃﾞｰﾀ " +
                                              std::to_string(result.skipped) + " 件を飛ばしました"
                                        : "図面は開きましたが、次の点に注意してください!!";
  for (std::size_t i = 0; i < result.warnings.size() && i < kShown; ++i) {
    text += "\n" + result.warnings[i];
  }
  if (result.warnings.size() > kShown) {
    text += "\nほか " + std::to_string(result.warnings.size() - kShown) + " 件";
  }
  for (const std::string& kind : result.left_out) text += "\n" + kind;
  return text;
}

OpenDrawingResult OpenDrawing(const std::string& path) {
  OpenDrawingResult result;
  std::string ext = platform::LCase(platform::Extension(path));
  // Known types that cannot be read are refused by name before the file is touched, apart from
  // extensions that are not recognised at all.
  if (ext == "dwg" || ext == "jww" || ext == "jwc") {
    result.error = Quoted(path) + " を開けません: 対応していない形式です (." + ext +
                   ")!! DXF で保存した図面を開いてください";
    return result;
  }
  if (ext != "zrw" && ext != "dxf") {
    result.error = Quoted(path) + " を開けません: 図面ﾌｧｲﾙの種類が分かりません" +
                   (ext.empty() ? std::string() : " (." + ext + ")");
    return result;
  }
  std::string read_error;
  std::optional<std::string> bytes = platform::ReadFile(path, &read_error);
  if (!bytes) {
    // The reason given by ReadFile is preferred; the general text is used only when there is none.
    result.error = read_error.empty() ? Quoted(path) + " を読み込めません" : read_error;
    return result;
  }
  auto doc = std::make_unique<EngineDocument>(path);
  if (ext == "zrw") {
    NativeReadReport report = ReadNative(*bytes, *doc);
    // Warnings and the skipped count are taken over before the ok test, so a failed read still
    // reports them.
    result.warnings = std::move(report.warnings);
    result.skipped = report.skipped;
    if (!report.ok) {
      result.error = Quoted(path) + " を開けません: " + report.error;
      return result;
    }
    doc->SetReadLoss(ReadLossOf({}, report.skipped));
  } else {
    DxfReadReport report = ImportDxf(*bytes, *doc);
    result.warnings = std::move(report.warnings);
    result.left_out = std::move(report.left_out);
    result.skipped = report.skipped_entities;
    if (!report.ok) {
      result.error = Quoted(path) + " を開けません: " + report.error;
      return result;
    }
    // The warnings and left_out of the report have been moved away by now; ReadLossOf must use
    // only its other fields, as it does.
    doc->SetReadLoss(ReadLossOf(report.unsupported, report.skipped_entities, &report));
  }
  doc->SetFilePath(path);
  // This has to follow the read, so that nothing recorded while the document was being filled
  // remains as an undo step or a change.
  doc->ClearUndoHistory();
  doc->SetModified(false);
  result.document = std::move(doc);
  return result;
}

SaveDrawingResult SaveDrawing(EngineDocument& doc, const std::string& path, std::optional<int> type,
                              const EngineRect* region, double scale) {
  SaveDrawingResult result;
  // An omitted type means native whatever the extension says; a caller who wants the extension to
  // decide passes SaveTypeOf(path).
  int t = type.value_or(kSaveNative);
  std::string bytes;
  switch (t) {
    case kSaveNative:
      bytes = WriteNative(doc);
      break;
    case kSaveDxf:
      bytes = WriteDxf(doc);
      break;
    case kSaveEmf: {
      // The picture covers a given region, so without one there is nothing to draw.
      if (region == nullptr) {
        result.error = Quoted(path) + " に保存できません: 対応していない形式です (範囲のない EMF)";
        return result;
      }
      std::string emf_error;
      std::optional<std::string> emf = WriteEmf(doc, *region, scale, &emf_error);
      if (!emf) {
        result.error = Quoted(path) + " に保存できません: " + emf_error;
        return result;
      }
      bytes = std::move(*emf);
      break;
    }
    case kSaveDwg:
    case kSaveJwc:
    case kSaveJww: {
      // Indexed by the type number: 4, 5 and 8 hold names, and the case labels let no other slot
      // be reached.
      static constexpr const char* kNames[9] = {"", "", "", "", "DWG", "JWC", "", "", "JWW"};
      result.error = Quoted(path) + " に保存できません: 対応していない形式です (" + kNames[t] + ")";
      return result;
    }
    case kSaveUnknown: {
      const std::string ext = platform::Extension(path);
      result.error = Quoted(path) + " に保存できません: 対応していない形式です (" +
                     (ext.empty() ? std::string("拡張子なし") : "." + ext) + ")";
      return result;
    }
    default:
      result.error =
          Quoted(path) + " に保存できません: 保存形式 " + std::to_string(t) + " はありません";
      return result;
  }
  // A writer that fails has returned by now, so the target file is touched only once the bytes are
  // complete.
  std::string write_error;
  platform::FileStamp written;
  if (!platform::WriteFileKeepingOldBytes(path, bytes, &write_error, &written)) {
    result.error = write_error.empty() ? Quoted(path) + " に書き込めません" : write_error;
    return result;
  }
  result.ok = true;
  // A stamp still equal to the default means it is not known, and written then stays nullopt.
  if (written != platform::FileStamp{}) result.written = written;
  return result;
}

}  // namespace zelvart::engine::io
