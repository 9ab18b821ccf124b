/*
 * Pins down the text form of an intake record in both directions: format_intake_record turns an
 * intake_state into CR LF lines of a ten-character key, a bar and a value, and read_record_file or
 * apply_record_text merges such text back into a state the caller supplies. Several tests share
 * fixture_state and fixture_time, so the output can be compared byte for byte with the stored
 * record z_004711.zlc. The others cover wrapping of notes, the checksum as a test for damage, the
 * different treatment of record and notes files, encodings and line ends, and replacement of the
 * file on disk.
 */
#include "intake/intake_record.h"

#include <gtest/gtest.h>

#include "family/core/codepage.h"
#include "support/intake_data.h"
#include "support/lines.h"
#include "support/test_env.h"

namespace hlv {
namespace {

namespace fs = std::filesystem;

// The first line of a record carries the time, so byte comparison with the stored file works only
// with this exact value.
const datetime fixture_time{date{2026, 12, 22}, 9, 30, 0};

// Uses EXPECT because ASSERT cannot return from a function with a result; after a failure the text
// is still split. Empty text is accepted.
std::vector<std::string> split_crlf(const std::string& text) {
  EXPECT_TRUE(text.empty() || text.ends_with("\r\n")) << "the last line must end with CR LF";
  return test::split_crlf(text);
}

// The state the fixture z_004711.zlc was written by hand from.
intake_state fixture_state() {
  intake_state s;
  s.order = 4711;
  s.employee = 7;
  s.advisor = 12;
  s.odometer = 123456;
  // Flags stand for 100, 75, 50, 25 and 0 percent. With two set, the fuller one wins, so this
  // writes 75.
  s.fuel = {false, true, false, true, false};
  // The first flag of a pair is TAK, the second NIE. TAK wins when both are set, and a pair with
  // neither set, as in wash, is written NIE.
  s.test_drive = {true, true};
  s.wash = {false, false};
  s.interior = {true, false};
  // Entry i supplies STAN and ZGODA number i+1, in that order, so entry 13 fills STAN-14 and
  // ZGODA-14.
  s.checklist[0] = {1, 1};
  s.checklist[2] = {-1, 0};
  s.checklist[13] = {5, -1};
  s.notes = "Rysa na drzwiach kierowcy, klient prosi o wycenę\r\n\r\nŁódź, żółć\r\n";
  // The third value tells whether the mark is shown. The middle mark is hidden and must not reach
  // the file.
  s.marks = {{7, 120, true}, {55, 66, false}, {310, 45, true}};
  return s;
}

TEST(IntakeRecord, WriterMatchesTheRecordWrittenByHand) {
  std::string expected = test::read_bytes(test::intake_data("z_004711.zlc"));
  EXPECT_EQ(format_intake_record(fixture_state(), fixture_time), expected);
}

// Eight heading lines, two for each of the 14 checklist entries and the checksum make 8 + 28 + 1 =
// 37. Empty notes and an empty mark list add no line at all.
TEST(IntakeRecord, EmptyStateGivesThirtySevenLines) {
  intake_state s;
  s.order = 12;
  s.employee = 123456;
  auto lines = split_crlf(format_intake_record(s, datetime{date{2008, 1, 10}, 14, 5, 3}));
  ASSERT_EQ(lines.size(), 37u);
  EXPECT_EQ(lines[0], "TIME_REJ  |2008.01.10 14:05:03");
  EXPECT_EQ(lines[1], "PRACOWNIK |123456");
  // The order number is filled with zeros to six digits. The numbers below are right-aligned with
  // blanks: eight columns for the odometer, three for fuel, two for a checklist value.
  EXPECT_EQ(lines[2], "ZLECENIE  |000012");
  EXPECT_EQ(lines[3], "LICZNIK   |       0");
  EXPECT_EQ(lines[4], "PALIWO    |  0");
  EXPECT_EQ(lines[5], "JAZDA_PROB|NIE");
  EXPECT_EQ(lines[6], "MYCIE_POJA|NIE");
  EXPECT_EQ(lines[7], "SPRZ_WNETR|NIE");
  EXPECT_EQ(lines[8], "STAN-01   | 0");
  EXPECT_EQ(lines[9], "ZGODA-01  | 0");
  EXPECT_EQ(lines[34], "STAN-14   | 0");
  EXPECT_EQ(lines[35], "ZGODA-14  | 0");
  // The sum is worked out again here from the 36 lines before the checksum. Keys and bars count,
  // line ends do not.
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < 36; ++i)
    for (char c : lines[i]) sum += static_cast<unsigned char>(c);
  EXPECT_EQ(lines[36], "C_SUM=    |" + std::to_string(sum));
}

TEST(IntakeRecord, FuelAndYesNoRules) {
  // The first set flag from the full end decides. No flag at all gives the same 0 as the last flag
  // alone, so the written text cannot tell these two states apart.
  struct {
    std::array<bool, 5> fuel;
    std::string paliwo;
  } fuel_cases[] = {{{false, true, false, true, false}, "PALIWO    | 75"},
                    {{true, true, true, true, true}, "PALIWO    |100"},
                    {{false, false, false, false, false}, "PALIWO    |  0"},
                    {{false, false, false, false, true}, "PALIWO    |  0"},
                    {{false, false, false, true, true}, "PALIWO    | 25"}};
  for (const auto& c : fuel_cases) {
    intake_state s;
    s.fuel = c.fuel;
    EXPECT_EQ(split_crlf(format_intake_record(s, fixture_time))[4], c.paliwo);
  }
  // Only the TAK flag decides the text; the NIE flag makes no difference to what is written.
  struct {
    yes_no pair;
    std::string text;
  } pair_cases[] = {{{true, true}, "TAK"},
                    {{true, false}, "TAK"},
                    {{false, true}, "NIE"},
                    {{false, false}, "NIE"}};
  for (const auto& c : pair_cases) {
    intake_state s;
    s.wash = c.pair;
    EXPECT_EQ(split_crlf(format_intake_record(s, fixture_time))[6], "MYCIE_POJA|" + c.text);
  }
}

TEST(IntakeRecord, NotesBecomeUwagiLines) {
  // Wrapping works within 50 columns. A line breaks at its last blank that fits or stands just
  // after column 50, and that one blank is dropped: of two blanks between words the first stays.
  // Without a usable blank the line is cut hard at 50, so 120 letters give 50, 50 and 20. A
  // leading blank is no place to break, since it would leave an empty line. CR LF, CR and LF each
  // end a line, and a final line end starts no further one.
  std::string a50(50, 'a'), b30(30, 'b'), c30(30, 'c');
  struct {
    std::string notes;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"jedna linia", {"jedna linia"}},
      {"z końcem\r\n", {"z końcem"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"\r\n", {""}},
      {"cr\rlf\nboth\r\n", {"cr", "lf", "both"}},
      {std::string(120, 'x'), {std::string(50, 'x'), std::string(50, 'x'), std::string(20, 'x')}},
      {b30 + " " + c30, {b30, c30}},
      {a50 + " tail", {a50, "tail"}},
      {a50 + "z tail", {a50, "z tail"}},
      {b30 + "  " + c30, {b30 + " ", c30}},
      {" " + std::string(60, 'w'), {" " + std::string(49, 'w'), std::string(11, 'w')}},
      {a50 + " ", {a50}},
  };
  for (const auto& c : cases) EXPECT_EQ(notes_lines(c.notes), c.lines) << c.notes;
  // Size in bytes equals width in columns here because the text is Windows-1250, one byte for each
  // letter.
  for (const auto& c : cases)
    for (const auto& line : notes_lines(c.notes)) EXPECT_LE(line.size(), 50u);
}

TEST(IntakeRecord, ChecksumCountsEveryByteButCrLf) {
  // 97 + 98 + 99 = 294; the CR and LF add nothing.
  EXPECT_EQ(record_checksum("abc\r\n"), 294u);
  EXPECT_EQ(record_checksum("ą"), 0xB9u);  // Windows-1250, not UTF-8
  intake_state s;
  s.notes = "Łódź";
  auto with = split_crlf(format_intake_record(s, fixture_time));
  s.notes = "Lodz";
  auto without = split_crlf(format_intake_record(s, fixture_time));
  // The value starts after the ten-character key and the bar.
  auto sum = [](const std::string& l) { return std::stoull(l.substr(11)); };
  // The two records differ only in three letters, so everything else cancels out: 87 + 132 + 37 =
  // 256. Bytes above 127 must be added as unsigned, or the difference would come out wrong.
  EXPECT_EQ(sum(with.back()) - sum(without.back()), (0xA3u - 'L') + (0xF3u - 'o') + (0x9Fu - 'z'));
}

TEST(IntakeRecord, MarksAreWrittenRightAlignedAndOnlyWhenShown) {
  // The checksum is the last line, so the marks stand just before it. The two shown marks are
  // neighbours, which proves that the hidden one between them in the state was left out. Each
  // coordinate takes five columns.
  auto lines = split_crlf(format_intake_record(fixture_state(), fixture_time));
  EXPECT_EQ(lines[lines.size() - 3], "ZNAK      |    7  120");
  EXPECT_EQ(lines[lines.size() - 2], "ZNAK      |  310   45");
}

TEST(IntakeRecord, ReadingTheFixtureGivesTheStateBackAndWritesTheSameBytes) {
  intake_state s;
  s.order = 4711;
  s.employee = 7;
  // The advisor has no line in the record, so it has to be set beforehand for the states to
  // compare equal.
  s.advisor = 12;
  ASSERT_TRUE(read_record_file(test::intake_data("z_004711.zlc"), s));
  intake_state expected = fixture_state();
  // What a file cannot tell: the NIE of a pair whose TAK is written, unselected fuel flags and
  // hidden marks; both NIE buttons of a pair written NIE are selected by the reader.
  expected.test_drive = {true, false};
  expected.wash = {false, true};
  expected.fuel = {false, true, false, false, false};
  expected.marks = {{7, 120, true}, {310, 45, true}};
  EXPECT_EQ(s, expected);
  // Although the flags read back differ from the original ones, they lead to the same TAK, NIE and
  // 75, so a read and write cycle keeps the file unchanged.
  EXPECT_EQ(format_intake_record(s, fixture_time),
            test::read_bytes(test::intake_data("z_004711.zlc")));
}

TEST(IntakeRecord, NotesFileMergesIntoTheRecord) {
  intake_state s;
  ASSERT_TRUE(read_record_file(test::intake_data("z_004711.zlc"), s));
  // Order matters: the notes file is laid over the state the record left, and values it does not
  // mention survive from the record.
  ASSERT_TRUE(read_record_file(test::intake_data("u_004711.zlc"), s));
  EXPECT_EQ(s.odometer, 98765);
  // The record selected 75 and the notes file adds 50 without clearing it. The fuller level wins
  // again, so 75 is written.
  EXPECT_EQ(s.fuel, (std::array<bool, 5>{false, true, true, false, false}));
  EXPECT_EQ(fuel_written(s), 75);
  EXPECT_EQ(s.test_drive, (yes_no{true, true}));  // both files together: TAK is written
  EXPECT_EQ(s.wash, (yes_no{true, true}));        // "TAKI" begins with TAK
  EXPECT_EQ(s.interior, (yes_no{true, false}));
  EXPECT_EQ(s.checklist[0], (std::array<int, 2>{1, 1}));     // not in the notes file
  EXPECT_EQ(s.checklist[2], (std::array<int, 2>{1, 0}));     // STAN-03 changed
  EXPECT_EQ(s.checklist[13], (std::array<int, 2>{12, -1}));  // "123": two columns read
  // ZGODA-15 and STAN-00 fall outside the table and change nothing else.
  for (int i : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})
    EXPECT_EQ(s.checklist[static_cast<std::size_t>(i)], (std::array<int, 2>{0, 0})) << i;
  // Notes are replaced, not appended: nothing of the record's own notes remains. The second line
  // keeps its 100 characters in the state and is wrapped only when written.
  EXPECT_EQ(s.notes, "Klient odbierze auto po 16:00\r\n" + std::string(60, 'A') + " " +
                         std::string(39, 'B') + "\r\n");
  // The marks still come from the record; a notes file does not touch them.
  EXPECT_EQ(s.marks, (std::vector<damage_mark>{{7, 120, true}, {310, 45, true}}));
  auto lines = split_crlf(format_intake_record(s, fixture_time));
  EXPECT_EQ(lines[3], "LICZNIK   |   98765");
  EXPECT_EQ(lines[35], "ZGODA-14  |-1");
  EXPECT_EQ(lines[34], "STAN-14   |12");
  EXPECT_EQ(lines[36], "UWAGI     |Klient odbierze auto po 16:00");
  EXPECT_EQ(lines[37], "UWAGI     |" + std::string(50, 'A'));
  // After the hard cut of the first 50 letters, 10 + 1 + 39 = 50 characters are left, which fit
  // one line exactly.
  EXPECT_EQ(lines[38], "UWAGI     |" + std::string(10, 'A') + " " + std::string(39, 'B'));
  EXPECT_EQ(lines[39], "ZNAK      |    7  120");
}

