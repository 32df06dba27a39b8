// File-type dispatch for opening and saving drawings.
#include "engine/io/drawing_files.h"

#include "engine/io/dxf_import.h"
#include "engine/io/dxf_writer.h"
#include "engine/io/emf_writer.h"
#include "engine/io/native_format.h"
#include "platform/files.h"
#include "platform/text.h"

namespace zelvart::engine::io {

namespace {

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace

OpenDrawingResult OpenDrawing(const std::string& path) {
  OpenDrawingResult result;
  std::string ext = platform::LCase(platform::Extension(path));
  if (ext == "dwg" || ext == "jww" || ext == "jwc") {
    result.error = "cannot open " + Quoted(path) + ": unsupported format (." + ext +
                   "); save the drawing as DXF and open that";
    return result;
  }
  if (ext != "zrw" && ext != "dxf") {
    result.error = "cannot open " + Quoted(path) + ": unknown drawing file type" +
                   (ext.empty() ? std::string() : " (." + ext + ")");
    return result;
  }
  std::string read_error;
  std::optional<std::string> bytes = platform::ReadFile(path, &read_error);
  if (!bytes) {
    result.error = read_error.empty() ? "cannot read " + Quoted(path) : read_error;
    return result;
  }
  auto doc = std::make_unique<EngineDocument>(path);
  if (ext == "zrw") {
    NativeReadReport report = ReadNative(*bytes, *doc);
    result.warnings = std::move(report.warnings);
    if (!report.ok) {
      result.error = "cannot open " + Quoted(path) + ": " + report.error;
      return result;
    }
  } else {
    DxfReadReport report = ImportDxf(*bytes, *doc);
    result.warnings = std::move(report.warnings);
    if (!report.ok) {
      result.error = "cannot open " + Quoted(path) + ": " + report.error;
      return result;
    }
  }
  doc->SetFilePath(path);
  doc->ClearUndoHistory();
  doc->SetModified(false);
  result.document = std::move(doc);
  return result;
}

SaveDrawingResult SaveDrawing(EngineDocument& doc, const std::string& path, std::optional<int> type,
                              const EngineRect* region, double scale) {
  SaveDrawingResult result;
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
      if (region == nullptr) {
        result.error =
            "cannot save " + Quoted(path) + ": unsupported format (EMF without a picture region)";
        return result;
      }
      std::string emf_error;
      std::optional<std::string> emf = WriteEmf(doc, *region, scale, &emf_error);
      if (!emf) {
        result.error = "cannot save " + Quoted(path) + ": " + emf_error;
        return result;
      }
      bytes = std::move(*emf);
      break;
    }
    case kSaveDwg:
    case kSaveJwc:
    case kSaveJww: {
      static constexpr const char* kNames[9] = {"", "", "", "", "DWG", "JWC", "", "", "JWW"};
      result.error = "cannot save " + Quoted(path) + ": unsupported format (" + kNames[t] + ")";
      return result;
    }
    default:
      result.error = "cannot save " + Quoted(path) + ": unknown file type " + std::to_string(t);
      return result;
  }
  std::string write_error;
  if (!platform::WriteFileAtomic(path, bytes, &write_error)) {
    result.error = write_error.empty() ? "cannot write " + Quoted(path) : write_error;
    return result;
  }
  if (t == kSaveNative) doc.SetModified(false);
  result.ok = true;
  return result;
}

}  // namespace zelvart::engine::io
