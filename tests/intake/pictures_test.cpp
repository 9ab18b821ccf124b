// ctest: integration
#include "intake/pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "family/core/codepage.h"
#include "support/message_matcher.h"
#include "support/servers.h"
#include "support/test_env.h"

namespace hlv {
namespace {

namespace fs = std::filesystem;
using test::read_bytes;
using test::write_bytes;

const char* const question_title = "Przydałyby się pewne dodatkowe składniki programu...";

// A picture list document in `encoding`; the body is written here in Windows-1250.
std::string document(std::string_view encoding, std::string_view body) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"" + std::string(encoding) + "\"?>\n" + std::string(body);
  return encoding == "UTF-8" ? to_utf8(xml) : xml;
}

// The working folder is a folder of its own inside the test's folder, so that a name that
// climbs out of it would still land inside the test's folder, where the test looks for it.
struct Pictures : ::testing::Test {
  test::test_env env;
  test::temp_folder web;
  std::unique_ptr<test::http_folder_server> server;
  fs::path work = env.tmp / "work";

  void SetUp() override {
    fs::create_directory(work);
    env.rt.set_current_folder(work);
    env.rt.vars().set("net_connect_timeout", 2.0);
    env.rt.vars().set("net_low_speed_time", 2.0);
  }
  void serve(std::string_view doc) {
    fs::create_directories(web / "sounds");
    write_bytes(web / "sounds" / "wks_p.xml", doc);
    if (!server) server = std::make_unique<test::http_folder_server>(web.path());
    env.rt.vars().set("inst_host", " " + server->host() + " ");
  }
  std::vector<std::string> files() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(work)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<std::string> test_folder_files() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(env.tmp.path()))
      out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const auto& m : env.ui.messages())
      out.push_back(m.text + " / " + m.title + " / " + std::to_string(m.timeout_ms));
    return out;
  }
};

TEST_F(Pictures, AllThreePresentInAnyLetterCaseAsksNothing) {
  for (const char* f : {"PIC_O.JPG", "pic_d.jpg", "pic_c.JPG"}) write_bytes(work / f, "x");
  check_pictures(env.rt);
  EXPECT_TRUE(env.ui.events().empty());
}

TEST_F(Pictures, OneMissingAsksAndNoEndsIt) {
  for (const char* f : {"pic_d.jpg", "pic_c.jpg"}) write_bytes(work / f, "x");
  env.rt.vars().set("inst_host", std::string("obrazki.example"));
  env.ui.answer_next(answer::no);
  check_pictures(env.rt);
  ASSERT_EQ(env.ui.events().size(), 1u);
  auto q = env.ui.messages().at(0);
  EXPECT_THAT(q,
              test::is_message(
                  {.text = "Brak plików graficznych, czy mam je pobrać ze strony obrazki.example?",
                   .title = question_title,
                   .buttons = buttons::yes_no,
                   .timeout_ms = 0}));
  EXPECT_EQ(files(), (std::vector<std::string>{"pic_c.jpg", "pic_d.jpg"}));
}

