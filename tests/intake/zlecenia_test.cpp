/*
 * Drives the order list screen against real files, from loading to opening a card. A test puts
 * zlecenia.txt in the share and calls activate(), which copies the file to the advisor folder,
 * builds the row set and makes position 0 current in order-number order. Searches and buttons then
 * move the current row or switch the sorting, and ok() hands the row to a scripted navigator that
 * records the call in place of a real card. Every test builds its own list_env, so settings,
 * folders and recorded messages do not leak between tests. Anything that reads rows needs
 * activate() first, since until then there is no row set.
 */
#include "intake/zlecenia.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "support/intake_env.h"
#include "support/message_matcher.h"
#include "support/order_list_line.h"

namespace hlv {
namespace {

namespace fs = std::filesystem;

// What one opening of the card was given. The row count is stored as a number because the list
// reloads after the card closes, so the row set could not be compared later. The defaulted
// equality lets EXPECT_EQ compare whole calls.
struct card_call {
  int order, slot;
  std::size_t rows;
  friend bool operator==(const card_call&, const card_call&) = default;
};

// Stands in for the card screen. The call is recorded first and only then does while_open run, so
// the recorded row count is that of the list before anything the hook changes.
struct scripted_cards : order_list_navigator {
  std::vector<card_call> calls;
  std::function<void()> while_open;
  void open_intake_card(const c_zlec& rows, int order, int slot) override {
    calls.push_back({order, slot, rows.size()});
    if (while_open) while_open();
  }
};

std::string fixture() {
  return test::read_bytes(test::intake_data("zlecenia.txt"));
}

// The order of the members matters: list is given cards when it is built, so cards must be
// declared above it. use_share() runs in the constructor body, after list already exists, so what
// it sets up has its effect at a later activate().
struct list_env : test::intake_env {
  list_env() { use_share(); }
  scripted_cards cards;
  zlecenia list{rt, cards, 2};
  std::vector<int> shown_orders() const {
    std::vector<int> out;
    for (std::size_t p = 0; p < list.row_count(); ++p) out.push_back(list.row_at(p).zlecenie);
    return out;
  }
  // current_row() is an index into the row set, not a position on the screen, so it goes through
  // rows() and not row_at(). No current row gives -1, because 0 is an order number that occurs in
  // the fixture.
  int current_order() const {
    return list.current_row() ? list.rows()->row(*list.current_row()).zlecenie : -1;
  }
  std::string current_reg() const {
    return list.current_row() ? std::string(list.rows()->row(*list.current_row()).nr_rej_pl)
                              : "<none>";
  }
};

// The waiting file carries the order number padded to six digits, so order 4712 is z_004712.zlc.
// Removing the file changes the marks only with the next activate().
TEST(OrderList, MarksTheOrdersWhoseIntakeWaitsInTheOutbox) {
  list_env env;
  env.put_in_share("zlecenia.txt", fixture());
  test::write_bytes(env.advisor_folder() / "z_004712.zlc", "waiting");
  env.list.activate();
  std::vector<int> marked;
  for (std::size_t p = 0; p < env.list.row_count(); ++p)
    if (env.list.intake_waits(p)) marked.push_back(env.list.row_at(p).zlecenie);
  EXPECT_EQ(marked, (std::vector<int>{4712}));
  fs::remove(env.advisor_folder() / "z_004712.zlc");
  env.list.activate();  // taken again at each loading
  EXPECT_FALSE(env.list.intake_waits(*env.list.current_position()));
  for (std::size_t p = 0; p < env.list.row_count(); ++p) EXPECT_FALSE(env.list.intake_waits(p));
}

TEST(OrderList, CaptionColumnsAndCells) {
  list_env env;
  // Set before the second list is built and after env.list was. The later check that env.list is
  // still not maximized shows that a list already built does not follow a change of con_full.
  env.rt.vars().set("con_full", std::string("T"));
  zlecenia list(env.rt, env.cards, 2);
  EXPECT_EQ(list.caption(), "AKTYWNE ZLECENIA, doradca: Jan Nowak");
  EXPECT_TRUE(list.maximize());
  EXPECT_EQ(list.slot(), 2);
  EXPECT_EQ(list.advisor_code().number(), 12);
  EXPECT_FALSE(env.list.maximize());
  const auto& c = zlecenia::columns();
  std::vector<std::string> headers;
  std::vector<bool> right;
  for (const auto& col : c) {
    headers.push_back(col.header);
    right.push_back(col.right_aligned);
  }
  EXPECT_EQ(headers, (std::vector<std::string>{"Zlecenie", "Sr.", "Data", "Num.rej.",
                                               "Marka / Model", "Rd.", "Użytk.", "Opis"}));
  EXPECT_EQ(right, (std::vector<bool>{true, true, true, false, false, false, true, false}));

  env.put_in_share("zlecenia.txt", fixture());
  env.list.activate();
  // Position 6 by order number is the first 4711, position 3 is order 12 with no date.
  std::vector<std::string> cells;
  for (std::size_t col = 0; col < 8; ++col) cells.push_back(env.list.cell(6, col));
  EXPECT_EQ(cells,
            (std::vector<std::string>{"4711", "1", "2026.12.20", "WA 12345",
                                      "Skoda Octavia 1.6 TDI", "O", "1201", "Jan Kowalski"}));
  // A missing date is shown as ten blanks, the width of a date such as 2026.12.20, and not as an
  // empty cell.
  EXPECT_EQ(env.list.cell(3, 2), "          ");
}

TEST(OrderList, LoadingFromTheShare) {
  list_env env;
  env.put_in_share("zlecenia.txt", fixture());
  std::vector<std::string> seen_while_loading;
  // The hook runs while loading is under way, the one moment when the info line and the notice are
  // both up. The checks after activate() expect both to be gone again.
  env.list.before_blocking([&] {
    seen_while_loading.push_back(env.list.info_line());
    ASSERT_TRUE(env.ui.current_notice());
    seen_while_loading.push_back(env.ui.current_notice()->text);
  });
  // Typed before any row set exists. If loading ran the search again, the list would come up by
  // registration on KR 1; instead it starts at position 0 in order-number order.
  env.list.search_changed("kr");
  env.list.activate();
  EXPECT_EQ(seen_while_loading,
            (std::vector<std::string>{"wczytywanie listy zleceń",
                                      "Czekaj, trwa wyczytywanie aktualnej listy zleceń..."}));
  EXPECT_FALSE(env.ui.current_notice());
  EXPECT_EQ(env.list.info_line(), "");
  EXPECT_EQ(test::read_bytes(env.advisor_folder() / "zlecenia.txt"), fixture());
  EXPECT_EQ(env.list.row_count(), 12u);
  EXPECT_EQ(env.list.order(), list_order::by_order);
  EXPECT_EQ(env.list.current_position(), std::optional<std::size_t>{0});
  EXPECT_EQ(env.current_order(), 0);
  EXPECT_EQ(env.list.search_text(), "kr");  // kept, and not run again
  EXPECT_TRUE(env.ui.messages().empty());

  // The share loses the file: the copy fetched before is shown, without a word.
  fs::remove(env.share / "zlecenia.txt");
  env.list.activate();
  EXPECT_EQ(env.list.row_count(), 12u);
  EXPECT_TRUE(env.ui.messages().empty());

  // No exchange at all: whatever the advisor folder holds.
  env.rt.vars().set("con_lok", 0.0);
  test::write_bytes(env.advisor_folder() / "zlecenia.txt", "   321 1\r\n");
  env.list.activate();
  EXPECT_EQ(env.shown_orders(), (std::vector<int>{321}));

  fs::remove(env.advisor_folder() / "zlecenia.txt");
  env.list.activate();
  EXPECT_EQ(env.list.row_count(), 0u);
  EXPECT_EQ(env.list.current_row(), std::nullopt);
  EXPECT_EQ(env.list.info_line(), "");
  // Loads that found no file in the share or no file at all count as activations too.
  EXPECT_EQ(env.list.activations(), 4);
}

// With con_on at 1 the list goes by FTP, though list_env called use_share(). A user of blanks only
// counts as missing, like an empty server name. The copy in the advisor folder is left unshown,
// unlike when the share merely lacks the file.
TEST(OrderList, FtpWithoutServerOrUserShowsTheInfoLineAndNoCopy) {
  for (auto [name, user] : {std::pair{"", "jan"}, {"127.0.0.1", "  "}}) {
    list_env env;
    test::write_bytes(env.advisor_folder() / "zlecenia.txt", fixture());
    env.rt.vars().set("con_on", 1.0);
    env.rt.vars().set("con_name", std::string(name));
    env.rt.vars().set("con_uid", std::string(user));
    env.list.activate();
    EXPECT_EQ(env.list.info_line(), "niezdefiniowano połączenia z serwerem FTP");
    EXPECT_EQ(env.list.row_count(), 0u);
    EXPECT_FALSE(env.ui.current_notice());
    EXPECT_TRUE(env.ui.messages().empty());
    ASSERT_NE(env.list.rows(), nullptr);  // an empty row set exists: OK says nothing
    env.list.ok();
    EXPECT_TRUE(env.ui.messages().empty());
    EXPECT_TRUE(env.cards.calls.empty());
  }
}

// The steps run on one list without reloading, so each search must start afresh whatever the last
// one left. Registrations are matched by their beginning, and a number is tried as an order number
// only when no registration fits. That match is exact: "1234" finds nothing although 123 exists.
// "0" finds nothing either, although the fixture has an order 0. The typed text is kept as it was,
// blanks included.
TEST(OrderList, IncrementalSearch) {
  list_env env;
  env.put_in_share("zlecenia.txt", fixture());
  env.list.activate();
  const std::string too_long(21, 'W');  // longer than any registration number
  struct {
    const char* text;
    const char* reg;  // of the current row, "<none>" for none
    int order;
    list_order shown;
  } steps[] = {
      {"w", "WA 12345", 4711, list_order::by_registration},
      {"wa", "WA 12345", 4711, list_order::by_registration},
      {"wa 5", "wa 54321", 4712, list_order::by_registration},
      {"  Kr ", "KR 1", 4711, list_order::by_registration},  // the later 4711, first by KR
      {"ł", "łódź 1", 7, list_order::by_registration},       // Polish letters ignore case too
      {"ŁÓDŹ 1", "łódź 1", 7, list_order::by_registration},
      {"1", "PO 1", 1, list_order::by_order},  // no registration begins with a digit
      {"12", "KR 9Z", 12, list_order::by_order},
      {"123", "GD 777", 123, list_order::by_order},
      {"4711", "WA 12345", 4711, list_order::by_order},  // the first of equal order numbers
      {"1234", "<none>", -1, list_order::by_order},
      {"12.5", "<none>", -1, list_order::by_order},
      {"q", "<none>", -1, list_order::by_registration},
      {"0", "<none>", -1, list_order::by_registration},
      {"-", "<none>", -1, list_order::by_registration},
      {"", "", 900, list_order::by_registration},  // every registration begins with nothing
      {too_long.c_str(), "<none>", -1, list_order::by_registration},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.text);
    env.list.search_changed(s.text);
    EXPECT_EQ(env.current_reg(), s.reg);
    EXPECT_EQ(env.current_order(), s.order);
    EXPECT_EQ(env.list.order(), s.shown);
    EXPECT_EQ(env.list.search_text(), s.text);
  }
  // A search that found nothing: OK does nothing.
  env.list.search_changed("xyz");
  env.list.ok();
  EXPECT_TRUE(env.cards.calls.empty());
  EXPECT_TRUE(env.ui.messages().empty());
}

// Order 12 exists and would match "12" exactly, yet the registration 12AB 34 wins, because
// registrations are tried first. In the fixture no registration begins with a digit, so there the
// same text leads to the order.
TEST(OrderList, DigitsGoToARegistrationFirst) {
  list_env env;
  env.put_in_share("zlecenia.txt",
                   "    12 1 2026.01.01      1 WA 1\r\n"
                   "   123 1 2026.01.01      1 12AB 34\r\n");
  env.list.activate();
  env.list.search_changed("1");
  EXPECT_EQ(env.current_reg(), "12AB 34");
  EXPECT_EQ(env.list.order(), list_order::by_registration);
  env.list.search_changed("12");
  EXPECT_EQ(env.current_reg(), "12AB 34");
  env.list.search_changed("12 ");
  EXPECT_EQ(env.current_reg(), "12AB 34");  // blanks around are dropped
  env.list.search_changed("12A");
  EXPECT_EQ(env.current_order(), 123);
}

// The row counts lie on both sides of the limit of 11 rows at which last_rows() stops differing
// from first_row().
TEST(OrderList, ButtonsAndTheirRules) {
  for (int n : {25, 12, 11, 3}) {
    SCOPED_TRACE(n);
    list_env env;
    std::string text;
    for (int i = 1; i <= n; ++i) {
      char reg[16];
      // Registration numbers run the other way round, so the two orders differ.
      std::snprintf(reg, sizeof reg, "RG %03d", 100 - i);
      text += test::short_order_list_line(
                  {.zlecenie = i * 10, .dataw = "2026.01.01", .pozycja = i, .nr_rej_pl = reg}) +
              "\r\n";
    }
    env.put_in_share("zlecenia.txt", text);
    env.list.activate();
    env.list.last_rows();
    // The target is the row with ten more below it, counted from 1: 25 rows give 15, 12 give 2,
    // and 11 or fewer give the first.
    int want = n > 11 ? n - 10 : 1;  // 25 rows: the 15th
    EXPECT_EQ(env.list.current_position(), std::optional<std::size_t>(want - 1));
    EXPECT_EQ(env.current_order(), want * 10);
    env.list.by_registration();
    EXPECT_EQ(env.current_order(), want * 10);  // the current row stays
    // Row i stands at position n - i when sorted by registration, as RG 099 belongs to order 10.
    // With 25 rows, order 150 moves from position 14 to position 10.
    EXPECT_EQ(env.list.current_position(), std::optional<std::size_t>(n - want));
    env.list.last_rows();
    // Same position as before but in the reversed sorting: with 25 rows, position 14 now holds
    // order 110.
    EXPECT_EQ(env.current_order(), (n > 11 ? 11 : n) * 10);
    env.list.first_row();
    EXPECT_EQ(env.current_order(), n * 10);
    env.list.by_order();
    EXPECT_EQ(env.current_order(), n * 10);
    EXPECT_EQ(env.list.current_position(), std::optional<std::size_t>(n - 1));
    env.list.first_row();
    EXPECT_EQ(env.current_order(), 10);
    env.list.tap_row(2);
    EXPECT_EQ(env.current_order(), 30);
    env.list.tap_row(999);  // beyond the rows: nothing
    EXPECT_EQ(env.current_order(), 30);
  }
  list_env empty;
  empty.list.activate();
  empty.list.last_rows();
  empty.list.first_row();
  EXPECT_EQ(empty.list.current_row(), std::nullopt);
}

// ok() returns only after the card has closed and the list has loaded again. The hook therefore
// writes the longer file in time for that reload: the card was given 12 rows and the list ends
// with 13. The reload also drops the sorting by registration and the found row, but keeps the
// typed text.
TEST(OrderList, OkOpensTheCardAndTheListReloads) {
  list_env env;
  env.put_in_share("zlecenia.txt", fixture());
  env.list.activate();
  env.list.search_changed("GD");
  env.cards.while_open = [&] {
    // The office sends a new list while the card is open.
    env.put_in_share("zlecenia.txt", "   555 1 2026.01.01      1 NEW 1\r\n" + fixture());
  };
  env.list.ok();
  ASSERT_EQ(env.cards.calls.size(), 1u);
  EXPECT_EQ(env.cards.calls[0], (card_call{123, 2, 12}));
  EXPECT_EQ(env.list.row_count(), 13u);
  EXPECT_EQ(env.list.order(), list_order::by_order);
  EXPECT_EQ(env.list.current_position(), std::optional<std::size_t>{0});
  EXPECT_EQ(env.list.search_text(), "GD");
  EXPECT_EQ(env.list.activations(), 2);

  // A current row with order number 0 does nothing.
  env.list.search_changed("ZZ");
  EXPECT_EQ(env.current_order(), 0);
  env.list.ok();
  EXPECT_EQ(env.cards.calls.size(), 1u);
}

TEST(OrderList, OkWithoutRowSetOrSlot) {
  list_env env;
  // No activate() has run, so there is no row set at all and OK must say so. An empty row set, as
  // in the FTP test, stays silent.
  env.list.ok();
  ASSERT_EQ(env.ui.messages().size(), 1u);
  message m = env.ui.messages()[0];
  EXPECT_THAT(m, test::is_message({.text = "Nie znaleziono bazy zleceń...",
                                   .title = "Nic z tego...",
                                   .buttons = buttons::ok,
                                   .timeout_ms = 4000}));
  EXPECT_TRUE(env.cards.calls.empty());

  env.put_in_share("zlecenia.txt", fixture());
  fs::create_directory(env.tmp / "doks_000000");  // slot 0 has advisor code 0
  zlecenia no_slot(env.rt, env.cards, 0);
  no_slot.activate();
  ASSERT_TRUE(no_slot.current_row());
  no_slot.ok();
  EXPECT_TRUE(env.cards.calls.empty());
}

// Backspace reports true only when the search holds nothing but blanks, so text with blanks around
// it, such as " a ", still counts as text.
TEST(OrderList, BackspaceAndEscape) {
  list_env env;
  env.list.activate();
  for (auto [text, moves] : {std::pair{"", true}, {"   ", true}, {"a", false}, {" a ", false}}) {
    env.list.search_changed(text);
    EXPECT_EQ(env.list.backspace_in_search(), moves) << '"' << text << '"';
  }
  EXPECT_FALSE(env.list.closed());
  env.list.end();
  EXPECT_TRUE(env.list.closed());
}

}  // namespace
}  // namespace hlv