TEST(IntakeRecord, ReaderRulesOnOddFiles) {
  struct {
    const char* what;
    std::string text;
    bool notes_file;
    std::function<void(const intake_state&)> check;
  } cases[] = {
      {"lower-case keys are ignored", "licznik   |55\r\nuwagi     |x\r\nznak      |1 2\r\n", false,
       [](const intake_state& s) {
         // The starting value 1 survives because no key was recognised. Notes and marks are
         // emptied all the same: reading a record clears both before its lines are applied.
         EXPECT_EQ(s.odometer, 1);
         EXPECT_EQ(s.notes, "");
         EXPECT_TRUE(s.marks.empty());
       }},
      {"wrong and missing checksum", "LICZNIK   |77\r\nC_SUM=    |1\r\n", false,
       [](const intake_state& s) { EXPECT_EQ(s.odometer, 77); }},
      {"LF alone, a CR alone inside a line and no final line end",
       "LICZNIK   |5\rZNAK      |    9    9\nUWAGI     |ab  \rcd  \nZNAK      |    1    2", false,
       [](const intake_state& s) {
         // A CR without LF does not end a file line, so the ZNAK text behind it belongs to the
         // odometer line and gives no mark.
         EXPECT_EQ(s.odometer, 5);
         // Blanks are trimmed only at the end of the file line; those before the inner CR stay.
         EXPECT_EQ(s.notes, "ab  \rcd\r\n");  // the text after the CR is not lost
         EXPECT_EQ(notes_lines(s.notes), (std::vector<std::string>{"ab  ", "cd"}));
         EXPECT_EQ(s.marks, (std::vector<damage_mark>{{1, 2, true}}));
       }},
      {"short lines and an empty file", "UWAGI\r\nZNAK\r\n\r\nL\r\n", false,
       [](const intake_state& s) {
         // A key without bar or value still counts: UWAGI gives one empty notes line and ZNAK a
         // mark at 0, 0. The unknown key L is ignored.
         EXPECT_EQ(s.notes, "\r\n");
         EXPECT_EQ(s.marks, (std::vector<damage_mark>{{0, 0, true}}));
       }},
      {"column 11 is not looked at", "PALIWO    X 25\r\nJAZDA_PROBTAK\r\n", false,
       [](const intake_state& s) {
         EXPECT_TRUE(s.fuel[3]);
         // The T stands in column 11, so the value read is "AK", which is not TAK and therefore
         // selects NIE.
         EXPECT_EQ(s.test_drive, (yes_no{false, true}));  // the value starts in column 12
       }},
      {"fuel other than a level selects 0", "PALIWO    | 60\r\n", false,
       [](const intake_state& s) {
         // An unknown level is not rounded to a neighbour; 60 selects the last flag, which stands
         // for 0.
         EXPECT_EQ(s.fuel, (std::array<bool, 5>{false, false, false, false, true}));
       }},
      {"huge odometer stays in its columns", "LICZNIK   |123456789012345678901234567890\r\n", false,
       [](const intake_state& s) { EXPECT_EQ(s.odometer, odometer_max); }},
      {"negative odometer", "LICZNIK   |-40\r\n", false,
       [](const intake_state& s) { EXPECT_EQ(s.odometer, 0); }},
      {"marks of a notes file are not used", "ZNAK      |    9    9\r\n", true,
       [](const intake_state& s) {
         EXPECT_EQ(s.marks, (std::vector<damage_mark>{{1, 1, true}}));
       }},
      {"a record without marks removes them", "LICZNIK   |1\r\n", false,
       [](const intake_state& s) { EXPECT_TRUE(s.marks.empty()); }},
      {"value far over its width is cut at column 111",
       "UWAGI     |" + std::string(99, 'q') + "rs\r\nZNAK      |123456789012\r\n", false,
       [](const intake_state& s) {
         // Columns 12 to 111 hold 100 characters: 99 times q and the r. The s falls away.
         EXPECT_EQ(s.notes, std::string(99, 'q') + "r\r\n");
         // Two fields of five digits are taken, 12345 and 67890; the remaining 12 is dropped.
         EXPECT_EQ(s.marks, (std::vector<damage_mark>{{12345, 67890, true}}));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from values other than the defaults, so that a field left alone can be told
    // from one that was cleared.
    intake_state s;
    s.odometer = 1;
    s.notes = "earlier";
    s.marks = {{1, 1, true}};
    apply_record_text(c.text, c.notes_file, s);
    c.check(s);
  }
}

// An FTP server that adds a CR to every LF of an ASCII download turns CR LF into CR CR LF;
// one that stores text in its own convention gives LF alone. Both read as the record meant,
// and open/save cycles through such a server do not make the notes grow.
TEST(IntakeRecord, LineEndsOfAnAsciiTransferReadAsTheRecordMeant) {
  intake_state s = fixture_state();
  s.notes = "pierwsza\r\n\r\ntrzecia\r\n";
  std::string crlf = format_intake_record(s, fixture_time);
  // Replaces each CR LF with the given line end. It works on its own copy of the text, cutting off
  // the front as it goes, and adds whatever follows the last CR LF.
  auto through = [](std::string text, std::string_view end) {
    std::string out;
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos; text.erase(0, at + 2))
      out += text.substr(0, at) + std::string(end);
    return out + text;
  };
  for (std::string_view end : {"\r\r\n", "\n", "\r\r\r\n"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(end)));
    std::string text = crlf;
    // The output of one cycle is the input of the next, so an extra empty notes line gained on
    // each pass would add up and show.
    for (int cycle = 0; cycle < 3; ++cycle) {
      intake_state read = s;
      apply_record_text(through(text, end), false, read);
      EXPECT_EQ(read.notes, s.notes);
      // Line ends are not part of the sum, so a transfer that changes only them must not make the
      // record look damaged.
      EXPECT_EQ(checksum_of_record(through(text, end)), checksum_check::matches);
      text = format_intake_record(read, fixture_time);
    }
    EXPECT_EQ(text, crlf);
  }
}