TEST_F(Pictures, DownloadWritesEveryPlainNameInDocumentOrder) {
  write_bytes(work / "PIC_O.JPG", "old picture");
  std::string long_name = std::string(96, 'n') + ".jpgXYZ";
  serve(document("windows-1250",
                 "<lista>\n"
                 "  <!-- pictures of the intake card -->\n"
                 "  <plik><nazwa>pic_o.jpg</nazwa><dane>Żółw</dane></plik>\n"
                 "  <plik>\n    <nazwa>  pic_ost.JPG  </nazwa>\n    <dane>a</dane>\n"
                 "    <dane>b</dane>\n    <dane>ostatnia</dane>\n  </plik>\n"
                 "  <plik><n>only_name.jpg</n></plik>\n"
                 "  <plik><n></n><d>no name</d></plik>\n"
                 "  <plik><n>..\\x.jpg</n><d>1</d></plik>\n"
                 "  <plik><n>c:\\x.jpg</n><d>2</d></plik>\n"
                 "  <plik><n>" +
                     (env.tmp / "abs.jpg").string() +
                     "</n><d>3</d></plik>\n"
                     "  <plik><n>sub/x.jpg</n><d>4</d></plik>\n"
                     "  <plik><n>.</n><d>5</d></plik>\n"
                     "  <plik><n>..</n><d>6</d></plik>\n"
                     "  <plik><n>   </n><d>7</d></plik>\n"
                     "  <plik/>\n"
                     "  <plik><n>" +
                     long_name +
                     "</n><d><![CDATA[<&>]]></d></plik>\n"
                     "  <plik><n>twice.jpg</n><d>first</d></plik>\n"
                     "  <plik><n>twice.jpg</n><d>second</d></plik>\n"
                     "</lista>\n"));
  check_pictures(env.rt);

  std::string cut = long_name.substr(0, 100);
  std::vector<std::string> want = {"only_name.jpg", "PIC_O.JPG", "pic_ost.JPG", "twice.jpg", cut};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(files(), want);
  EXPECT_EQ(read_bytes(work / "PIC_O.JPG"), "Żółw");  // replaced, in Windows-1250
  EXPECT_EQ(read_bytes(work / "pic_ost.JPG"), "ostatnia");
  EXPECT_EQ(read_bytes(work / "only_name.jpg"), "");
  EXPECT_EQ(read_bytes(work / cut), "<&>");
  EXPECT_EQ(read_bytes(work / "twice.jpg"), "second");
  EXPECT_EQ(test_folder_files(), (std::vector<std::string>{"family", "work"}));

  const auto& ev = env.ui.events();
  ASSERT_EQ(ev.size(), 4u);
  EXPECT_THAT(ev[0].msg, test::is_message({.title = question_title}));
  EXPECT_EQ(ev[1].note.text, "Importuję dodatkowe elementy programu, czekaj...");
  EXPECT_EQ(ev[1].note.timeout_ms, 0);
  EXPECT_EQ(ev[2].what, recording_port::event::clear_notice);
  EXPECT_THAT(ev[3].msg, test::is_message(
                             {.text = "Pliki graficzne zostały pobrane...\npic_o.jpg, pic_ost.JPG, "
                                      "only_name.jpg, " +
                                      cut + ", twice.jpg, twice.jpg",
                              .title = "Gotowe...",
                              .timeout_ms = 3000}));

  // pic_o.jpg came, but pic_d.jpg and pic_c.jpg did not: the question comes again.
  env.ui.clear();
  env.ui.answer_next(answer::no);
  check_pictures(env.rt);
  EXPECT_EQ(env.ui.messages().size(), 1u);
}

TEST_F(Pictures, PrettyPrintedNamesAreTrimmedAndTheProgramsOwnFilesRefused) {
  write_bytes(work / "CON_PAR.MEM", "settings");
  serve(
      document("UTF-8",
               "<lista>\n"
               "  <plik>\n    <nazwa>\n\t\tpic_o.jpg\r\n\t</nazwa>\n    <dane>o</dane>\n  </plik>\n"
               "  <plik><n>\tpic_d.jpg </n><d>d</d></plik>\n"
               "  <plik><n>pic\tc.jpg</n><d>tab inside</d></plik>\n"
               "  <plik><n>pic\nx.jpg</n><d>line break inside</d></plik>\n"
               "  <plik><n>con_par.mem</n><d>elsewhere</d></plik>\n"
               "  <plik><n>DOR.MEM</n><d>x</d></plik>\n"
               "  <plik><n>HLV_KPT</n><d>x</d></plik>\n"
               "  <plik><n>lang.ger</n><d>x</d></plik>\n"
               "  <plik><n>values.KEY</n><d>x</d></plik>\n"
               "  <plik><n>mem.jpg</n><d>m</d></plik>\n"
               "</lista>\n"));
  check_pictures(env.rt);
  EXPECT_EQ(files(), (std::vector<std::string>{"CON_PAR.MEM", "HLV_KPT", "mem.jpg", "pic_d.jpg",
                                               "pic_o.jpg"}));
  EXPECT_EQ(read_bytes(work / "pic_o.jpg"), "o");
  EXPECT_EQ(read_bytes(work / "CON_PAR.MEM"), "settings");
  // Only what was written is reported as come.
  EXPECT_EQ(
      messages().back(),
      "Pliki graficzne zostały pobrane...\npic_o.jpg, pic_d.jpg, HLV_KPT, mem.jpg / Gotowe... "
      "/ 3000");
}

