// The names 名前を付けて保存 proposes and writes to, by the chosen file type.
#include "host/document_files.h"

#include <gtest/gtest.h>

#include "engine/document.h"

namespace zelvart {
namespace {

TEST(DocumentFilesTest, TheFiltersExtensionGoesOnANameWithoutADrawingType) {
  struct Case {
    const char* drawing;
    DrawingFileType type;
    const char* proposed;
    const char* chosen;
    const char* written;
  } cases[] = {
      {"/d/plan.dxf", DrawingFileType::kNative, "/d/plan.zrw", "/d/copy", "/d/copy.zrw"},
      {"/d/plan.zrw", DrawingFileType::kDxf, "/d/plan.dxf", "/d/copy", "/d/copy.dxf"},
      {"/d/plan.v2.zrw", DrawingFileType::kDxf, "/d/plan.v2.dxf", "/d.x/copy.", "/d.x/copy.dxf"},
      // A drawing type's name keeps it (the save refuses DWG, JWC and JWW); any other extension
      // gets the filter's.
      {"", DrawingFileType::kDxf, "", "/d/plan.zrw", "/d/plan.zrw"},
      {"", DrawingFileType::kNative, "", "/d/PLAN.DXF", "/d/PLAN.DXF"},
      {"", DrawingFileType::kNative, "", "/d/plan.jww", "/d/plan.jww"},
      {"", DrawingFileType::kDxf, "", "/d/plan.DWG", "/d/plan.DWG"},
      {"", DrawingFileType::kDxf, "", "/d/plan.v2", "/d/plan.v2.dxf"},
      {"", DrawingFileType::kNative, "", "/d/plan.emf", "/d/plan.emf.zrw"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    engine::EngineDocument doc(c.drawing);
    EXPECT_EQ(ProposedSaveName(doc, c.type), c.proposed);
    EXPECT_EQ(PathForType(c.chosen, c.type), c.written);
  }
  EXPECT_EQ(FileTypeOf("/d/A.DXF"), DrawingFileType::kDxf);
  EXPECT_EQ(FileTypeOf("/d/a.dxf.zrw"), DrawingFileType::kNative);
}

}  // namespace
}  // namespace zelvart
