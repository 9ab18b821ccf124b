#include "intake/akt_zlec.h"

#include <gtest/gtest.h>

#include "intake/list_k_o.h"
#include "intake/outbox.h"
#include "support/intake_env.h"
#include "support/lines.h"
#include "support/message_matcher.h"

namespace hlv {
namespace {

namespace fs = std::filesystem;
using test::read_bytes;
using test::split_crlf;
using test::write_bytes;

const datetime opened_at{date{2026, 12, 22}, 9, 30, 0};

struct scripted_checklist : card_navigator {
  std::function<void(list_k_o&)> user;
  int opened = 0;
  runtime* rt = nullptr;
  void open_checklist() override {
    ++opened;
    list_k_o screen(*rt);
    screen.activate();
    if (user) user(screen);
  }
};

std::vector<std::string> lines_with(const std::string& text, std::string_view key) {
  std::vector<std::string> out;
  for (auto& l : split_crlf(text))
    if (l.starts_with(key)) out.push_back(l);
  return out;
}

struct card_env : test::intake_env {
  card_env() {
    use_share();
    rows.read_file(test::intake_data("zlecenia.txt"));
    nav.rt = &rt;
  }
  c_zlec rows;
  scripted_checklist nav;
  akt_zlec open_card(int order) {
    akt_zlec card(rt, rows, nav, order, 2);
    card.open();
    return card;
  }
  std::string sent(int order) const { return read_bytes(share / intake_record_name(order)); }
  bool in_share(const std::string& name) const { return fs::exists(share / name); }
  bool in_advisor_folder(const std::string& name) const {
    return fs::exists(advisor_folder() / name);
  }
};

TEST(IntakeCard, OpeningWithoutRecordSendsAnEmptyOneAtOnce) {
  card_env env;
  env.rt.vars().cell("tb_wyn", 4, 2) = 1.0;  // left from another card
  akt_zlec card = env.open_card(4711);
  EXPECT_EQ(card.caption(), "ZLECENIE: 4711/1  2026.12.20,    DORADCA: Jan Nowak");
  EXPECT_EQ(card.header1(), "WA 12345 - osobowy");
  EXPECT_EQ(card.header2(), "[1201] - Jan Kowalski");
  EXPECT_EQ(card.page(), card_page::basic);
  EXPECT_FALSE(card.maximize());
  EXPECT_EQ(card.odometer_text(), "0");
  EXPECT_EQ(card.mark_count(), 0);
  EXPECT_EQ(load_tb_wyn(env.rt), checklist_table{});

  intake_state empty;
  empty.order = 4711;
  empty.employee = 7;
  empty.advisor = 12;
  EXPECT_EQ(env.sent(4711), format_intake_record(empty, opened_at));
  EXPECT_FALSE(env.in_advisor_folder("z_004711.zlc"));  // erased after the send
  EXPECT_TRUE(env.ui.messages().empty());
  EXPECT_EQ(card.activations(), 1);
}

TEST(IntakeCard, CaptionsHeaderLinesAndPicturesByKind) {
  card_env env;
  env.rt.vars().set("con_full", std::string("T"));
  write_bytes(env.tmp / "pic_dot.jpg", "van");  // letter case differs on disk
  write_bytes(env.tmp / "PIC_C.JPG", "truck");
  struct {
    int order;
    const char* header1;
    const char* picture;
    bool stretched, found;
  } cases[] = {
      {4712, "wa 54321 - dostawczy", "pic_dot.JPG", false, true},
      {12, "KR 9Z - ciężarowy", "pic_c.JPG", true, true},
      {123, "GD 777 - ", "pic_dot.JPG", false, true},     // kind "d": van picture, no word
      {4715, "SK 4715 - ", "pic_ost.JPG", false, false},  // no kind
      {1, "PO 1 - osobowy", "pic_ost.JPG", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.order);
    akt_zlec card = env.open_card(c.order);
    EXPECT_EQ(card.header1(), c.header1);
    EXPECT_TRUE(card.maximize());
    const vehicle_picture& p = card.picture();
    EXPECT_EQ(p.file, c.picture);
    EXPECT_EQ(p.stretched, c.stretched);
    EXPECT_EQ(p.path.has_value(), c.found);
    EXPECT_EQ(p.placeholder.empty(), c.found);
  }
  akt_zlec card = env.open_card(12);
  EXPECT_EQ(card.caption(), "ZLECENIE: 12/1            ,    DORADCA: Jan Nowak");  // no date
  EXPECT_EQ(card.header2(), "[1205] - Przedsiębiorstwo Transportowe \"Śląsk\" Sp. z o.o.");
  EXPECT_EQ(card.picture().path, env.tmp / "PIC_C.JPG");
  akt_zlec ost = env.open_card(1);
  EXPECT_EQ(ost.picture().placeholder, "Brak rysunku pojazdu (pic_ost.JPG)");
}

TEST(IntakeCard, RecordAndNotesAreMergedSentAndTheNotesFileDeleted) {
  card_env env;
  env.put_in_share("z_004711.zlc", read_bytes(test::intake_data("z_004711.zlc")));
  env.put_in_share("u_004711.zlc", read_bytes(test::intake_data("u_004711.zlc")));
  akt_zlec card = env.open_card(4711);

  intake_state want;
  want.order = 4711;
  want.employee = 7;
  want.advisor = 12;
  ASSERT_TRUE(read_record_file(test::intake_data("z_004711.zlc"), want));
  ASSERT_TRUE(read_record_file(test::intake_data("u_004711.zlc"), want));
  EXPECT_EQ(card.state(), want);
  EXPECT_EQ(card.odometer_text(), "98765");
  EXPECT_TRUE(card.selected(card_toggle::fuel_75));
  EXPECT_TRUE(card.selected(card_toggle::fuel_50));
  EXPECT_EQ(card.mark_count(), 2);
  EXPECT_EQ(card.mark_counter(), 2);
  EXPECT_EQ(as_number(env.rt.vars().cell("tb_wyn", 3, 1)), 1);  // from the notes file
  EXPECT_EQ(as_number(env.rt.vars().cell("tb_wyn", 14, 1)), 12);
  EXPECT_EQ(env.sent(4711), format_intake_record(want, opened_at));
  EXPECT_FALSE(env.in_share("u_004711.zlc"));
  EXPECT_TRUE(env.in_advisor_folder("u_004711.zlc"));  // a fetched file stays
  card.end();
  EXPECT_TRUE(card.closed());

  // The second opening finds the office's notes in the record and no notes file.
  env.clk.advance_seconds(60);
  akt_zlec again = env.open_card(4711);
  // The long notes line comes back as the pieces it was written in.
  EXPECT_EQ(again.notes(), "Klient odbierze auto po 16:00\r\n" + std::string(50, 'A') + "\r\n" +
                               std::string(10, 'A') + " " + std::string(39, 'B') + "\r\n");
  EXPECT_EQ(again.odometer_text(), "98765");
  EXPECT_EQ(lines_with(env.sent(4711), "UWAGI").size(), 3u);
  EXPECT_EQ(split_crlf(env.sent(4711))[0], "TIME_REJ  |2026.12.22 09:31:00");
}

TEST(IntakeCard, ZapiszWritesTheHighestFuelAndTheChecklist) {
  card_env env;
  env.put_in_share("z_000012.zlc", test::signed_record("PALIWO    | 75\r\nJAZDA_PROB|TAK\r\n"));
  env.put_in_share("u_000012.zlc", "PALIWO    | 50\r\nUWAGI     |od biura\r\n");
  akt_zlec card = env.open_card(12);
  EXPECT_TRUE(card.selected(card_toggle::fuel_75));
  EXPECT_TRUE(card.selected(card_toggle::fuel_50));
  EXPECT_TRUE(card.selected(card_toggle::test_drive_tak));
  EXPECT_FALSE(card.selected(card_toggle::test_drive_nie));
  EXPECT_FALSE(card.selected(card_toggle::wash_nie));  // no MYCIE_POJA line selects nothing

  env.nav.user = [](list_k_o& s) {
    s.tap(3, checklist_column::state, checklist_sign::minus);
    s.tap(3, checklist_column::consent, checklist_sign::plus);
    s.done();
  };
  card.checklist();
  EXPECT_EQ(env.nav.opened, 1);
  EXPECT_EQ(card.activations(), 2);
  // The record sent at opening does not hold the checklist yet.
  EXPECT_EQ(lines_with(env.sent(12), "STAN-03")[0], "STAN-03   | 0");

  env.clk.advance_seconds(5);
  card.save();
  EXPECT_TRUE(card.closed());
  std::string rec = env.sent(12);
  auto lines = split_crlf(rec);
  EXPECT_EQ(lines[0], "TIME_REJ  |2026.12.22 09:30:05");
  EXPECT_EQ(lines[4], "PALIWO    | 75");
  EXPECT_EQ(lines[5], "JAZDA_PROB|TAK");
  EXPECT_EQ(lines[6], "MYCIE_POJA|NIE");
  EXPECT_EQ(lines_with(rec, "STAN-03")[0], "STAN-03   |-1");
  EXPECT_EQ(lines_with(rec, "ZGODA-03")[0], "ZGODA-03  | 1");
  EXPECT_EQ(lines_with(rec, "UWAGI"), (std::vector<std::string>{"UWAGI     |od biura"}));
  EXPECT_FALSE(env.in_advisor_folder("z_000012.zlc"));
}

TEST(IntakeCard, TogglesAreIndependentAndShowTheirColour) {
  card_env env;
  akt_zlec card = env.open_card(4711);
  const card_toggle all[] = {
      card_toggle::fuel_100,       card_toggle::fuel_75,     card_toggle::fuel_50,
      card_toggle::fuel_25,        card_toggle::fuel_0,      card_toggle::test_drive_tak,
      card_toggle::test_drive_nie, card_toggle::wash_tak,    card_toggle::wash_nie,
      card_toggle::interior_tak,   card_toggle::interior_nie};
  for (card_toggle t : all) EXPECT_FALSE(card.selected(t));
  for (card_toggle tapped : all) {
    card.tap(tapped);
    for (card_toggle t : all) EXPECT_EQ(card.selected(t), t == tapped);
    EXPECT_EQ(akt_zlec::toggle_color(card.selected(tapped)), (rgb_color{0, 255, 0}));
    card.tap(tapped);
    EXPECT_EQ(akt_zlec::toggle_color(card.selected(tapped)), (rgb_color{192, 192, 192}));
  }
  card.tap(card_toggle::wash_tak);
  card.tap(card_toggle::wash_nie);
  card.tap(card_toggle::fuel_0);
  card.tap(card_toggle::fuel_25);
  card.save();
  auto lines = split_crlf(env.sent(4711));
  EXPECT_EQ(lines[4], "PALIWO    | 25");
  EXPECT_EQ(lines[6], "MYCIE_POJA|TAK");
}

TEST(IntakeCard, OdometerBox) {
  card_env env;
  akt_zlec card = env.open_card(4711);
  struct {
    const char* text;
    bool taken;
    const char* shown;
  } steps[] = {{"12", true, "12"},
               {"12a", false, "12"},
               {"-5", false, "12"},
               {"1 2", false, "12"},
               {"12345678", true, "12345678"},
               {"123456789", false, "12345678"},
               {"", true, ""},
               {"007", true, "007"}};
  for (const auto& s : steps) {
    EXPECT_EQ(card.odometer_edited(s.text), s.taken) << s.text;
    EXPECT_EQ(card.odometer_text(), s.shown) << s.text;
  }
  EXPECT_EQ(card.state().odometer, 7);
  card.odometer_edited("99999999");
  card.save();
  EXPECT_EQ(split_crlf(env.sent(4711))[3], "LICZNIK   |99999999");
}

TEST(IntakeCard, DamageMarks) {
  card_env env;
  akt_zlec card = env.open_card(4711);
  card.pointer_moved(33, 44);
  EXPECT_EQ(card.pointer_x(), 33);
  EXPECT_EQ(card.pointer_y(), 44);
  card.tap_picture(10, 20);
  card.tap_picture(30, 40);
  card.tap_picture(7, 120);
  EXPECT_EQ(card.pointer_x(), 7);
  EXPECT_EQ(card.pointer_y(), 120);
  EXPECT_EQ(card.mark_count(), 3);
  card.tap_mark(1);
  EXPECT_EQ(card.mark_count(), 2);
  EXPECT_EQ(card.mark_counter(), 3);
  EXPECT_FALSE(card.marks()[1].shown);
  card.tap_mark(1);  // a hidden mark cannot be ticked again
  EXPECT_EQ(card.mark_count(), 2);
  EXPECT_EQ(akt_zlec::mark_box_origin(card.marks()[2], 14, 14), (std::pair{0, 113}));
  card.save();
  EXPECT_EQ(lines_with(env.sent(4711), "ZNAK"),
            (std::vector<std::string>{"ZNAK      |   10   20", "ZNAK      |    7  120"}));

  // Reading the record back: the marks where they were, written back alike.
  akt_zlec again = env.open_card(4711);
  EXPECT_EQ(again.marks(), (std::vector<damage_mark>{{10, 20, true}, {7, 120, true}}));
  EXPECT_EQ(again.mark_count(), 2);
  EXPECT_EQ(again.mark_counter(), 2);
  again.save();
  EXPECT_EQ(lines_with(env.sent(4711), "ZNAK"),
            (std::vector<std::string>{"ZNAK      |   10   20", "ZNAK      |    7  120"}));

  akt_zlec third = env.open_card(4711);
  third.tap_picture(1, 1);
  third.tap_picture(2, 2);
  third.tap_picture(3, 3);
  third.clear_marks();
  EXPECT_EQ(third.mark_count(), 0);
  EXPECT_EQ(third.mark_counter(), 0);
  third.tap_picture(50, 60);
  EXPECT_EQ(third.mark_count(), 1);
  EXPECT_EQ(third.mark_counter(), 1);
  third.save();
  EXPECT_EQ(lines_with(env.sent(4711), "ZNAK"),
            (std::vector<std::string>{"ZNAK      |   50   60"}));
}

TEST(IntakeCard, NotesPageAndLeavingWithoutSaving) {
  card_env env;
  akt_zlec card = env.open_card(4711);
  std::string at_opening = env.sent(4711);
  card.show_page(card_page::notes);
  EXPECT_EQ(card.page(), card_page::notes);
  card.notes_edited("pierwsza\ndruga\r\ntrzecia\r");
  EXPECT_EQ(card.notes(), "pierwsza\r\ndruga\r\ntrzecia\r\n");
  card.show_page(card_page::basic);
  card.tap(card_toggle::fuel_100);
  env.nav.user = [](list_k_o& s) {
    s.tap(1, checklist_column::state, checklist_sign::plus);
    s.done();
  };
  card.checklist();
  card.end();  // Escape and "Koniec pracy"
  EXPECT_TRUE(card.closed());
  EXPECT_EQ(env.sent(4711), at_opening);

  akt_zlec saved = env.open_card(4711);
  saved.notes_edited("pierwsza\nd\n");
  saved.save();
  EXPECT_EQ(lines_with(env.sent(4711), "UWAGI"),
            (std::vector<std::string>{"UWAGI     |pierwsza", "UWAGI     |d"}));
}

TEST(IntakeCard, FailedSendKeepsTheRecordAndTheNextOpeningSendsItAgain) {
  card_env env;
  akt_zlec card = env.open_card(4711);
  card.odometer_edited("4321");
  card.tap_picture(5, 6);
  env.put_in_share("u_004711.zlc", "UWAGI     |przyszło później\r\n");
  fs::path share = env.share.path();
  fs::rename(share, share.string() + ".away");  // the share drops out
  env.ui.clear();
  card.save();
  EXPECT_TRUE(card.closed());  // closes all the same
  ASSERT_EQ(env.ui.messages().size(), 1u);
  message m = env.ui.messages()[0];
  EXPECT_THAT(m, test::is_message({.text = "Spróbuj ponownie...",
                                   .title = "Transfer nieudany...",
                                   .buttons = buttons::ok,
                                   .timeout_ms = 4000}));
  ASSERT_TRUE(env.in_advisor_folder("z_004711.zlc"));

  // Opened while the share is still away: the card starts from the waiting record and says so.
  env.ui.clear();
  {
    akt_zlec offline = env.open_card(4711);
    EXPECT_EQ(offline.odometer_text(), "4321");
    ASSERT_FALSE(env.ui.notices().empty());
    EXPECT_EQ(env.ui.notices()[0].text,
              "Brak połączenia z wymianą: karta zaczyna od zapisu tego tabletu, który czeka na "
              "wysłanie.");
    offline.end();
  }
  ASSERT_TRUE(env.in_advisor_folder("z_004711.zlc"));

  // Back again, with the record sent at the first opening gone from the share (as an FTP send
  // deletes it first): the card goes on from the unsent record and sends it.
  fs::rename(share.string() + ".away", share);
  fs::remove(share / "z_004711.zlc");
  env.clk.advance_seconds(60);
  env.ui.clear();
  akt_zlec again = env.open_card(4711);
  EXPECT_EQ(again.odometer_text(), "4321");
  EXPECT_EQ(again.marks(), (std::vector<damage_mark>{{5, 6, true}}));
  EXPECT_EQ(again.notes(), "przyszło później\r\n");  // the notes file merged on top
  EXPECT_FALSE(env.in_advisor_folder("z_004711.zlc"));
  EXPECT_EQ(split_crlf(env.sent(4711))[3], "LICZNIK   |    4321");
  EXPECT_TRUE(env.ui.messages().empty());
}

// A record waiting in the outbox meets the exchange folder's record at the next opening. What
// decides is what each side changed since the base (the last record the tablet sent or
// fetched), never the time stamps: the waiting record below is always the older by its clock.
TEST(IntakeCard, WaitingRecordIsMergedWithWhatChangedInTheExchange) {
  auto record = [](std::int64_t odometer, int fuel, std::vector<damage_mark> marks,
                   std::string notes, int hour) {
    intake_state s;
    s.order = 4711;
    s.employee = 7;
    s.odometer = odometer;
    if (fuel) s.fuel[static_cast<std::size_t>(fuel)] = true;  // by fuel_levels
    s.marks = std::move(marks);
    s.notes = std::move(notes);
    return format_intake_record(s, datetime{date{2026, 12, 22}, hour, 0, 0});
  };
  const damage_mark m1{10, 10, true}, m2{20, 20, true}, m3{30, 30, true};
  const std::string full = record(100, 2, {m1, m2}, "z biura\r\n", 8);
  struct {
    const char* what;
    std::optional<std::string> base;
    std::string waiting, exchange;
    std::vector<std::string> want;  // LICZNIK, PALIWO, then the UWAGI and ZNAK lines
    bool told;
  } cases[] = {
      {"exchange unchanged: the waiting record goes as it is",
       full,
       record(150, 2, {m1, m2}, "z biura\r\n", 6),
       full,
       {"LICZNIK   |     150", "PALIWO    | 50", "UWAGI     |z biura", "ZNAK      |   10   10",
        "ZNAK      |   20   20"},
       false},
      {"an intake cleared on purpose stays cleared",
       full,
       record(0, 0, {}, "", 6),
       full,
       {"LICZNIK   |       0", "PALIWO    |  0"},
       false},
      {"another record arrived meanwhile: both are kept",
       record(100, 0, {m1}, "", 7),
       record(100, 1, {m1, m2}, "", 6),
       record(120, 0, {m1, m3}, "z biura\r\n", 9),
       {"LICZNIK   |     120", "PALIWO    | 75", "UWAGI     |z biura", "ZNAK      |   10   10",
        "ZNAK      |   20   20", "ZNAK      |   30   30"},
       true},
      {"both read the odometer: the tablet's stays, the other one is noted",
       record(100, 0, {}, "", 7),
       record(150, 0, {}, "", 6),
       record(140, 0, {}, "", 9),
       {"LICZNIK   |     150", "PALIWO    |  0", "UWAGI     |Drugi zapis: licznik 140"},
       true},
      {"no base: nothing of the exchange's record is dropped",
       std::nullopt,
       record(150, 0, {m2}, "", 6),
       full,
       {"LICZNIK   |     150", "PALIWO    | 50", "UWAGI     |z biura",
        "UWAGI     |Drugi zapis: licznik 100", "ZNAK      |   20   20", "ZNAK      |   10   10"},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    card_env env;
    fs::create_directories(env.advisor_folder() / "baza");
    if (c.base) write_bytes(env.advisor_folder() / "baza" / "z_004711.zlc", *c.base);
    write_bytes(env.advisor_folder() / "z_004711.zlc", c.waiting);
    env.put_in_share("z_004711.zlc", c.exchange);
    akt_zlec card = env.open_card(4711);
    std::vector<std::string> got;
    for (const auto& l : split_crlf(env.sent(4711)))
      if (l.starts_with("LICZNIK") || l.starts_with("PALIWO") || l.starts_with("UWAGI") ||
          l.starts_with("ZNAK"))
        got.push_back(l);
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(!env.ui.messages().empty(), c.told);
    EXPECT_FALSE(env.in_advisor_folder("z_004711.zlc"));
    // What was sent is the base of the next edit.
    EXPECT_EQ(read_bytes(env.advisor_folder() / "baza" / "z_004711.zlc"), env.sent(4711));
  }
}

TEST(IntakeCard, UnsentRecordOutlivesAnOpeningThatCannotWriteTheMergedOne) {
  card_env env;
  const std::string unsent = "TIME_REJ  |2026.12.21 09:00:00\r\nLICZNIK   |111\r\n";
  write_bytes(env.advisor_folder() / "z_004711.zlc", unsent);
  env.put_in_share("z_004711.zlc",
                   test::signed_record("TIME_REJ  |2026.12.20 09:00:00\r\nLICZNIK   |222\r\n"));
  {
    test::file_size_limit nearly_full_disk(500);  // room for the small files, not the record
    akt_zlec card = env.open_card(4711);
    EXPECT_EQ(card.odometer_text(), "111");
  }
  ASSERT_FALSE(env.ui.messages().empty());
  EXPECT_THAT(env.ui.messages().back(),
              test::is_message({.text = ::testing::StartsWith("Nie mogę zapisać pliku")}));
  // The fetch brought the older record over it; the unsent one must still be there.
  EXPECT_EQ(read_bytes(env.advisor_folder() / "z_004711.zlc"), unsent);
}

TEST(IntakeCard, WithoutExchangeRecordsStayInTheAdvisorFolder) {
  card_env env;
  env.rt.vars().set("con_lok", 0.0);
  akt_zlec card = env.open_card(4711);
  card.odometer_edited("500");
  card.tap(card_toggle::interior_tak);
  card.save();
  EXPECT_TRUE(card.closed());
  EXPECT_TRUE(env.ui.messages().empty());
  EXPECT_FALSE(env.in_share("z_004711.zlc"));
  std::string kept = read_bytes(env.advisor_folder() / "z_004711.zlc");
  EXPECT_EQ(split_crlf(kept)[3], "LICZNIK   |     500");

  akt_zlec again = env.open_card(4711);  // goes on where the last save left off
  EXPECT_EQ(again.odometer_text(), "500");
  EXPECT_TRUE(again.selected(card_toggle::interior_tak));
}

TEST(IntakeCard, RecordThatCannotBeWrittenIsNotSentAndKeepsTheCardOpen) {
  card_env env;
  env.put_in_share("u_004711.zlc", "UWAGI     |z biura\r\n");
  akt_zlec card = env.open_card(4711);
  std::string at_opening = env.sent(4711);
  card.odometer_edited("777");
  card.notes_edited(std::string(3000, 'n'));
  env.ui.clear();
  {
    test::file_size_limit full_disk(1000);
    card.save();
  }
  EXPECT_FALSE(card.closed());
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_THAT(env.ui.messages()[0],
              test::is_message({.text = ::testing::StartsWith(
                                    "Nie mogę zapisać pliku doks_000012\\z_004711.zlc:\n"),
                                .title = "Nic z tego..."}));
  EXPECT_EQ(env.sent(4711), at_opening);
  card.notes_edited("krótko");
  card.save();
  EXPECT_TRUE(card.closed());
  EXPECT_EQ(split_crlf(env.sent(4711))[3], "LICZNIK   |     777");

  // At opening: the notes file stays in the share while its content is in no record.
  env.put_in_share("u_004711.zlc", "UWAGI     |z biura\r\n");
  fs::remove_all(env.advisor_folder());
  write_bytes(env.advisor_folder(), "a file where the folder should be");
  env.ui.clear();
  akt_zlec blocked = env.open_card(4711);
  EXPECT_TRUE(env.in_share("u_004711.zlc"));
  ASSERT_FALSE(env.ui.messages().empty());
  EXPECT_THAT(env.ui.messages().back(),
              test::is_message({.text = ::testing::StartsWith("Nie mogę zapisać pliku")}));
}

// A record cut in the middle of its last mark, and a notes file whose checksum is wrong: neither
// is read, a copy of each is kept aside as it came, the advisor is told once, and both stay in
// the exchange folder as they are: the tablet's record waits rather than replace the office's.
TEST(IntakeCard, DamagedRecordOrNotesFileIsKeptAsideAndNotRead) {
  card_env env;
  intake_state full;
  full.order = 4711;
  full.odometer = 5000;
  full.marks = {{100, 100, true}, {512, 300, true}};
  std::string whole = format_intake_record(full, opened_at);
  std::string cut = whole.substr(0, whole.find("  512  300") + 8);  // "  512  3"
  std::string notes = test::signed_record("UWAGI     |od biura\r\n");
  notes.replace(notes.find("od biura"), 8, "od Biura");
  env.put_in_share("z_004711.zlc", cut);
  env.put_in_share("u_004711.zlc", notes);
  akt_zlec card = env.open_card(4711);

  auto m = env.ui.messages();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_THAT(
      m[0],
      test::is_message(
          {.text = ::testing::AllOf(
               ::testing::StartsWith("Plik z_004711.zlc z wymiany jest uszkodzony"),
               ::testing::HasSubstr("doks_000012\\uszkodzone\\z_004711.zlc.20261222_093000"))}));
  EXPECT_THAT(m[1], test::is_message({.text = ::testing::StartsWith(
                                          "Plik u_004711.zlc z wymiany jest uszkodzony")}));
  EXPECT_EQ(read_bytes(env.advisor_folder() / "uszkodzone" / "z_004711.zlc.20261222_093000"), cut);
  EXPECT_EQ(read_bytes(env.advisor_folder() / "uszkodzone" / "u_004711.zlc.20261222_093000"),
            notes);
  EXPECT_THAT(
      m[0], test::is_message({.text = ::testing::HasSubstr("Zapis w wymianie zostaje bez zmian")}));
  EXPECT_TRUE(card.marks().empty());
  EXPECT_EQ(card.notes(), "");
  EXPECT_EQ(env.sent(4711), cut);
  EXPECT_TRUE(env.in_advisor_folder("z_004711.zlc"));
  EXPECT_EQ(read_bytes(env.share / "u_004711.zlc"), notes);

  // "ZAPISZ" meets the same record: one box, no second copy aside, the record still waits.
  card.odometer_edited("777");
  env.ui.clear();
  card.save();
  EXPECT_TRUE(card.closed());
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_THAT(env.ui.messages()[0],
              test::is_message(
                  {.text = ::testing::StartsWith("Plik z_004711.zlc z wymiany jest uszkodzony")}));
  EXPECT_EQ(env.sent(4711), cut);
  EXPECT_TRUE(env.in_advisor_folder("z_004711.zlc"));
  int copies = 0;
  for (const auto& e : fs::directory_iterator(env.advisor_folder() / "uszkodzone"))
    copies += e.path().filename().string().starts_with("z_004711.zlc.");
  EXPECT_EQ(copies, 1);

  // The office writes it whole: the next round merges the two and sends them.
  intake_state mended = full;
  mended.notes = "poprawione\r\n";
  env.put_in_share("z_004711.zlc", format_intake_record(mended, opened_at));
  EXPECT_EQ(outbox_round(env.rt).sent, 1);
  EXPECT_EQ(lines_with(env.sent(4711), "ZNAK").size(), 2u);
  EXPECT_EQ(lines_with(env.sent(4711), "LICZNIK"),
            (std::vector<std::string>{"LICZNIK   |     777"}));
  EXPECT_FALSE(env.in_advisor_folder("z_004711.zlc"));
}

// A send that fails at the opening leaves the office's notes file in the exchange folder; the
// outbox deletes it once the record holding the notes has been sent. A newer notes file that the
// office wrote meanwhile goes into the record that the outbox sends, as the opening would have
// read it: its notes in place of the earlier ones.
TEST(IntakeCard, OfficeNotesLeaveTheExchangeOnlyWithTheRecordThatHoldsThem) {
  for (bool office_writes_again : {false, true}) {
    SCOPED_TRACE(office_writes_again ? "newer notes meanwhile" : "same notes");
    card_env env;
    env.put_in_share("u_004711.zlc", "UWAGI     |od biura\r\n");
    fs::create_directory(env.share / "z_004711.zlc");  // the record cannot be put in place
    akt_zlec card = env.open_card(4711);
    EXPECT_EQ(card.notes(), "od biura\r\n");
    EXPECT_TRUE(env.in_share("u_004711.zlc"));
    ASSERT_TRUE(env.in_advisor_folder("z_004711.zlc"));

    fs::remove(env.share / "z_004711.zlc");
    if (office_writes_again) env.put_in_share("u_004711.zlc", "UWAGI     |jeszcze raz\r\n");
    outbox_round_result r = outbox_round(env.rt);
    EXPECT_EQ(r.sent, 1);
    EXPECT_EQ(lines_with(env.sent(4711), "UWAGI"),
              (std::vector<std::string>{office_writes_again ? "UWAGI     |jeszcze raz"
                                                            : "UWAGI     |od biura"}));
    EXPECT_FALSE(env.in_share("u_004711.zlc"));
    EXPECT_FALSE(env.in_advisor_folder("baza/u_004711.zlc"));
  }
}

// A full disk: "ZAPISZ" tells and stays, leaving asks, and an intake left so is kept in memory:
// the card of that order starts from it and the outbox writes and sends it once it can.
TEST(IntakeCard, IntakeThatCannotBeWrittenIsKeptAndLeavingAsks) {
  card_env env;
  {
    akt_zlec card = env.open_card(4711);
    card.odometer_edited("31337");
    card.tap_picture(40, 50);
    env.ui.clear();
    {
      test::file_size_limit full_disk(300);
      card.save();
      EXPECT_FALSE(card.closed());
      EXPECT_TRUE(card.unsaved());
      env.ui.answer_next(answer::no);
      card.end();
      EXPECT_FALSE(card.closed());
      env.ui.answer_next(answer::yes);
      card.end();
      EXPECT_TRUE(card.closed());
    }
    auto m = env.ui.messages();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_THAT(m[0], test::is_message({.text = ::testing::StartsWith("Nie mogę zapisać pliku")}));
    // The second asks whether to leave; a tap on Enter keeps the card.
    EXPECT_THAT(m[1], test::is_message({.buttons = buttons::yes_no, .default_button = 2}));
  }
  EXPECT_EQ(outbox_count(env.rt, 12), 1u);
  EXPECT_FALSE(env.in_advisor_folder("z_004711.zlc"));
  {
    test::file_size_limit full_disk(300);
    akt_zlec again = env.open_card(4711);  // cannot write either, but starts from memory
    EXPECT_EQ(again.odometer_text(), "31337");
    again.end();  // asks; the recording port answers with the default: stay
    EXPECT_FALSE(again.closed());
  }
  outbox_round(env.rt);
  EXPECT_EQ(outbox_count(env.rt, 12), 0u);
  EXPECT_EQ(split_crlf(env.sent(4711))[3], "LICZNIK   |   31337");
  EXPECT_EQ(lines_with(env.sent(4711), "ZNAK"),
            (std::vector<std::string>{"ZNAK      |   40   50"}));
}

// The office writes the record while the card is open: "ZAPISZ" fetches it first and sends
// both intakes merged, and says so.
TEST(IntakeCard, ZapiszMergesARecordThatChangedWhileTheCardWasOpen) {
  card_env env;
  akt_zlec card = env.open_card(4711);
  intake_state office;
  office.order = 4711;
  office.odometer = 900;
  office.marks = {{60, 70, true}};
  env.put_in_share("z_004711.zlc", format_intake_record(office, opened_at));
  card.tap_picture(10, 20);
  card.tap(card_toggle::wash_tak);
  env.ui.clear();
  card.save();
  EXPECT_TRUE(card.closed());
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_THAT(env.ui.messages()[0], test::is_message({.title = "Przyjęcie pojazdu"}));
  auto lines = split_crlf(env.sent(4711));
  EXPECT_EQ(lines[3], "LICZNIK   |     900");
  EXPECT_EQ(lines[6], "MYCIE_POJA|TAK");
  EXPECT_EQ(lines_with(env.sent(4711), "ZNAK"),
            (std::vector<std::string>{"ZNAK      |   10   20", "ZNAK      |   60   70"}));
}

}  // namespace
}  // namespace hlv
