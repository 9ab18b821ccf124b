/*
 * Drives an akt_zlec card through opening, editing, saving and leaving, and checks both what the
 * card reports and the exact record text that reaches the share. Each test builds a card_env, puts
 * files into the share or the advisor folder, and then opens a card, which already merges what it
 * finds and sends a record. A save formats the card's state into the advisor folder and sends it
 * from there, so the tests look in both places to tell a delivered record from a waiting one. The
 * later tests make the share vanish or the disk fill up, and check that no entered data is lost.
 */
#include "intake/intake_card.h"

#include <gtest/gtest.h>

#include "intake/checklist.h"
#include "intake/intake_env.h"

namespace hlv {
namespace {

namespace fs = std::filesystem;
using test::read_bytes;
using test::write_bytes;

// The expected record of the first test carries this time. Later tests count from it: five seconds
// on gives 09:30:05 in TIME_REJ, sixty give 09:31:00.
const datetime opened_at{date{2026, 12, 22}, 9, 30, 0};

// Plays the checklist screen without a user: the screen is created, activated and handed to the
// script, all before open_checklist returns to the card. With no script set, the screen just goes
// away without done() being called. rt must be set beforehand because it is dereferenced
// unchecked; card_env does that.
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

// Only text that ends in CR LF counts as a line, so a tail without it is dropped: "a\r\nb" gives
// just "a". The line ends themselves are not part of the result.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    out.push_back(text.substr(start, end - start));
  return out;
}

// Matches at the start of the line and keeps order and repeats, so comparing the result also
// proves how many such lines there are and how they follow each other.
std::vector<std::string> lines_with(const std::string& text, std::string_view key) {
  std::vector<std::string> out;
  for (auto& l : lines_of(text))
    if (l.starts_with(key)) out.push_back(l);
  return out;
}

// Must be declared before the cards opened from it and outlive them: a card goes on using nav
// after opening, which is why tests can still change nav.user then.
struct card_env : test::intake_env {
  card_env() {
    use_share();
    rows.read_file(test::intake_data("zlecenia.txt"));
    nav.rt = &rt;
  }
  c_zlec rows;
  scripted_checklist nav;
  // The card comes back already opened, so everything opening does (fetch, merge, send, any
  // message) has happened by the time the caller has it. Files and variables that should influence
  // the opening must be in place before this call.
  akt_zlec open_card(int order) {
    akt_zlec card(rt, rows, nav, order, 2);
    card.open();
    return card;
  }
  // Reads the share, not the card, so it shows the last record that was really delivered. After a
  // failed save it still gives the earlier one.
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
  // The 1.0 put into the table before opening is gone: an opening without a record resets the
  // whole table, so one order's checklist cannot leak into the next.
  EXPECT_EQ(load_tb_wyn(env.rt), checklist_table{});

  // Only these three fields differ from a default state. Comparing the complete text therefore
  // also checks that all the other lines are written with their default values.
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
  // Makes maximize() true below; the previous test leaves it unset and gets false.
  env.rt.vars().set("con_full", std::string("T"));
  // No pic_ost file is written in any spelling, so the two orders that ask for it have no path and
  // show the placeholder instead.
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
    // Exactly one of the two is there: a picture path, or a text to show in its place.
    EXPECT_EQ(p.placeholder.empty(), c.found);
  }
  akt_zlec card = env.open_card(12);
  // The missing date is replaced by ten blanks after the two separating ones, so the comma stays
  // in the column it has with a date such as 2026.12.20.
  EXPECT_EQ(card.caption(), "ZLECENIE: 12/1            ,    DORADCA: Jan Nowak");  // no date
  EXPECT_EQ(card.header2(), "[1205] - Przedsiębiorstwo Transportowe \"Śląsk\" Sp. z o.o.");
  // The path has the spelling found on disk, while picture().file keeps the one that was asked
  // for.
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
  // The expected state is built in the same order as the card's merge: the identity fields first,
  // then the record, then the notes file on top. Swapping the two reads could change which value
  // wins and the order of the notes.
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
  // One line for the short note and two for the long one, whose pieces are 50 characters each: 50
  // letters A, then 10 A, a blank and 39 B.
  EXPECT_EQ(lines_with(env.sent(4711), "UWAGI").size(), 3u);
  EXPECT_EQ(lines_of(env.sent(4711))[0], "TIME_REJ  |2026.12.22 09:31:00");
}

