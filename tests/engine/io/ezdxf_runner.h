// Runs Python snippets under Debian's interpreter with ezdxf, the independent DXF reader the
// DXF tests check our files against.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/io/dxf_import.h"
#include "platform/files.h"

namespace zelvart::engine::io::iotest {

// Debian's own interpreter carries python3-ezdxf (another python3 may come first on the PATH).
inline constexpr const char* kPython = "/usr/bin/python3";

inline bool HaveEzdxf() {
  static const bool have =
      std::system((std::string(kPython) + " -c 'import ezdxf' >/dev/null 2>&1").c_str()) == 0;
  return have;
}

// Skips the test when ezdxf is missing; under continuous integration (ZELVART_CI set) fails it
// instead, as a window test fails there when it cannot run.
#define ZELVART_REQUIRE_EZDXF()                                                            \
  do {                                                                                     \
    if (!::zelvart::engine::io::iotest::HaveEzdxf()) {                                     \
      const char* ci = std::getenv("ZELVART_CI");                                          \
      if (ci != nullptr && *ci != '\0') {                                                  \
        FAIL() << ::zelvart::engine::io::iotest::kPython                                   \
               << " has no ezdxf module (package python3-ezdxf), and ZELVART_CI asks for " \
                  "the ezdxf tests";                                                       \
      }                                                                                    \
      GTEST_SKIP() << ::zelvart::engine::io::iotest::kPython                               \
                   << " has no ezdxf module (package python3-ezdxf)";                      \
    }                                                                                      \
  } while (false)

// A file of this process in the temporary folder, named after its test program and `name`.
inline std::string EzdxfTempPath(const std::string& prefix, const std::string& name) {
  return platform::JoinPath(platform::TempFolder(),
                            prefix + std::to_string(::getpid()) + "-" + name);
}

// Runs a Python snippet with argv[1] = path; returns its exit code and, in `output`, what it
// printed (standard output and error).
inline int RunPython(const std::string& script, const std::string& path, std::string* output) {
  const std::string script_path = EzdxfTempPath("zelvart-ezdxf-", "check.py");
  const std::string out_path = EzdxfTempPath("zelvart-ezdxf-", "check.out");
  EXPECT_TRUE(platform::WriteFileKeepingOldBytes(script_path, script));
  const std::string command =
      std::string(kPython) + " " + script_path + " " + path + " >" + out_path + " 2>&1";
  const int rc = std::system(command.c_str());
  *output = platform::ReadFile(out_path).value_or("");
  platform::DeleteFile(script_path);
  platform::DeleteFile(out_path);
  return rc;
}

// Runs `script`, which saves a drawing as argv[1] = `path` (or changes the file there), and reads
// the file with our reader into `doc`. The test fails when the script does not end with exit
// code 0 or the file is missing (the report then says not ok).
inline DxfReadReport ImportEzdxfDrawing(const std::string& script, const std::string& path,
                                        EngineDocument& doc) {
  std::string output;
  EXPECT_EQ(RunPython(script, path, &output), 0) << output;
  DxfReadReport report;
  const std::optional<std::string> bytes = platform::ReadFile(path);
  EXPECT_TRUE(bytes) << path;
  if (!bytes) return report;
  return ImportDxf(*bytes, doc);
}

}  // namespace zelvart::engine::io::iotest
