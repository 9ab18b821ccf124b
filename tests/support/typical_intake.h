// A whole intake through the models, as an advisor goes through it: the list fetched and
// searched, "OK", the card opened with an earlier record and the office's notes in the
// exchange folder, the advisor's entries, the checklist, "ZAPISZ", and the list reloaded.
// Run over the local share and over a real FTP server.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "intake/akt_zlec.h"
#include "intake/list_k_o.h"
#include "intake/zlecenia.h"
#include "support/intake_env.h"
#include "support/lines.h"

namespace hlv::test {

// The office's side of the exchange folder.
class exchange_side {
 public:
  virtual ~exchange_side() = default;
  virtual void put(const std::string& name, const std::string& bytes) = 0;
  virtual std::optional<std::string> get(const std::string& name) = 0;
  // False where files travel as text and the line ends may change on the way (FTP).
  virtual bool keeps_line_ends() const { return true; }
};

// What the Qt side does: the list's "OK" opens a real card, the card's "Lista kontrolna" a
// real checklist; the advisor's taps come from the scripts.
struct model_screens : order_list_navigator, card_navigator {
  explicit model_screens(runtime& r) : rt(r) {}
  runtime& rt;
  std::function<void(akt_zlec&)> on_card;
  std::function<void(list_k_o&)> on_checklist;
  int cards = 0;
  void open_intake_card(const c_zlec& rows, int order, int slot) override {
    ++cards;
    akt_zlec card(rt, rows, *this, order, slot);
    card.open();
    if (on_card) on_card(card);
  }
  void open_checklist() override {
    list_k_o screen(rt);
    screen.activate();
    if (on_checklist) on_checklist(screen);
  }
};

inline void typical_intake(intake_env& env, exchange_side& office) {
  office.put("zlecenia.txt", read_bytes(intake_data("zlecenia.txt")));
  office.put("z_004711.zlc", read_bytes(intake_data("z_004711.zlc")));
  office.put("u_004711.zlc", crlf_lines({"LICZNIK   |  123500", "PALIWO    | 50", "STAN-05   |-1",
                                         "UWAGI     |Wymienić pióra wycieraczek."}));
  model_screens screens(env.rt);
  zlecenia list(env.rt, screens, 2);
  list.activate();
  ASSERT_EQ(list.row_count(), 12u);
  // A text transfer over FTP may change the line ends; the lines stay.
  EXPECT_TRUE(std::filesystem::exists(env.advisor_folder() / "zlecenia.txt"));

  list.search_changed("w");
  list.search_changed("wa");
  ASSERT_TRUE(list.current_row());
  EXPECT_EQ(list.rows()->row(*list.current_row()).zlecenie, 4711);

  std::optional<std::string> sent_at_opening;
  // The checklist opens with the record's and the notes file's values: item 1 "+" "+", item
  // 3 "-", item 5 "-" (from the notes file), item 14 consent "-" and a state of 5, shown as
  // not marked.
  screens.on_checklist = [](list_k_o& s) {
    for (int i = 6; i <= 13; ++i) s.tap(i, checklist_column::state, checklist_sign::plus);
    s.tap(1, checklist_column::consent, checklist_sign::minus);
    s.done();
  };
  screens.on_card = [&](akt_zlec& card) {
    EXPECT_EQ(card.caption(), "ZLECENIE: 4711/1  2026.12.20,    DORADCA: Jan Nowak");
    sent_at_opening = office.get("z_004711.zlc");
    EXPECT_FALSE(office.get("u_004711.zlc"));
    EXPECT_FALSE(std::filesystem::exists(env.advisor_folder() / "z_004711.zlc"));
    EXPECT_EQ(card.odometer_text(), "123500");
    EXPECT_EQ(card.notes(), "Wymienić pióra wycieraczek.\r\n");
    EXPECT_EQ(card.mark_count(), 2);

    card.odometer_edited("123512");
    card.tap(card_toggle::fuel_50);  // the notes file's 50 off again; the record's 75 stays
    card.tap(card_toggle::wash_tak);
    card.tap_picture(140, 95);
    card.tap_picture(402, 188);
    card.tap_mark(0);  // the record's first mark was a mistake
    card.checklist();
    card.show_page(card_page::notes);
    card.notes_edited("Wymienić pióra wycieraczek.\nKlient czeka.");
    env.clk.advance_seconds(300);
    card.save();
    EXPECT_TRUE(card.closed());
  };
  list.ok();
  EXPECT_EQ(screens.cards, 1);
  ASSERT_TRUE(sent_at_opening);
  ASSERT_GE(lines_of_text(*sent_at_opening).size(), 37u);
  EXPECT_EQ(lines_of_text(*sent_at_opening)[0], "TIME_REJ  |2026.12.22 09:30:00");
  EXPECT_EQ(lines_of_text(*sent_at_opening)[3], "LICZNIK   |  123500");
  EXPECT_EQ(lines_of_text(*sent_at_opening)[16], "STAN-05   |-1");

  // The record as written by hand from the intake above.
  std::vector<std::string> want = {"TIME_REJ  |2026.12.22 09:35:00",
                                   "PRACOWNIK |     7",
                                   "ZLECENIE  |004711",
                                   "LICZNIK   |  123512",
                                   "PALIWO    | 75",
                                   "JAZDA_PROB|TAK",
                                   "MYCIE_POJA|TAK",
                                   "SPRZ_WNETR|TAK"};
  for (int i = 1; i <= 14; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "STAN-%02d   |", i);
    want.push_back(std::string(key) + (i == 1 || (i >= 6 && i <= 13) ? " 1"
                                       : i == 3 || i == 5            ? "-1"
                                                                     : " 0"));
    std::snprintf(key, sizeof key, "ZGODA-%02d  |", i);
    want.push_back(std::string(key) + (i == 1 || i == 14 ? "-1" : " 0"));
  }
  for (const char* l : {"UWAGI     |Wymienić pióra wycieraczek.", "UWAGI     |Klient czeka.",
                        "ZNAK      |  310   45", "ZNAK      |  140   95", "ZNAK      |  402  188"})
    want.push_back(l);
  std::uint64_t sum = 0;
  for (const auto& l : want)
    for (char c : l) sum += static_cast<unsigned char>(c);
  want.push_back("C_SUM=    |" + std::to_string(sum));
  std::optional<std::string> arrived = office.get("z_004711.zlc");
  ASSERT_TRUE(arrived);
  EXPECT_EQ(lines_of_text(*arrived), want);
  if (office.keeps_line_ends()) {
    std::string expected;
    for (const auto& l : want) expected += l + "\r\n";
    EXPECT_EQ(*arrived, expected);
  }
  EXPECT_FALSE(std::filesystem::exists(env.advisor_folder() / "z_004711.zlc"));

  // Back in the list: fetched and read again, first row current.
  EXPECT_EQ(list.activations(), 2);
  EXPECT_EQ(list.order(), list_order::by_order);
  EXPECT_EQ(list.current_position(), std::optional<std::size_t>{0});
  EXPECT_EQ(list.search_text(), "wa");
}

}  // namespace hlv::test
