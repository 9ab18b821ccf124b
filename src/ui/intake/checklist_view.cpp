/*
 * Lays out the checklist rows in a scrolled grid, with a plus and a minus button under both the
 * state and the consent heading. The constructor stores each button by item and slot, and both the
 * tap handlers and the redraw rely on that table. The window keeps no selection of its own: a tap
 * goes to the model, and the redraw then asks the model again what is selected.
 */
#include "ui/intake/checklist_view.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/kit/qt_text.h"
#include "ui/kit/touch.h"

namespace hlv::ui {

namespace {
// Gives state plus 0, state minus 1, consent plus 2 and consent minus 3. This needs the enum
// values 0 for state and 1 for consent; other values would leave the four slots or put buttons
// under the wrong heading.
int slot_of(checklist_column c, checklist_sign s) {
  return static_cast<int>(c) * 2 + (s == checklist_sign::plus ? 0 : 1);
}
constexpr checklist_column columns[] = {checklist_column::state, checklist_column::consent};
constexpr checklist_sign signs[] = {checklist_sign::plus, checklist_sign::minus};
}  // namespace

// Escape does not close the checklist; only "GOTOWE" and the close box do, the close box
// dropping every change.
checklist_view::checklist_view(list_k_o& model, QWidget* parent)
    : model_dialog(model, parent, title_bar::system,
                   {.escape = &list_k_o::escape, .close_request = &list_k_o::close_box}) {
  resize(1000, 760);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(4);
  grid->setColumnStretch(1, 1);
  // The next free grid row. Headings and heavy lines take rows of their own, so it runs ahead of
  // the item number.
  int r = 0;
  auto* state = new QLabel(qs(model.state_heading()));
  auto* consent = new QLabel(qs(model.consent_heading()));
  for (QLabel* l : {state, consent}) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
  }
  grid->addWidget(state, r, 2, 1, 2);
  grid->addWidget(consent, r, 5, 1, 2);
  ++r;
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
        b->setMinimumSize(64, 48);
        b->setAutoDefault(false);
        b->setAccessibleName(b->text());
        int slot = slot_of(c, s);
        // Items count from 1, the table from 0.
        buttons_[static_cast<std::size_t>(row.item - 1)][static_cast<std::size_t>(slot)] = b;
        // Slots 0 to 3 go to grid columns 2, 3, 5 and 6. Column 4 stays empty as the gap between
        // the two pairs.
        grid->addWidget(b, r, slot < 2 ? 2 + slot : 3 + slot);
        // Copied, so that the handler holds the number and not a reference to the loop's row.
        int item = row.item;
        connect(b, &QPushButton::clicked, this, [this, item, c, s] {
          model_.tap(item, c, s);
          render();
        });
      }
    ++r;
    if (row.heavy_line_below) {
      auto* line = new QFrame;
      line->setFrameShape(QFrame::HLine);
      line->setFrameShadow(QFrame::Plain);
      line->setLineWidth(4);
      grid->addWidget(line, r++, 0, 1, 7);
    }
  }
  grid->setColumnMinimumWidth(4, 24);

  auto* inner = new QWidget;
  inner->setLayout(grid);
  auto* scroll = new QScrollArea(this);
  scroll->setWidget(inner);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* done = new QPushButton(qs(model.done_caption()), this);
  make_touch_button(done);
  done->setMinimumWidth(220);
  done->setAutoDefault(false);
  connect(done, &QPushButton::clicked, this, [this] { after(&list_k_o::done); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(scroll, 1);
  layout->addWidget(done, 0, Qt::AlignRight);
  name_controls(this);
  // Comes last because it uses the buttons of all 14 items, which the loop above must have stored.
  render_state();
}

QPushButton* checklist_view::button(int item, checklist_column column, checklist_sign sign) const {
  return buttons_[static_cast<std::size_t>(item - 1)]
                 [static_cast<std::size_t>(slot_of(column, sign))];
}

void checklist_view::render_state() {
  for (int item = 1; item <= 14; ++item) {
    // Looks the row up by position, so the model must list its rows in item order.
    const checklist_row& row = model_.rows()[static_cast<std::size_t>(item - 1)];
    for (checklist_column c : columns)
      for (checklist_sign s : signs) {
        QPushButton* b = button(item, c, s);
        show_toggle(b, model_.selected(item, c, s));
        b->setAccessibleDescription(
            qs(row.caption) + QStringLiteral(", ") +
            qs(c == checklist_column::state ? model_.state_heading() : model_.consent_heading()) +
            (model_.selected(item, c, s) ? QStringLiteral(", zaznaczony") : QString()));
      }
  }
}

}  // namespace hlv::ui
