// HTTP GET into a file against a small server on the loopback address run by the test.
#include "ui/http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace zelvart::ui {
namespace {

namespace fs = std::filesystem;

// Serves one connection at a time: /ok, /big (8 MB), /missing (404), /slow (headers, then
// nothing), /partial (fewer bytes than announced).
class LoopbackServer {
 public:
  static constexpr std::size_t kBigSize = 8u << 20;

  LoopbackServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 8);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~LoopbackServer() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  void Run() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const int client = ::accept(fd_, nullptr, nullptr);
      if (client < 0) continue;
      Serve(client);
      ::close(client);
    }
  }
  static bool SendAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
      const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }
  void WaitForClientToLeave(int fd) {
    char buf[256];
    while (!stop_) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) > 0 && ::recv(fd, buf, sizeof buf, 0) <= 0) return;
    }
  }
  void Serve(int fd) {
    std::string request;
    char buf[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return;
      request.append(buf, static_cast<std::size_t>(n));
    }
    std::istringstream line(request);
    std::string method, path;
    line >> method >> path;
    auto head = [](int status, const char* reason, std::size_t length) {
      return "HTTP/1.1 " + std::to_string(status) + " " + reason +
             "\r\nContent-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n";
    };
    if (path == "/ok") {
      SendAll(fd, head(200, "OK", 21) + "ID1$ALL$2025/01/31$x\n");
    } else if (path == "/big") {
      SendAll(fd, head(200, "OK", kBigSize));
      const std::string chunk(64 * 1024, 'z');
      for (std::size_t sent = 0; sent < kBigSize; sent += chunk.size()) {
        if (!SendAll(fd, chunk)) return;
      }
    } else if (path == "/slow") {
      SendAll(fd, head(200, "OK", 100) + "0123456789");
      WaitForClientToLeave(fd);
    } else if (path == "/partial") {
      SendAll(fd, head(200, "OK", 1000) + "0123456789");
    } else {
      SendAll(fd, head(404, "Not Found", 8) + "not here");
    }
  }

  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class HttpTest : public ::testing::Test {
 protected:
  HttpTest() {
    dir_ = fs::temp_directory_path() /
           ("ui_http_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    target_ = (dir_ / "ZelvartMsg.txt").string();
    std::ofstream(target_) << "old news";
  }
  ~HttpTest() override { fs::remove_all(dir_); }

  std::string Read() const {
    std::ifstream in(target_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  int FilesInDir() const {
    return static_cast<int>(std::distance(fs::directory_iterator(dir_), {}));
  }

  LoopbackServer server_;
  fs::path dir_;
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
  EXPECT_EQ(fs::file_size(target_), LoopbackServer::kBigSize);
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
  const std::string secret = (dir_ / "secret.txt").string();
  std::ofstream(secret) << "local";
  HttpResult r = http.GetToFile("file://" + secret, target_);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(Read(), "old news");
}

struct FailCase {
  const char* name;
  std::string path;  // "" = a closed port
  long status;
};

class HttpFailureTest : public HttpTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(HttpFailureTest, FailureLeavesTheOldFile) {
  std::string url = server_.Url(GetParam().path);
  if (GetParam().path.empty()) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(s);  // nothing listens there now
    url = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/ZelvartMsg.txt";
  }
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
                           return std::string(info.param.name);
                         });

TEST_F(HttpTest, BadArgumentsAndUnwritableFolder) {
  CurlHttp http;
  EXPECT_FALSE(http.GetToFile("", target_).ok);
  EXPECT_FALSE(http.GetToFile(server_.Url("/ok"), "").ok);
  HttpResult r = http.GetToFile(server_.Url("/ok"), (dir_ / "no" / "such" / "f.txt").string());
  EXPECT_FALSE(r.ok);
  EXPECT_THAT(r.error, ::testing::HasSubstr("temporary file"));
  EXPECT_EQ(Read(), "old news");
}

}  // namespace
}  // namespace zelvart::ui