TEST_F(Pictures, EveryWindows1250ByteLoads) {
  // The five bytes the code page leaves unused go through as Windows does it, in a name too.
  std::string body = "<a><b><n>pic_\x81\x83\x88\x90\x98.jpg</n><d>";
  std::string content;
  for (int b = 0x20; b < 0x100; ++b)
    if (b != '<' && b != '&') content += static_cast<char>(b);
  serve(document("windows-1250", body + content + "</d></b></a>"));
  check_pictures(env.rt);
  EXPECT_EQ(read_bytes(env.rt.resolve("pic_\x81\x83\x88\x90\x98.jpg")), content);
  EXPECT_THAT(env.ui.messages().back(), test::is_message({.title = "Gotowe..."}));
}

TEST_F(Pictures, DeclaredEncodingIsHonoured) {
  for (const char* encoding : {"UTF-8", "windows-1250"}) {
    SCOPED_TRACE(encoding);
    fs::remove(work / "pic_d.jpg");
    serve(document(encoding, "<a><b><n>pic_d.jpg</n><d>Łódź, źdźbło, Ęą</d></b></a>"));
    check_pictures(env.rt);
    EXPECT_EQ(read_bytes(work / "pic_d.jpg"), "Łódź, źdźbło, Ęą");
  }
}

TEST_F(Pictures, DocumentWithNoEntriesStillEndsWithItsMessage) {
  serve(document("UTF-8", "<lista>\n</lista>"));
  check_pictures(env.rt);
  EXPECT_TRUE(files().empty());
  EXPECT_EQ(messages().back(), "Pliki graficzne zostały pobrane... / Gotowe... / 3000");
}

TEST_F(Pictures, ListThatCannotBeLoaded) {
  serve("<lista><plik><n>pic_o.jpg</n><d>x</d></plik>");  // not well-formed
  const std::string running = server->host();
  test::silent_listener silent;
  struct row {
    const char* what;
    std::string host;
    std::string path_file;  // the document on the server, when it is not the broken one
  } rows[] = {
      {"not well-formed", running, ""},
      {"no such document", running, "missing"},
      {"nothing on the port", "127.0.0.1:" + std::to_string(test::free_loopback_port()), ""},
      // Given up after the low-speed time of the fixture, not waited for without end.
      {"server that never answers", "127.0.0.1:" + std::to_string(silent.port()), ""},
      {"not a plain host", running + "/sounds/wks_p.xml?", ""},
      {"a scheme in the host", "http://" + running, ""},
      {"user information in the host", "user@" + running, ""},
      {"empty host", "", ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    if (r.path_file == "missing") fs::remove(web / "sounds" / "wks_p.xml");
    env.rt.vars().set("inst_host", r.host);
    env.ui.clear();
    check_pictures(env.rt);
    EXPECT_TRUE(files().empty());
    ASSERT_EQ(env.ui.events().size(), 4u);
    EXPECT_EQ(env.ui.events()[2].what, recording_port::event::clear_notice);
    EXPECT_EQ(messages().back(), "Niestety, są jakieś problemy z dostępem do " + r.host +
                                     ". Spróbuj następnym razem... / Nic z tego... / 3000");
  }
}

// A web server whose every answer is a body that never ends: `chunk` bytes every `interval`
// seconds. It ends by itself after a minute.
std::unique_ptr<test::server_process> endless_body_server(int chunk, double interval) {
  static const char* const script = R"(
import socket, sys, time
chunk, interval = int(sys.argv[1]), float(sys.argv[2])
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(4)
s.settimeout(60)
print("port", s.getsockname()[1], flush=True)
end = time.time() + 60
while time.time() < end:
    c, _ = s.accept()
    try:
        c.recv(65536)
        c.sendall(b"HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n<a>")
        while time.time() < end:
            c.sendall(b"x" * chunk)
            time.sleep(interval)
    except OSError:
        pass
    c.close()
)";
  return std::make_unique<test::server_process>(std::vector<std::string>{
      test::python_with("socket"), "-c", script, std::to_string(chunk), std::to_string(interval)});
}