TEST(IntakeRecord, ChecksumTellsWholeFilesFromDamagedOnes) {
  std::string whole = format_intake_record(fixture_state(), fixture_time);
  // All lines before the checksum line, so that cases can put another checksum line, or none,
  // behind them.
  std::string body = whole.substr(0, whole.find("C_SUM="));
  struct {
    const char* what;
    std::string text;
    checksum_check check;
    // A record counts as damaged unless its checksum matches. A notes file may lack the checksum
    // line, but one that is present has to match.
    bool damaged_record, damaged_notes;
  } cases[] = {
      {"as written", whole, checksum_check::matches, false, false},
      // The last mark cut after its first digit: the office would read 310 and 4.
      {"cut inside the last line", whole.substr(0, whole.find("   45") + 3),
       checksum_check::missing, true, false},
      {"empty file", "", checksum_check::missing, true, false},
      {"a value changed",
       body.substr(0, body.find("123456")) + "123457" + whole.substr(whole.find("123456") + 6),
       checksum_check::wrong, true, true},
      {"checksum line with blanks or letters", body + "C_SUM=    |12x\r\n", checksum_check::wrong,
       true, true},
      {"notes file without a checksum line", "UWAGI     |od biura\r\n", checksum_check::missing,
       true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(checksum_of_record(c.text), c.check);
    EXPECT_EQ(record_text_damaged(c.text, false), c.damaged_record);
    EXPECT_EQ(record_text_damaged(c.text, true), c.damaged_notes);
  }
}

// A notes file saved with a byte-order mark or as UTF-8 reads as its Windows-1250 text; the
// first line is not lost behind the mark.
TEST(IntakeRecord, ByteOrderMarkAndUtf8FilesAreReadAsTheirText) {
  test::temp_folder tmp;
  // Literals here are Windows-1250 bytes; to_utf8 makes the UTF-8 variants from them, so all of
  // the accented variants must read back as the same text.
  const std::string cp1250 = "LICZNIK   |  4200\r\nUWAGI     |Łódź, żółć\r\n";
  for (auto [what, bytes] :
       {std::pair<const char*, std::string>{"Windows-1250", cp1250},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + to_utf8(cp1250)},
        {"UTF-8 without one", to_utf8(cp1250)},
        {"mark before plain ASCII", "\xEF\xBB\xBFLICZNIK   |  4200\r\nUWAGI     |Lodz\r\n"}}) {
    SCOPED_TRACE(what);
    test::write_bytes(tmp / "u_004711.zlc", bytes);
    intake_state s;
    ASSERT_TRUE(read_record_file(tmp / "u_004711.zlc", s));
    EXPECT_EQ(s.odometer, 4200);
    // Only the label of the plain ASCII case starts with "mark"; the other three expect the
    // accented notes.
    EXPECT_EQ(s.notes, std::string(what).starts_with("mark") ? "Lodz\r\n" : "Łódź, żółć\r\n");
  }
  // What Windows-1250 cannot hold becomes "?", one for each character.
  test::write_bytes(tmp / "u_004711.zlc", "UWAGI     |\xCE\xA9 \xE2\x82\xAC \xF0\x9F\x9A\x97\r\n");
  intake_state s;
  ASSERT_TRUE(read_record_file(tmp / "u_004711.zlc", s));
  EXPECT_EQ(s.notes, "? \x80 ?\r\n");  // omega, the euro sign, a car
}

