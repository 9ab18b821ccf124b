// The family's screen colours, as red, green and blue from 0 to 255: what the models hand to
// their views and what the views paint. Screens take their colours from here and from
// nowhere else, so that every family screen looks alike.
#pragma once

namespace hlv {

struct rgb_color {
  int red = 0, green = 0, blue = 0;
  friend bool operator==(const rgb_color&, const rgb_color&) = default;
};

// Toggle buttons: a selected button is green, the others grey.
inline constexpr rgb_color toggle_selected{0, 255, 0};
inline constexpr rgb_color toggle_unselected{192, 192, 192};
inline constexpr rgb_color toggle_text{0, 0, 0};
constexpr rgb_color toggle_color(bool selected) {
  return selected ? toggle_selected : toggle_unselected;
}

// Tiles: the face of an active and of an inactive tile, the shadow beneath, the frame (a
// heavier blue one round the tile with the focus) and the names on the face.
inline constexpr rgb_color tile_active{0, 255, 255};
inline constexpr rgb_color tile_inactive{240, 240, 240};
inline constexpr rgb_color tile_shadow{127, 127, 127};
inline constexpr rgb_color tile_frame{90, 90, 90};
inline constexpr rgb_color tile_focus_frame{0, 0, 160};
inline constexpr rgb_color tile_text{0, 0, 0};

// What waits in the outbox: the badge on an advisor's tile (white count on red) and the rows
// of the order list whose intake waits.
inline constexpr rgb_color outbox_badge{200, 0, 0};
inline constexpr rgb_color outbox_badge_text{255, 255, 255};
inline constexpr rgb_color waiting_row{255, 224, 160};

// A picture area without its picture: white, a grey frame and the grey text saying so.
inline constexpr rgb_color picture_background{255, 255, 255};
inline constexpr rgb_color picture_placeholder{120, 120, 120};

// A notice: a pale yellow note with a grey frame.
inline constexpr rgb_color notice_background{255, 255, 225};
inline constexpr rgb_color notice_text{0, 0, 0};
inline constexpr rgb_color notice_frame{128, 128, 128};

// Days of a calendar month by their kind: a working day, a day off, a holiday, and a day not
// yet set.
inline constexpr rgb_color calendar_working{255, 255, 255};
inline constexpr rgb_color calendar_day_off{205, 225, 255};
inline constexpr rgb_color calendar_holiday{255, 195, 195};
inline constexpr rgb_color calendar_unset{230, 230, 230};

}  // namespace hlv
