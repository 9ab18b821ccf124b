// Sizes for a touch screen: every button a finger can hit without aiming.
#pragma once

#include <cstddef>

class QAbstractButton;
class QLineEdit;
class QWidget;

namespace hlv::ui {

inline constexpr int touch_height = 56;  // pixels; about 9 mm on a 10" tablet
inline constexpr int touch_font_pt = 13;

// Applies the program's look to the whole application: larger type, large buttons.
void apply_touch_style();
// A button (or tick box) big enough to be tapped, its accessible name its caption.
void make_touch_button(QAbstractButton* b);
// The family's toggle buttons: green when selected, grey when not.
void show_toggle(QAbstractButton* b, bool selected);

// A field that takes digits only, at most `most` of them.
void take_digits(QLineEdit* field, std::size_t most);

// Gives every control under `root` without an accessible name its visible caption, or for a
// field the text of its label (QLabel::buddy), so that screen readers and AT-SPI find it.
void name_controls(QWidget* root);

}  // namespace hlv::ui