TEST(IntakeCard, ZapiszWritesTheHighestFuelAndTheChecklist) {
  card_env env;
  // The record and the notes file name different fuel levels on purpose. The merge selects both
  // toggles, and the save has to reduce them to one value.
  env.put_in_share("z_000012.zlc", "PALIWO    | 75\r\nJAZDA_PROB|TAK\r\n");
  env.put_in_share("u_000012.zlc", "PALIWO    | 50\r\nUWAGI     |od biura\r\n");
  akt_zlec card = env.open_card(12);
  EXPECT_TRUE(card.selected(card_toggle::fuel_75));
  EXPECT_TRUE(card.selected(card_toggle::fuel_50));
  EXPECT_TRUE(card.selected(card_toggle::test_drive_tak));
  EXPECT_FALSE(card.selected(card_toggle::test_drive_nie));
  EXPECT_FALSE(card.selected(card_toggle::wash_nie));  // no MYCIE_POJA line selects nothing

  // The minus sign ends up as -1 in STAN-03 and the plus sign as 1 in ZGODA-03. The script can be
  // set after the opening since the card calls the navigator only in checklist().
  env.nav.user = [](list_k_o& s) {
    s.tap(3, checklist_column::state, checklist_sign::minus);
    s.tap(3, checklist_column::consent, checklist_sign::plus);
    s.done();
  };
  card.checklist();
  EXPECT_EQ(env.nav.opened, 1);
  // One activation from the opening and one from coming back from the checklist.
  EXPECT_EQ(card.activations(), 2);
  // The record sent at opening does not hold the checklist yet.
  EXPECT_EQ(lines_with(env.sent(12), "STAN-03")[0], "STAN-03   | 0");

  env.clk.advance_seconds(5);
  card.save();
  EXPECT_TRUE(card.closed());
  std::string rec = env.sent(12);
  auto lines = lines_of(rec);
  EXPECT_EQ(lines[0], "TIME_REJ  |2026.12.22 09:30:05");
  // Of the selected 75 and 50 the higher is written. The fixed indexes used here rely on the
  // record's line order: 0 is the time, 3 the odometer, 4 the fuel, 5 the test drive and 6 the
  // wash.
  EXPECT_EQ(lines[4], "PALIWO    | 75");
  EXPECT_EQ(lines[5], "JAZDA_PROB|TAK");
  // Neither wash toggle is selected, and the line is still written, with NIE.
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
  // Each toggle is tapped on and off again, so every round starts with nothing selected. The inner
  // loop would catch a TAK that switched its NIE off, or one fuel level that cleared another.
  for (card_toggle tapped : all) {
    card.tap(tapped);
    for (card_toggle t : all) EXPECT_EQ(card.selected(t), t == tapped);
    EXPECT_EQ(akt_zlec::toggle_color(card.selected(tapped)), (rgb_color{0, 255, 0}));
    card.tap(tapped);
    EXPECT_EQ(akt_zlec::toggle_color(card.selected(tapped)), (rgb_color{192, 192, 192}));
  }
  // Contradicting choices are allowed on the card and settled only when the record is written: TAK
  // wins over NIE, and 25 over 0.
  card.tap(card_toggle::wash_tak);
  card.tap(card_toggle::wash_nie);
  card.tap(card_toggle::fuel_0);
  card.tap(card_toggle::fuel_25);
  card.save();
  auto lines = lines_of(env.sent(4711));
  EXPECT_EQ(lines[4], "PALIWO    | 25");
  EXPECT_EQ(lines[6], "MYCIE_POJA|TAK");
}

TEST(IntakeCard, OdometerBox) {
  card_env env;
  akt_zlec card = env.open_card(4711);
  // The steps build on each other: a refused text leaves the last accepted one showing, so "12a"
  // still shows "12". Nine digits are refused as a whole, not cut to eight, and an empty box is
  // accepted.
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
  // The box keeps "007" as typed while the state holds the number 7.
  EXPECT_EQ(card.state().odometer, 7);
  // Eight digits fill the field of the record completely; shorter numbers are padded with blanks
  // on the left.
  card.odometer_edited("99999999");
  card.save();
  EXPECT_EQ(lines_of(env.sent(4711))[3], "LICZNIK   |99999999");
}

