// Sizes for a touch screen: every button a finger can hit without aiming.
#pragma once

#include <cstddef>

class QAbstractButton;
class QAbstractScrollArea;
class QLineEdit;
class QWidget;

namespace hlv::ui {

inline constexpr int touch_height = 56;      // pixels; about 9 mm on a 10" tablet
inline constexpr int touch_row_height = 40;  // pixels: a line of a list a finger can take
inline constexpr int touch_font_pt = 13;
inline constexpr int touch_scroll_bar = 28;  // pixels: a scroll bar a finger can hold

// Applies the program's look to the whole application: larger type, large buttons.
void apply_touch_style();
// A button (or tick box) big enough to be tapped, its accessible name its caption.
void make_touch_button(QAbstractButton* b);
// The family's toggle buttons: green when selected, grey when not, and checked when
// selected for those who do not see the colour.
void show_toggle(QAbstractButton* b, bool selected);

// A field that takes digits only, at most `most` of them.
void take_digits(QLineEdit* field, std::size_t most);
// Entering the field, by a tap or by the focus, selects its whole content, so that what is
// typed replaces the number shown instead of joining it.
void select_whole_on_entry(QLineEdit* field);

// Dragging the content of `area` with a finger (or the mouse) scrolls it, wherever the drag
// starts but in a text field; a button the drag starts on is not pressed by it.
void drag_to_scroll(QAbstractScrollArea* area);

// Gives every control under `root` without an accessible name its visible caption, or for a
// field the text of its label (QLabel::buddy), so that screen readers and AT-SPI find it.
void name_controls(QWidget* root);

}  // namespace hlv::ui
