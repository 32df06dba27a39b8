// The maker's notices: the download against a server on the loopback address (served file, 404,
// a server that never answers), the news file reader, the notice check once per id and the
// notice window.

#include <atomic>
#include <mutex>
#include <thread>

#include "panel/notice_form.h"
#include "panel/panel_fixture.h"
#include "support/loopback_server.h"
#include "ui/desktop.h"
#include "ui/http.h"

namespace zelvart::testing {
namespace {

using ::testing::ElementsAre;

// Serves "/news/ZelvartMsg.txt" with the body set by the test, answers 404 elsewhere, and under
// "/silent/" reads the request and never answers.
class NewsServer {
 public:
  std::string Base(const std::string& folder) const { return server_.Url("/" + folder + "/"); }
  void SetBody(std::string body) {
    std::lock_guard<std::mutex> lock(mutex_);
    body_ = std::move(body);
  }
  int Requests() const { return requests_; }

 private:
  void Serve(int fd, const std::string& path, LoopbackServer& server) {
    ++requests_;
    std::string body;
    int status = 404;
    if (path == "/news/ZelvartMsg.txt") {
      std::lock_guard<std::mutex> lock(mutex_);
      body = body_;
      status = 200;
    } else if (path.starts_with("/silent/")) {
      server.WaitForClientToLeave(fd);
      return;
    }
    LoopbackServer::SendAll(
        fd, LoopbackServer::Head(status, status == 200 ? "OK" : "Not Found", body.size()) + body);
  }

  std::atomic<int> requests_{0};
  std::mutex mutex_;
  std::string body_;
  // Last, so that it stops (and joins its thread) before the members its handler uses go.
  LoopbackServer server_{
      [this](int fd, const std::string& path, LoopbackServer& s) { Serve(fd, path, s); }};
};

class NoticesTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    SetNewsHttp(&http_);
    app().SetDesktop(&desktop_);
  }
  void UseServer(const std::string& folder) {
    ASSERT_TRUE(WriteIniValue("sysSv", "NewsBaseUrl", server_.Base(folder)));
  }
  // Opens the panel in a fresh session (a program start).
  ComMenu_Form& Start() {
    NewSession();
    app().SetDesktop(&desktop_);
    return OpenPanel();
  }
  std::string FileText(const std::string& name) {
    return platform::ReadFile(Path(name)).value_or("<missing>");
  }

  NewsServer server_;
  ui::CurlHttp http_{ui::CurlHttpOptions{1000, 1500, "Zelvart"}};
  ui::FakeDesktop desktop_;
};

TEST_F(NoticesTest, ReadingTakesTheLastWellFormedLine) {
  struct Case {
    const char* bytes;
    const char* id;  // "" = no record
    const char* body;
  };
  const Case kCases[] = {
      {"A$ALL$d$t$b1\r\nB$1,4$d$t$b2\r\n", "B", "b2"},
      {"A$ALL$d$t$b1\r\nB$1$d\r\n", "A", "b1"},     // too few fields: skipped
      {"A$ALL$d$t$b\nody$extra\r\n", "A", "body"},  // a lone line feed is removed
      {"", "", ""},
      {"\xEF\xBB\xBFU$ALL$2026/12/01$お知らせ$本文^二行目", "U", "本文^二行目"},  // UTF-8
      {"\x82\xa0$ALL$d$t$b", "あ", "b"},                                          // CP932
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.bytes);
    ASSERT_TRUE(platform::WriteFileKeepingOldBytes(Path("news.txt"), c.bytes));
    const std::optional<NewsRecord> r = ReadNewsFile(Path("news.txt"));
    EXPECT_EQ(r.has_value(), *c.id != '\0');
    if (r) {
      EXPECT_EQ(r->id, c.id);
      EXPECT_EQ(r->body, c.body);
    }
  }
  EXPECT_FALSE(ReadNewsFile(Path("none.txt")).has_value());
}