TEST(IntakeCard, DamageMarks) {
  card_env env;
  akt_zlec card = env.open_card(4711);
  // Moving only updates the coordinates. A tap on the picture updates them too and also adds a
  // mark, hence three marks after three taps.
  card.pointer_moved(33, 44);
  EXPECT_EQ(card.pointer_x(), 33);
  EXPECT_EQ(card.pointer_y(), 44);
  card.tap_picture(10, 20);
  card.tap_picture(30, 40);
  card.tap_picture(7, 120);
  EXPECT_EQ(card.pointer_x(), 7);
  EXPECT_EQ(card.pointer_y(), 120);
  EXPECT_EQ(card.mark_count(), 3);
  // Unticking hides the mark but leaves it in the list, so the indexes of the others stay valid.
  // mark_count() drops to 2 while mark_counter() stays at 3.
  card.tap_mark(1);
  EXPECT_EQ(card.mark_count(), 2);
  EXPECT_EQ(card.mark_counter(), 3);
  EXPECT_FALSE(card.marks()[1].shown);
  card.tap_mark(1);  // a hidden mark cannot be ticked again
  EXPECT_EQ(card.mark_count(), 2);
  // The box is centred on the mark: with a size of 14, 7 - 7 gives 0 and 120 - 7 gives 113.
  EXPECT_EQ(akt_zlec::mark_box_origin(card.marks()[2], 14, 14), (std::pair{0, 113}));
  card.save();
  EXPECT_EQ(lines_with(env.sent(4711), "ZNAK"),
            (std::vector<std::string>{"ZNAK      |   10   20", "ZNAK      |    7  120"}));

  // Reading the record back: the marks where they were, written back alike.
  akt_zlec again = env.open_card(4711);
  EXPECT_EQ(again.marks(), (std::vector<damage_mark>{{10, 20, true}, {7, 120, true}}));
  EXPECT_EQ(again.mark_count(), 2);
  // The hidden mark was never written, so after reading back the counter is 2, not 3.
  EXPECT_EQ(again.mark_counter(), 2);
  again.save();
  EXPECT_EQ(lines_with(env.sent(4711), "ZNAK"),
            (std::vector<std::string>{"ZNAK      |   10   20", "ZNAK      |    7  120"}));

  akt_zlec third = env.open_card(4711);
  third.tap_picture(1, 1);
  third.tap_picture(2, 2);
  third.tap_picture(3, 3);
  // Clears the two marks read from the record along with the three new ones, and sets the counter
  // back, so the next mark is number 1 again.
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
  // One line end of each kind, LF, CR LF and a lone CR; all of them become CR LF.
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
  // Notes, fuel and checklist were all changed, yet the record is the same byte for byte: end()
  // sends nothing.
  EXPECT_EQ(env.sent(4711), at_opening);

  akt_zlec saved = env.open_card(4711);
  // A line of a single letter gets its own UWAGI line, and the final line break adds no empty one.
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
  // Arrives after the opening, so the open card does not know it. It goes away and comes back with
  // the share, and only the next opening merges it.
  env.put_in_share("u_004711.zlc", "UWAGI     |przyszło później\r\n");
  fs::path share = env.share.path();
  fs::rename(share, share.string() + ".away");  // the share drops out
  // Drops whatever came before, so that the count below covers the save alone.
  env.ui.clear();
  card.save();
  EXPECT_TRUE(card.closed());  // closes all the same
  ASSERT_EQ(env.ui.messages().size(), 1u);
  message m = env.ui.messages()[0];
  EXPECT_EQ(m.text, "Spróbuj ponownie...");
  EXPECT_EQ(m.title, "Transfer nieudany...");
  EXPECT_EQ(m.buttons, buttons::ok);
  EXPECT_EQ(m.timeout_ms, 4000);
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
  EXPECT_EQ(lines_of(env.sent(4711))[3], "LICZNIK   |    4321");
  EXPECT_TRUE(env.ui.messages().empty());
}