// The whole download has a deadline, a minimum rate and a body limit: a server that trickles
// or sends without end is given up soon, with the message of a list that cannot be loaded.
TEST_F(Pictures, SlowOrEndlessBodyIsGivenUp) {
  struct row {
    const char* what;
    int chunk;
    double interval;
    double deadline, min_rate, low_speed_time, max_mb;
  } rows[] = {
      // 20 bytes a second pass the minimum rate, but not the deadline.
      {"deadline", 1, 0.05, 2, 1, 30, 32},
      // 10 bytes a second for two seconds are below the minimum rate.
      {"minimum rate", 1, 0.1, 60, 100, 2, 32},
      {"body limit", 65536, 0, 60, 1, 30, 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    auto endless = endless_body_server(r.chunk, r.interval);
    std::string host = "127.0.0.1:" + std::to_string(endless->port());
    env.rt.vars().set("inst_host", host);
    env.rt.vars().set("net_http_deadline", r.deadline);
    env.rt.vars().set("net_http_min_rate", r.min_rate);
    env.rt.vars().set("net_low_speed_time", r.low_speed_time);
    env.rt.vars().set("net_http_max_mb", r.max_mb);
    env.ui.clear();
    auto start = std::chrono::steady_clock::now();
    check_pictures(env.rt);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
    EXPECT_TRUE(files().empty());
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().back(), "Niestety, są jakieś problemy z dostępem do " + host +
                                     ". Spróbuj następnym razem... / Nic z tego... / 3000");
  }
}

// Entities declared in the list are replaced in its texts, but they cannot make the texts
// grow past the limit, and external ones read nothing.
TEST(PictureList, EntitiesAreReplacedWithinTheLimit) {
  test::temp_folder tmp;
  write_bytes(tmp / "secret.txt", "SECRET");
  const std::string dtd = "<?xml version=\"1.0\"?>\n<!DOCTYPE l [\n";
  std::string laughs = dtd + "<!ENTITY a0 \"hahahahaha\">\n";
  for (int i = 1; i <= 9; ++i)
    laughs += "<!ENTITY a" + std::to_string(i) + " \"" + [&] {
      std::string ten;
      for (int k = 0; k < 10; ++k) ten += "&a" + std::to_string(i - 1) + ";";
      return ten;
    }() + "\">\n";
  laughs += "]>\n<l><p><n>pic_o.jpg</n><d>&a9;</d></p></l>";
  // One entity of 10 000 bytes named 2 000 times: 20 MB from a document of 30 KB.
  std::string quadratic =
      dtd + "<!ENTITY b \"" + std::string(10000, 'b') + "\">\n]>\n<l><p><n>q</n><d>";
  for (int i = 0; i < 2000; ++i) quadratic += "&b;";
  quadratic += "</d></p></l>";
  std::vector<picture_entry> out;
  const std::size_t limit = std::size_t(16) << 20;

  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(parse_picture_list(laughs, out, limit));
  EXPECT_FALSE(parse_picture_list(quadratic, out, limit));
  EXPECT_TRUE(out.empty());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

  // Within the limit the same shapes load, with their entities replaced.
  std::string small = dtd + "<!ENTITY n \"pic_o.jpg\"><!ENTITY c \"&amp;x\">\n]>\n" +
                      "<l><p><n>&n;</n><d>[&c;&c;]</d></p></l>";
  ASSERT_TRUE(parse_picture_list(small, out, limit));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].name, "pic_o.jpg");
  EXPECT_EQ(out[0].content, "[&x&x]");
  EXPECT_TRUE(parse_picture_list(quadratic, out, std::size_t(32) << 20));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].content.size(), 20000000u);

  // External entities, a file or over the network, are never read.
  std::string external = dtd + "<!ENTITY f SYSTEM \"file://" + (tmp / "secret.txt").string() +
                         "\">\n<!ENTITY h SYSTEM \"http://127.0.0.1:1/x\">\n]>\n" +
                         "<l><p><n>x.jpg</n><d>[&f;&h;]</d></p></l>";
  ASSERT_TRUE(parse_picture_list(external, out, limit));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].content, "[]");

  // A document longer than the limit is not read at all.
  EXPECT_FALSE(parse_picture_list("<l><p><n>x</n><d>0123456789</d></p></l>", out, 20));
}

