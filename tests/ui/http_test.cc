// HTTP GET into a file against a small server on the loopback address run by the test.
#include "ui/http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/temp_dir.h"
#include "support/loopback_server.h"

namespace zelvart::ui {
namespace {

namespace fs = std::filesystem;

// Exercises CurlHttp::GetToFile end to end against a loopback server whose handler,
// ServeDownloads, picks a scripted reply by request path. The fixture starts each test with a
// target file already holding "old news" in its own scratch folder. Success must replace that
// text, while a failed or aborted download must leave it as it was. Many tests also count the
// folder's entries, so a leftover temporary file shows up even when the target is right.
// HttpFailureTest runs one body over a table of failures under short timeouts.
constexpr std::size_t kBigSize = 8u << 20;

// /ok, /big (8 MB), /missing (404), /slow (headers, then nothing), /partial (fewer bytes than
// announced).
void ServeDownloads(int fd, const std::string& path, zelvart::testing::LoopbackServer& server) {
  using zelvart::testing::LoopbackServer;
  if (path == "/ok") {
    // The announced 21 is the exact body length, newline included; it must change along with the
    // text, and so must the expectations in SuccessReplacesTheFile.
    LoopbackServer::SendAll(fd, LoopbackServer::Head(200, "OK", 21) + "ID1$ALL$2025/01/31$x\n");
  } else if (path == "/big") {
    LoopbackServer::SendAll(fd, LoopbackServer::Head(200, "OK", kBigSize));
    const std::string chunk(64 * 1024, 'z');
    // 8 MB is 128 chunks of 64 KB with no remainder, so the bytes sent match the announced length
    // exactly.
    for (std::size_t sent = 0; sent < kBigSize; sent += chunk.size()) {
      // A failed send ends the reply early, as can happen when the client aborts in mid-body.
      if (!LoopbackServer::SendAll(fd, chunk)) return;
    }
  } else if (path == "/slow") {
    // 10 of the 100 announced bytes go out, then the connection is held open, so the client has to
    // give up by its own timeout.
    LoopbackServer::SendAll(fd, LoopbackServer::Head(200, "OK", 100) + "0123456789");
    server.WaitForClientToLeave(fd);
  } else if (path == "/partial") {
    LoopbackServer::SendAll(fd, LoopbackServer::Head(200, "OK", 1000) + "0123456789");
  } else {
    LoopbackServer::SendAll(fd, LoopbackServer::Head(404, "Not Found", 8) + "not here");
  }
}

class HttpTest : public ::testing::Test {
 protected:
  HttpTest() {
    target_ = (dir_ / "ZelvartMsg.txt").string();
    std::ofstream(target_) << "old news";
  }

  std::string Read() const {
    std::ifstream in(target_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Counts direct entries only: 1 means just the target, 2 would mean something was left beside
  // it.
  int FilesInDir() const {
    return static_cast<int>(std::distance(fs::directory_iterator(dir_), {}));
  }

  zelvart::testing::LoopbackServer server_{ServeDownloads};
  zelvart::testing::TempDir scratch_;
  // Initialised from scratch_, so it must stay declared after it; the constructor body then builds
  // target_ from dir_.
  fs::path dir_{scratch_.path()};
  std::string target_;
};

TEST_F(HttpTest, SuccessReplacesTheFile) {
  CurlHttp http;
  HttpResult r = http.GetToFile(server_.Url("/ok"), target_);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.bytes, 21);
  EXPECT_EQ(Read(), "ID1$ALL$2025/01/31$x\n");
  EXPECT_EQ(FilesInDir(), 1);  // no temporary file left
}

TEST_F(HttpTest, LargeBodyIsStreamedToTheFile) {
  CurlHttp http;
  int blocks = 0;
  HttpResult r = http.GetToFile(server_.Url("/big"), target_, [&] { ++blocks; });
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(fs::file_size(target_), kBigSize);
  EXPECT_GT(blocks, 1);
}

TEST_F(HttpTest, AnExceptionFromTheBlockCallbackStopsTheDownloadCleanly) {
  // A caller that lets events run per block may see the program end there.
  CurlHttp http;
  EXPECT_THROW(
      http.GetToFile(server_.Url("/big"), target_, [] { throw std::runtime_error("end"); }),
      std::runtime_error);
  EXPECT_EQ(Read(), "old news");
  EXPECT_EQ(FilesInDir(), 1);
}

TEST_F(HttpTest, OnlyWebAddresses) {
  CurlHttp http;
  // The file exists and is readable, so the refusal can't be blamed on a missing source. It also
  // makes a second entry in the folder, so FilesInDir() is not checked here.
  const std::string secret = (dir_ / "secret.txt").string();
  std::ofstream(secret) << "local";
  HttpResult r = http.GetToFile("file://" + secret, target_);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(Read(), "old news");
}

struct FailCase {
  const char* name;
  std::string path;  // "" = a closed port
  // The status expected despite the failure: 200 where the headers arrived before the body went
  // wrong, 0 where no response came at all.
  long status;
};

class HttpFailureTest : public HttpTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(HttpFailureTest, FailureLeavesTheOldFile) {
  std::string url = server_.Url(GetParam().path);
  if (GetParam().path.empty()) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and bind lets the system pick a free one; getsockname then reads
    // back which it was.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(s);  // nothing listens there now
    url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/ZelvartMsg.txt";
  }
  // The 400 ms total limit is what ends the /slow case, far below the 5 s bound checked at the
  // end.
  CurlHttp http({.connect_timeout_ms = 1000, .total_timeout_ms = 400});
  const auto start = std::chrono::steady_clock::now();
  HttpResult r = http.GetToFile(url, target_);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
  EXPECT_EQ(r.status, GetParam().status);
  EXPECT_EQ(Read(), "old news");
  EXPECT_EQ(FilesInDir(), 1);
  EXPECT_LT(took, std::chrono::seconds(5));  // bounded by the timeouts
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpFailureTest,
                         ::testing::Values(FailCase{"NotFound", "/missing", 404},
                                           FailCase{"SlowServerHitsTheTimeout", "/slow", 200},
                                           FailCase{"TruncatedBody", "/partial", 200},
                                           FailCase{"ClosedPort", "", 0}),
                         [](const ::testing::TestParamInfo<FailCase>& info) {
                           // Becomes the test name's suffix, so each case name must be unique and
                           // free of spaces and punctuation.
                           return std::string(info.param.name);
                         });

TEST_F(HttpTest, BadArgumentsAndUnwritableFolder) {
  CurlHttp http;
  EXPECT_FALSE(http.GetToFile("", target_).ok);
  EXPECT_FALSE(http.GetToFile(server_.Url("/ok"), "").ok);
  // The folders "no/such" are never created and the URL itself is good, so the failure has to come
  // from the target side.
  HttpResult r = http.GetToFile(server_.Url("/ok"), (dir_ / "no" / "such" / "f.txt").string());
  EXPECT_FALSE(r.ok);
  EXPECT_THAT(r.error, ::testing::HasSubstr("temporary file"));
  EXPECT_EQ(Read(), "old news");
}

}  // namespace
}  // namespace zelvart::ui