TEST(IntakeCard, UnsentRecordAgainstAnOlderOrNewerOneInTheExchange) {
  const std::string unsent = "TIME_REJ  |2026.12.21 09:00:00\r\nLICZNIK   |111\r\n";
  // What an opening writes when it could fetch nothing, left behind by its failed send.
  intake_state nothing;
  // Only the order is set, so the record has a time but no intake data. Its 09:00 is later than
  // the exchange's 08:00, and still 222 has to win.
  nothing.order = 4711;
  const std::string unsent_empty =
      format_intake_record(nothing, datetime{date{2026, 12, 21}, 9, 0, 0});
  struct {
    const char* what;
    const std::string& local;
    const char* exchange_time;
    const char* odometer;
  } cases[] = {
      {"older record in the exchange: the unsent one wins", unsent, "2026.12.21 08:00:00", "111"},
      {"newer record in the exchange wins", unsent, "2026.12.22 08:00:00", "222"},
      {"same time: the unsent one wins", unsent, "2026.12.21 09:00:00", "111"},
      {"an unsent record that holds no intake never outweighs one that does", unsent_empty,
       "2026.12.21 08:00:00", "222"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh environment for each case, otherwise the record sent by one case would be found by
    // the next.
    card_env env;
    write_bytes(env.advisor_folder() / "z_004711.zlc", c.local);
    env.put_in_share("z_004711.zlc",
                     std::string("TIME_REJ  |") + c.exchange_time + "\r\nLICZNIK   |222\r\n");
    akt_zlec card = env.open_card(4711);
    EXPECT_EQ(lines_of(env.sent(4711))[3], std::string("LICZNIK   |     ") + c.odometer);
  }
}

TEST(IntakeCard, UnsentRecordOutlivesAnOpeningThatCannotWriteTheMergedOne) {
  card_env env;
  const std::string unsent = "TIME_REJ  |2026.12.21 09:00:00\r\nLICZNIK   |111\r\n";
  write_bytes(env.advisor_folder() / "z_004711.zlc", unsent);
  env.put_in_share("z_004711.zlc", "TIME_REJ  |2026.12.20 09:00:00\r\nLICZNIK   |222\r\n");
  {
    // The limit lasts as long as this object, so the block ends it before the files are checked.
    test::file_size_limit nearly_full_disk(500);  // room for the small files, not the record
    akt_zlec card = env.open_card(4711);
    // The unsent record from the 21st is newer than the exchange's from the 20th, so the card
    // shows 111 even though the merged record could not be written.
    EXPECT_EQ(card.odometer_text(), "111");
  }
  ASSERT_FALSE(env.ui.messages().empty());
  EXPECT_TRUE(env.ui.messages().back().text.starts_with("Nie mogę zapisać pliku"));
  // The fetch brought the older record over it; the unsent one must still be there.
  EXPECT_EQ(read_bytes(env.advisor_folder() / "z_004711.zlc"), unsent);
}

TEST(IntakeCard, WithoutExchangeRecordsStayInTheAdvisorFolder) {
  card_env env;
  // Has to be set before the card is opened, because the opening already sends.
  env.rt.vars().set("con_lok", 0.0);
  akt_zlec card = env.open_card(4711);
  card.odometer_edited("500");
  card.tap(card_toggle::interior_tak);
  card.save();
  EXPECT_TRUE(card.closed());
  EXPECT_TRUE(env.ui.messages().empty());
  EXPECT_FALSE(env.in_share("z_004711.zlc"));
  std::string kept = read_bytes(env.advisor_folder() / "z_004711.zlc");
  EXPECT_EQ(lines_of(kept)[3], "LICZNIK   |     500");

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
  // Long enough to push the record over the 1000 bytes allowed below, so that writing it must
  // fail.
  card.notes_edited(std::string(3000, 'n'));
  env.ui.clear();
  {
    test::file_size_limit full_disk(1000);
    card.save();
  }
  EXPECT_FALSE(card.closed());
  ASSERT_EQ(env.ui.messages().size(), 1u);
  EXPECT_TRUE(
      env.ui.messages()[0].text.starts_with("Nie mogę zapisać pliku doks_000012\\z_004711.zlc:\n"));
  EXPECT_EQ(env.ui.messages()[0].title, "Nic z tego...");
  EXPECT_EQ(env.sent(4711), at_opening);
  // With short notes and the limit gone the same card can be saved again. The odometer entered
  // before the failed save is still in it.
  card.notes_edited("krótko");
  card.save();
  EXPECT_TRUE(card.closed());
  EXPECT_EQ(lines_of(env.sent(4711))[3], "LICZNIK   |     777");

  // At opening: the notes file stays in the share while its content is in no record.
  env.put_in_share("u_004711.zlc", "UWAGI     |z biura\r\n");
  fs::remove_all(env.advisor_folder());
  // A plain file under the folder's name makes every write into the advisor folder fail, including
  // the one during opening.
  write_bytes(env.advisor_folder(), "a file where the folder should be");
  env.ui.clear();
  akt_zlec blocked = env.open_card(4711);
  EXPECT_TRUE(env.in_share("u_004711.zlc"));
  ASSERT_FALSE(env.ui.messages().empty());
  EXPECT_TRUE(env.ui.messages().back().text.starts_with("Nie mogę zapisać pliku"));
}

}  // namespace
}  // namespace hlv