TEST(IntakeRecord, FileKindIsToldByTheFirstLetterAndMissingFilesChangeNothing) {
  test::temp_folder tmp;
  std::string text = "ZNAK      |    3    4\r\n";
  for (auto [name, notes] : {std::pair{"u_000001.zlc", true},
                             {"U_000001.ZLC", true},
                             {"z_000001.zlc", false},
                             {"x.txt", false}}) {
    test::write_bytes(tmp / name, text);
    intake_state s;
    // The coordinate tells which file kind was assumed: 1 stays after a notes file, 3 comes from
    // the text of a record. A name with neither letter, x.txt, is read as a record.
    s.marks = {{1, 1, false}};
    s.notes = "x";
    ASSERT_TRUE(read_record_file(tmp / name, s));
    EXPECT_EQ(s.marks.size(), 1u) << name;
    EXPECT_EQ(s.marks[0].x, notes ? 1 : 3) << name;
    // Either kind clears the earlier notes, even when the file has no UWAGI line.
    EXPECT_EQ(s.notes, "") << name;
  }
  intake_state s = fixture_state();
  // The result is false and the state stays exactly as it was, so a caller can go on with what it
  // has.
  EXPECT_FALSE(read_record_file(tmp / "z_999999.zlc", s));
  EXPECT_EQ(s, fixture_state());
}

