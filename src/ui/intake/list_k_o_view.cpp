/*
 * Shows the checklist with its column headings and the closing button fixed above a scrolled grid
 * of rows. Since headings and buttons sit in separate layouts, both are built from the same button
 * width, gap and spacing, and the scroll bar's width is allowed for; a change to one side needs
 * the same change on the other. Taps go to the model, after which the buttons are redrawn from its
 * answers through the table filled in the constructor.
 */
#include "ui/intake/list_k_o_view.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/kit/qt_text.h"
#include "ui/kit/touch.h"

namespace hlv::ui {

namespace {
// Two slots to a column, plus before minus, so the consent buttons come after the state buttons.
// The order is shared by the button table and the grid positions.
int slot_of(checklist_column c, checklist_sign s) {
  return static_cast<int>(c) * 2 + (s == checklist_sign::plus ? 0 : 1);
}
constexpr checklist_column columns[] = {checklist_column::state, checklist_column::consent};
constexpr checklist_sign signs[] = {checklist_sign::plus, checklist_sign::minus};
}  // namespace

// Escape does not close the checklist; only "GOTOWE" and the close box do, the close box
// dropping every change.
list_k_o_view::list_k_o_view(list_k_o& model, QWidget* parent)
    : model_dialog(model, parent, title_bar::system,
                   {.escape = &list_k_o::escape, .close_request = &list_k_o::close_box}) {
  resize(1240, 770);

  // The buttons' columns have fixed widths, so that the headings above the scrolled rows
  // stand over their columns.
  constexpr int gap = 8, between = 24, button_height = 34;
  // Measured in bold because the headings are set in bold below; the plain font would give too
  // small a width.
  QFont bold = font();
  bold.setBold(true);
  const int heading_width =
      std::max(QFontMetrics(bold).horizontalAdvance(qs(model.state_heading())),
               QFontMetrics(bold).horizontalAdvance(qs(model.consent_heading()))) +
      8;
  // Two buttons and their gap must be at least as wide as the wider heading, and the + 1 rounds
  // the half up. A width of 141 gives 67, and 2 * 67 + 8 = 142 covers it; a width of 100 would
  // give 46, so the minimum of 56 applies.
  const int button_width = std::max(56, (heading_width - gap + 1) / 2);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(gap);
  grid->setVerticalSpacing(2);
  grid->setColumnStretch(1, 1);
  // The empty column is 24 - 16 = 8 pixels wide; with a gap on either side it makes up the 24 that
  // separate the headings.
  grid->setColumnMinimumWidth(4, between - 2 * gap);
  int r = 0;
  for (const checklist_row& row : model.rows()) {
    if (row.heading_above) {
      auto* h = new QLabel(qs(model.groups()[static_cast<std::size_t>(row.group)].heading));
      QFont f = h->font();
      f.setBold(true);
      h->setFont(f);
      grid->addWidget(h, r++, 0, 1, 7);
    }
    grid->addWidget(new QLabel(qs(row.number)), r, 0);
    auto* caption = new QLabel(qs(row.caption));
    caption->setWordWrap(true);
    grid->addWidget(caption, r, 1);
    for (checklist_column c : columns)
      for (checklist_sign s : signs) {
        auto* b = new QPushButton(QString::fromLatin1(list_k_o::sign_caption(s)));
        b->setFixedWidth(button_width);
        // Push buttons in a dialog are auto-default, so Enter could otherwise press one and change
        // the checklist.
        b->setAutoDefault(false);
        // Named by its row and column: "3. pasy bezpieczeństwa, STAN +".
        b->setAccessibleName(
            qs(row.number) + QLatin1Char(' ') + qs(row.caption) + QStringLiteral(", ") +
            qs(c == checklist_column::state ? model.state_heading() : model.consent_heading()) +
            QLatin1Char(' ') + b->text());
        int slot = slot_of(c, s);
        buttons_[static_cast<std::size_t>(row.item - 1)][static_cast<std::size_t>(slot)] = b;
        // Skips grid column 4: the state pair stands in 2 and 3, the consent pair in 5 and 6.
        grid->addWidget(b, r, slot < 2 ? 2 + slot : 3 + slot);
        int item = row.item;
        connect(b, &QPushButton::clicked, this, [this, item, c, s] {
          model_.tap(item, c, s);
          // Redraws after the model has handled the tap, so the buttons show its result and not
          // merely the one pressed.
          render();
        });
      }
    ++r;
    if (row.heavy_line_below) {
      auto* line = new QFrame;
      line->setFrameShape(QFrame::HLine);
      line->setFrameShadow(QFrame::Plain);
      line->setLineWidth(3);
      grid->addWidget(line, r++, 0, 1, 7);
    }
  }

  auto* inner = new QWidget;
  inner->setLayout(grid);
  scroll_ = new QScrollArea(this);
  scroll_->setWidget(inner);
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  // Fourteen rows on a screen 800 pixels high: the row buttons are lower than the program's
  // other buttons, and still wider than a fingertip.
  scroll_->setStyleSheet(
      QStringLiteral("QPushButton { min-height: %1px; max-height: %1px; padding: 0px; }")
          .arg(button_height));
  // Always there, so that the headings' columns do not move when a screen is tall enough.
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The rows must fit the width, as sideways scrolling would move the buttons away from their
  // headings.
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  drag_to_scroll(scroll_);

  // The column headings and "GOTOWE" stay above the rows however they scroll.
  auto* state = new QLabel(qs(model.state_heading()), this);
  auto* consent = new QLabel(qs(model.consent_heading()), this);
  for (QLabel* l : {state, consent}) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter | Qt::AlignBottom);
    // Exactly as wide as a pair of buttons with its gap: 120 pixels for buttons of 56.
    l->setFixedWidth(2 * button_width + gap);
  }
  auto* done = new QPushButton(qs(model.done_caption()), this);
  make_touch_button(done);
  done->setMinimumWidth(220);
  done->setAutoDefault(false);
  connect(done, &QPushButton::clicked, this, [this] { after(&list_k_o::done); });
  auto* headings = new QHBoxLayout;
  headings->setSpacing(0);
  headings->addWidget(done);
  // Pushes the headings to the right edge, just as the stretching caption column does with the
  // buttons.
  headings->addStretch(1);
  headings->addWidget(state);
  headings->addSpacing(between);
  headings->addWidget(consent);
  // The rows end to the left of the scroll bar, the headings' layout does not, so the bar's width
  // is added to the margin.
  const int right = grid->contentsMargins().right() +
                    scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
  headings->setContentsMargins(grid->contentsMargins().left(), 0, right, 0);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addLayout(headings);
  layout->addWidget(scroll_, 1);
  name_controls(this);
  // Needs the complete button table, hence after the loop.
  render_state();
  if (model.maximize()) setWindowState(Qt::WindowMaximized);
}

// Items run from 1 to 14; the index is not checked.
QPushButton* list_k_o_view::button(int item, checklist_column column, checklist_sign sign) const {
  return buttons_[static_cast<std::size_t>(item - 1)]
                 [static_cast<std::size_t>(slot_of(column, sign))];
}

void list_k_o_view::render_state() {
  for (int item = 1; item <= 14; ++item)
    for (checklist_column c : columns)
      for (checklist_sign s : signs) show_toggle(button(item, c, s), model_.selected(item, c, s));
}

}  // namespace hlv::ui
