/*
 * Computes and lays out two birth-date amusements as plain data that a screen implementation then
 * shows. For the biorhythm chart, uklad() turns the days since birth into a pixel offset for each
 * cycle, and draw_bio() collects dots and ticks into a list of shapes. For the affinity of two
 * persons, affinity() compares their positions in a cycle and draw_pow() turns the result into bar
 * widths and labels. Both screens draw once in their constructors; later each setter stores its
 * date and redraws only if the pair of dates is acceptable.
 */
#include "dialogs/games/games.h"

#include <chrono>
#include <cmath>
#include <numbers>

#include "family/core/number_text.h"

namespace hlv {

namespace {

// Null for a letter outside bio_cycles; uklad() turns that into an offset of 0.
const bio_cycle* cycle_of(char letter) {
  for (const auto& c : bio_cycles)
    if (c.letter == letter) return &c;
  return nullptr;
}

// Signed: negative when `to` lies before `from`, as happens for chart points before the birth.
long days_between(date from, date to) {
  return static_cast<long>((to.days() - from.days()).count());
}

date plus_days(date d, long n) {
  return date::from_days(d.days() + std::chrono::days{n});
}

// Both bounds are exclusive, so 1410.07.16 is the first day accepted and 2099.12.30 the last. An
// empty date fails before it is compared.
bool in_calendar(date d) {
  return !d.empty() && d > date{1410, 7, 15} && d < date{2099, 12, 31};
}

}  // namespace

double uklad(date birth, date day, char cycle) {
  const bio_cycle* c = cycle_of(cycle);
  if (!c || birth.empty() || day.empty()) return 0;
  // Only the position within the period matters: 29 days in the 23-day cycle leave a remainder of
  // 6. Before the birth the remainder is negative, -25 days giving -2, and since sine is odd the
  // curve runs on smoothly through the birth date.
  long d = days_between(birth, day);
  // The remainder cut towards zero, as the family computes it.
  long r = d - c->period * (d / c->period);
  // The minus sign turns a high into a smaller pixel row, as rows count downwards. A remainder of
  // 6 in the 23-day cycle gives about -149.7, close to the full amplitude.
  return -chart_amplitude * std::sin(2 * std::numbers::pi * static_cast<double>(r) / c->period);
}

games1::games1(runtime& rt) : rt_(rt) {
  set_caption("Biorytmy");
  // Birth and day are equal here, so at the marked day all three cycles start from 0 and their
  // dots share one place on the axis.
  birth_ = day_ = rt.clock().today();
  draw_bio(birth_, day_);
}

std::string games1::birth_label() {
  return "Dla osoby urodzonej:";
}
std::string games1::day_label() {
  return "Na dzień:";
}
std::string games1::back_caption() {
  return "Powrót do pracy";
}

void games1::set_birth(date d) {
  // The date is stored even when changed() refuses it, so birth() can differ from the birth date
  // the chart was drawn for.
  birth_ = d;
  changed();
}

void games1::set_day(date d) {
  day_ = d;
  changed();
}

void games1::changed() {
  date today = rt_.clock().today();
  // Emptiness and range are tested before the comparison with today. When any test fails the old
  // shapes stay untouched.
  if (in_calendar(birth_) && birth_ <= today && in_calendar(day_) && day_ >= birth_)
    draw_bio(birth_, day_);
}

void games1::draw_bio(date birth, date day) {
  // Every shape of the previous drawing goes.
  shapes_.clear();
  // The axis goes in first so that dots and ticks, added later, are drawn over it.
  shapes_.push_back({chart_shape::kind::rectangle, 0, chart_axis, chart_width, 2, chart_ink});
  for (int i = 1; i <= chart_points; ++i) {
    // Point 20 is the chosen day, so the chart runs from 19 days before it to 30 days after it.
    date d = plus_days(day, i - 20);
    // The chosen day falls at x = 400 and the last point at x = 1000, which with its 8-pixel dot
    // still fits into chart_width, 1010.
    int x = chart_step * i;
    for (const auto& c : bio_cycles) {
      // The rounded offset lies between -150 and 150, so top stays between 10 and 310. It is the
      // upper edge of the dot, not its centre.
      int top = chart_axis + static_cast<int>(std::lround(uklad(birth, d, c.letter)));
      shapes_.push_back({chart_shape::kind::dot, x, top, chart_dot, chart_dot, c.colour});
    }
    // The chosen day gets a tick 3 pixels wide from 130 to 190; the other days get a thin one from
    // 155 to 165. Both are centred on row 160.
    if (d == day)
      shapes_.push_back({chart_shape::kind::rectangle, x, chart_axis - 30, 3, 60, chart_ink});
    else
      shapes_.push_back({chart_shape::kind::rectangle, x, chart_axis - 5, 1, 10, chart_ink});
  }
}

// Measures how far apart two persons stand on the circle of one cycle. Births 10 and 20 days ago
// with period 23 give phases 10 and 20 and a distance of 10 against a half period of 11.5, hence
// about 13 percent.
double affinity(date first, date second, date today, int period) {
  const double p = period;
  // Days into the running cycle, from 0 up to but not including the period, apart from
  // floating-point rounding. That range needs a birth not after today, which changed() ensures for
  // dates typed by the user.
  auto phase = [&](date birth) {
    double d = static_cast<double>(days_between(birth, today)) / p;
    return (d - std::trunc(d)) * p;
  };
  double w1 = phase(first), w2 = phase(second);
  double half = p / 2;
  double distance = std::fabs(w1 - w2);
  // Within one half the plain difference is already the shorter way. Across halves the way through
  // the cycle's start may be shorter: phases 1 and 22 of 23 differ by 21, but each is 1 day from
  // the start, so the distance is 2 and the result about 83 percent.
  if ((w1 <= half) != (w2 <= half)) {
    double f1 = w1 > half ? p - w1 : w1;
    double f2 = w2 > half ? p - w2 : w2;
    distance = std::min(f1 + f2, distance);
  }
  // The distance cannot exceed half a period, which keeps the result between 0 and 100.
  return 100 - distance / half * 100;
}

games2::games2(runtime& rt) : rt_(rt) {
  set_caption("Powinowactwa");
  date today = rt.clock().today();
  first_ = plus_days(today, -10);
  second_ = plus_days(today, -20);
  // The order must match bio_cycles, since the loop below pairs notes and cycles by index.
  const char* notes[] = {
      "Zgodność cykli fizycznych ma znaczenie przede wszystkim dla osób płci przeciwnej",
      "Zgodność cykli psychicznych oznacza potencjalną możliwość dobrego rozumienia siebie "
      "nawzajem",
      "Zgodność cykli intelektualnych to szansa na współpracę tam gdzie właśnie intelekt ma "
      "znaczenie (czyli dla osób płci przeciwnej ważniejsze jest jednak to zielone u góry)",
  };
  // Colour and note are set once here; draw_pow() leaves them alone and rewrites only percent,
  // label and width.
  for (std::size_t i = 0; i < bars_.size(); ++i) {
    bars_[i].colour = bio_cycles[i].colour;
    bars_[i].note = notes[i];
  }
  draw_pow(first_, second_);
}

std::string games2::first_label() {
  return "Osoba pierwsza:";
}
std::string games2::second_label() {
  return "Osoba druga:";
}
std::string games2::back_caption() {
  return "Powrót do pracy";
}

void games2::set_first(date d) {
  first_ = d;
  changed();
}

void games2::set_second(date d) {
  second_ = d;
  changed();
}

void games2::changed() {
  date today = rt_.clock().today();
  // Two empty or future dates aside, the order of the births is free, because affinity() is
  // symmetric in the two persons.
  if (!first_.empty() && !second_.empty() && first_ <= today && second_ <= today)
    draw_pow(first_, second_);
}

void games2::draw_pow(date first, date second) {
  date today = rt_.clock().today();
  for (std::size_t i = 0; i < bars_.size(); ++i) {
    double pct = affinity(first, second, today, bio_cycles[i].period);
    bars_[i].percent = pct;
    // Three characters hold everything from 0 to 100, so the percent signs of different values
    // stay aligned within a label.
    bars_[i].label = std::string(bio_cycles[i].caption) + " - " + str(pct, 3) + " %";
    // The width comes from the unrounded percentage: 13.04 percent of 936 pixels gives 122.
    bars_[i].width = static_cast<int>(std::lround(pct * full_bar / 100));
  }
}

// The screen object is local, so open_games1() has to keep control until the window has closed;
// the same holds for game2() and open_games2().
void game1(runtime& rt, games_screens& screens) {
  games1 screen(rt);
  screens.open_games1(screen);
}

void game2(runtime& rt, games_screens& screens) {
  games2 screen(rt);
  screens.open_games2(screen);
}

}  // namespace hlv