TEST_F(NoticesTest, TargetsNameLayoutNumbersOrAll) {
  struct Case {
    const char* targets;
    std::int32_t layout;
    bool shown;
  };
  const Case kCases[] = {
      {"1,4,10", 1, true},  {"1,4,10", 4, true},   {"1,4,10", 10, true},
      {"1,4,10", 0, false}, {"1,4,10", 11, false}, {"1,4,10", 13, false},
      {"ALL", 7, true},     {"all", 7, false},     {"1, 4", 4, false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(NoticeTargetsLayout(c.targets, c.layout), c.shown) << c.targets << " " << c.layout;
  }
}

// A first start takes the current notice as read; a new id for the layout appears once, until
// the user acknowledges it.
TEST_F(NoticesTest, ANewNoticeAppearsOncePerId) {
  UseServer("news");
  server_.SetBody("N1$ALL$2026/12/01$ticker$body\r\n");
  Start();
  EXPECT_EQ(app().Loaded<MyMsg_Form>(), nullptr);
  EXPECT_EQ(FileText(kReadNewsFileName), "N1$ALL$2026/12/01$ticker$body\r\n");

  server_.SetBody("N2$0$2026/12/10$新機能のお知らせ$一行目^^三行目\r\n");
  ComMenu_Form& panel = Start();
  MyMsg_Form* notice = app().Loaded<MyMsg_Form>();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->Caption(), " ノルヴィクからのお知らせです  [2026/12/10]");
  EXPECT_EQ(notice->Label1.Caption(), "新機能のお知らせ");
  EXPECT_THAT(notice->List1.Items(), ElementsAre("一行目", "", "三行目"));
  EXPECT_FALSE(notice->UserClose());  // only "OK" closes it
  EXPECT_EQ(panel.PanelLive, -1);     // the panel's first activation still ran
  EXPECT_EQ(panel.Timer1.Interval(), 200);

  notice->Command1.UserClick();
  EXPECT_EQ(app().Loaded<MyMsg_Form>(), nullptr);
  panel.Command27.UserClick();
  EXPECT_EQ(app().Loaded<MyMsg_Form>(), nullptr);
  Start();
  EXPECT_EQ(app().Loaded<MyMsg_Form>(), nullptr);

  // Another id for other layouts only, or the same id with another body: nothing.
  server_.SetBody("N3$4,10$d$t$b\r\n");
  Start();
  EXPECT_EQ(app().Loaded<MyMsg_Form>(), nullptr);
  server_.SetBody("N2$0$d$t$other body\r\n");
  Start();
  EXPECT_EQ(app().Loaded<MyMsg_Form>(), nullptr);
  EXPECT_TRUE(boxes().Log().empty());
}

// A failed download keeps the last good news file and its notice; without an address nothing
// is fetched at all.
TEST_F(NoticesTest, AFailedDownloadKeepsTheLastGoodNews) {
  PutLines(kReadNewsFileName, {"OLD$ALL$d$t$b"});
  PutLines(kNewsFileName, {"NEW$ALL$2026/12/11$t$b"});
  for (const char* folder : {"", "missing", "silent"}) {
    SCOPED_TRACE(folder);
    if (*folder != '\0') UseServer(folder);
    const int requests = server_.Requests();
    Start();
    EXPECT_EQ(server_.Requests(), requests + (*folder == '\0' ? 0 : 1));
    EXPECT_EQ(FileText(kNewsFileName), "NEW$ALL$2026/12/11$t$b\r\n");
    ASSERT_NE(app().Loaded<MyMsg_Form>(), nullptr);  // the kept notice still shows
  }
}

TEST_F(NoticesTest, TheWindowScrollsPrintsAndOffersTheInstaller) {
  UseServer("news");
  PutLines(kReadNewsFileName, {"OLD$ALL$d$t$b"});
  server_.SetBody("N9$ALL$d$0123456789$行1^行2");
  Globals().LayoutNumber = 0;
  Start();
  MyMsg_Form* notice = app().Loaded<MyMsg_Form>();
  ASSERT_NE(notice, nullptr);

  // The ticker runs right to left and starts again at the right edge once it has left.
  const ui::Twips width = notice->Label1.Width();
  notice->Label1.SetLeft(0);
  loop().Advance(100);
  EXPECT_EQ(notice->Label1.Left(), -50);
  notice->Label1.SetLeft(-width + 20);
  loop().Advance(100);
  EXPECT_EQ(notice->Label1.Left(), notice->Width() - 50);

  notice->List1.UserSelect(1);
  EXPECT_EQ(notice->List1.ListIndex(), -1);

  notice->Command3.UserClick();
  EXPECT_THAT(desktop_.opened_files, ElementsAre(Path("tmp.txt")));
  EXPECT_EQ(FileText("tmp.txt"), platform::JoinFileLines({"行1", "行2"}).bytes);

  boxes().Expect("ｲﾝｽﾄｰﾗのﾀﾞｳﾝﾛｰﾄﾞ確認", "最新のｲﾝｽﾄｰﾗをﾀﾞｳﾝﾛｰﾄﾞします!!", ui::Answer::kCancel);
  notice->Command2.UserClick();
  EXPECT_TRUE(desktop_.opened_urls.empty());
  EXPECT_EQ(FileText(kReadNewsFileName), "OLD$ALL$d$t$b\r\n");
  boxes().Expect("ｲﾝｽﾄｰﾗのﾀﾞｳﾝﾛｰﾄﾞ確認", "再ｲﾝｽﾄｰﾙ", ui::Answer::kOk);
  notice->Command2.UserClick();
  EXPECT_THAT(desktop_.opened_urls, ElementsAre(server_.Base("news") + "ZelvartPro_SetUp_0.exe"));
  EXPECT_EQ(FileText(kReadNewsFileName), "N9$ALL$d$0123456789$行1^行2");
  EXPECT_NE(app().Loaded<MyMsg_Form>(), nullptr);  // the window stays open
}

}  // namespace
}  // namespace zelvart::testing