TEST(IntakeRecord, WriteReplacesAtomicallyAndFailsCleanly) {
  test::temp_folder tmp;
  intake_state s = fixture_state();
  // An earlier file under the same name must be replaced completely, not refused or extended.
  test::write_bytes(tmp / "z_004711.zlc", "old");
  auto written = write_intake_record(tmp.path(), s, fixture_time);
  ASSERT_TRUE(written) << written.error().message;
  EXPECT_EQ(test::read_bytes(tmp / "z_004711.zlc"), format_intake_record(s, fixture_time));

  // A missing folder is reported as an error with a message.
  written = write_intake_record(tmp / "missing", s, fixture_time);
  EXPECT_FALSE(written);
  EXPECT_FALSE(written.error().message.empty());
  {
    // The record is longer than 100 bytes, so writing fails partway. The block ends the limit
    // before the files are looked at again.
    test::file_size_limit full_disk(100);
    // Different notes make this record distinguishable from the one already on disk; had it
    // replaced the file, the comparison below would fail.
    s.notes = std::string(400, 'n');
    written = write_intake_record(tmp.path(), s, fixture_time);
    EXPECT_FALSE(written);
    EXPECT_FALSE(written.error().message.empty());
  }
  EXPECT_EQ(test::read_bytes(tmp / "z_004711.zlc"),
            format_intake_record(fixture_state(), fixture_time));
  // One entry in the folder means that the failed write left no partial file beside the record.
  EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator{}), 1);
}

}  // namespace
}  // namespace hlv
