// The family's light-hearted pair of screens (module games): the biorhythm chart of one
// person around a chosen day, game1 with its screen games1, and the biorhythmic affinity of
// two persons, game2 with games2. Both draw with plain shapes from birth dates typed by the
// user; nothing is stored.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "dialogs/signin/small_forms.h"
#include "family/core/runtime.h"
#include "family/program/colours.h"

namespace hlv {

struct bio_cycle {
  char letter;
  int period;  // days
  const char* caption;
  rgb_color colour;
};

inline constexpr std::array<bio_cycle, 3> bio_cycles{{
    {'F', 23, "Cykl fizyczny", {0, 255, 0}},
    {'P', 28, "Cykl psychiczny", {0, 0, 255}},
    {'I', 33, "Cykl intelektualny", {255, 0, 0}},
}};

// The chart: 50 points 20 pixels apart, the axis 160 pixels below the top of the chart
// area, an amplitude of 150 pixels, circular dots of 8 by 8 without border.
inline constexpr int chart_points = 50;
inline constexpr int chart_step = 20;
inline constexpr int chart_axis = 160;
inline constexpr int chart_amplitude = 150;
inline constexpr int chart_dot = 8;
// Room for the last dot and for the dots above and below the axis.
inline constexpr int chart_width = chart_points * chart_step + chart_dot + 2;
inline constexpr int chart_height = chart_axis + chart_amplitude + chart_dot + 12;
inline constexpr rgb_color chart_ink{0, 0, 0};

// The vertical offset of the cycle's dot for `day` in pixels, negative upwards; 0 for a
// letter that names no cycle.
double uklad(date birth, date day, char cycle);

// One shape of the chart, placed in the chart area's pixels.
struct chart_shape {
  enum class kind { rectangle, dot };
  kind shape = kind::rectangle;
  int left = 0, top = 0, width = 0, height = 0;
  rgb_color colour;
  friend bool operator==(const chart_shape&, const chart_shape&) = default;
};

// The screen "Biorytmy".
class games1 : public maly_form {
 public:
  explicit games1(runtime& rt);

  static std::string birth_label();
  static std::string day_label();
  static std::string back_caption();

  date birth() const { return birth_; }
  date day() const { return day_; }
  // A change of either date box: the chart is drawn anew when the dates make sense (the
  // birth not after today, the day not before the birth, both between 1410.07.15 and
  // 2099.12.31), otherwise it stays as it was.
  void set_birth(date d);
  void set_day(date d);

  // The shapes in their drawing order: the axis, then for each point its three dots and
  // its tick.
  const std::vector<chart_shape>& shapes() const { return shapes_; }
  void draw_bio(date birth, date day);

  // "Powrót do pracy" and Escape.
  void powrot() { close_form(); }

 private:
  void changed();
  runtime& rt_;
  date birth_, day_;
  std::vector<chart_shape> shapes_;
};

// The screen "Powinowactwa".
class games2 : public maly_form {
 public:
  struct bar {
    std::string label;  // "Cykl fizyczny -  13 %"
    double percent = 0;
    int width = 0;  // pixels
    rgb_color colour;
    std::string note;
  };
  static constexpr int full_bar = 936;

  explicit games2(runtime& rt);

  static std::string first_label();
  static std::string second_label();
  static std::string back_caption();

  date first() const { return first_; }
  date second() const { return second_; }
  // A change of either date box: the bars are recomputed when neither date is after today.
  void set_first(date d);
  void set_second(date d);

  const std::array<bar, 3>& bars() const { return bars_; }
  void draw_pow(date first, date second);

  void powrot() { close_form(); }

 private:
  void changed();
  runtime& rt_;
  date first_, second_;
  std::array<bar, 3> bars_;
};

// The agreement of one cycle of two persons today, from 0 (opposite phases) to 100 (equal).
double affinity(date first, date second, date today, int period);

class games_screens {
 public:
  virtual ~games_screens() = default;
  virtual void open_games1(games1& screen) = 0;
  virtual void open_games2(games2& screen) = 0;
};

// games1 with both dates today and the chart drawn; games2 with the births today minus 10
// and minus 20 days and the bars drawn. Modal, on top and centred.
void game1(runtime& rt, games_screens& screens);
void game2(runtime& rt, games_screens& screens);

}  // namespace hlv