TEST_F(Pictures, FileThatCannotBeWrittenIsToldAndTheOthersAreWritten) {
  fs::create_directory(work / "pic_d.jpg");  // a folder where the picture should go
  std::string doc = document("UTF-8",
                             "<l><p><n>pic_o.jpg</n><d>o</d></p>"
                             "<p><n>pic_d.jpg</n><d>d</d></p>"
                             "<p><n>chinese.jpg</n><d>@</d></p>"
                             "<p><n>replaced.jpg</n><d>@</d><d>last</d></p>"
                             "<p><n>pic_c.jpg</n><d>c</d></p></l>");
  // A character Windows-1250 cannot hold, put in as UTF-8. Only the last content of an
  // entry counts, so one that an entry replaces does not keep its file from being written.
  for (auto at = doc.find('@'); at != std::string::npos; at = doc.find('@'))
    doc.replace(at, 1, "\xe4\xb8\xad");
  serve(doc);
  check_pictures(env.rt);
  EXPECT_EQ(read_bytes(work / "pic_o.jpg"), "o");
  EXPECT_EQ(read_bytes(work / "pic_c.jpg"), "c");
  EXPECT_TRUE(fs::is_directory(work / "pic_d.jpg"));
  EXPECT_FALSE(fs::exists(work / "chinese.jpg"));
  EXPECT_EQ(read_bytes(work / "replaced.jpg"), "last");
  auto m = env.ui.messages();
  ASSERT_EQ(m.size(), 3u);  // the question and one message for each file not written
  EXPECT_THAT(m[1], test::is_message(
                        {.text = ::testing::StartsWith("Nie mogę zapisać pliku pic_d.jpg:\n")}));
  EXPECT_THAT(m[2], test::is_message(
                        {.text = ::testing::StartsWith("Nie mogę zapisać pliku chinese.jpg:\n")}));
  for (std::size_t i = 1; i < m.size(); ++i) {
    EXPECT_THAT(m[i], test::is_message({.title = "Nic z tego...", .timeout_ms = 4000}));
  }
  EXPECT_EQ(env.ui.events().back().what, recording_port::event::clear_notice);
  EXPECT_EQ(files(),
            (std::vector<std::string>{"pic_c.jpg", "pic_d.jpg", "pic_o.jpg", "replaced.jpg"}));
}

TEST(PlainFileName, Table) {
  struct row {
    const char* name;
    bool plain;
  } rows[] = {{"pic_o.jpg", true},  {"pic ost.JPG", true}, {"Żółw.jpg", true}, {"..x.jpg", true},
              {"..\\x.jpg", false}, {"c:\\x.jpg", false},  {"c:x.jpg", false}, {"/etc/x", false},
              {"a/b", false},       {".", false},          {"..", false},      {"", false}};
  for (const auto& r : rows) EXPECT_EQ(plain_file_name(r.name), r.plain) << r.name;
}

}  // namespace
}  // namespace hlv
