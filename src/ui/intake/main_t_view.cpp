#include "ui/intake/main_t_view.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/kit/qt_colour.h"
#include "ui/kit/qt_text.h"
#include "ui/kit/touch.h"

namespace hlv::ui {

namespace {
constexpr int shadow_offset = 6;
}  // namespace

tile_button::tile_button(int slot, QWidget* parent) : QAbstractButton(parent), slot_(slot) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleDescription(QStringLiteral("Doradca %1").arg(slot));
}

void tile_button::show_tile(const board_tile& tile) {
  face_ = qc(tile.face);
  shadow_ = qc(tile.shadow);
  line1_ = qs(tile.line1);
  line2_ = qs(tile.line2);
  waiting_ = tile.waiting;
  QString caption = (line1_ + QLatin1Char(' ') + line2_).trimmed();
  setText(caption);
  setAccessibleName(caption.isEmpty() ? QStringLiteral("Doradca %1").arg(slot_) : caption);
  setAccessibleDescription(waiting_ > 0
                               ? QStringLiteral("Doradca %1, przyjęcia czekające na wysłanie: %2")
                                     .arg(slot_)
                                     .arg(waiting_)
                               : QStringLiteral("Doradca %1").arg(slot_));
  update();
}

QRect tile_button::badge_rect() const {
  // Large enough to read from arm's length: a quarter of the face's height, at least 40 px.
  QRect face = face_rect();
  int d = std::max(40, face.height() / 4);
  return {face.right() - d - 6, face.top() + 6, d, d};
}

QRect tile_button::face_rect() const {
  return rect().adjusted(0, 0, -shadow_offset, -shadow_offset);
}

bool tile_button::hitButton(const QPoint& pos) const {
  return face_rect().contains(pos);
}

void tile_button::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QRect face = face_rect();
  p.setPen(Qt::NoPen);
  p.setBrush(shadow_);
  p.drawRoundedRect(face.translated(shadow_offset, shadow_offset), 10, 10);
  p.setBrush(isDown() ? face_.darker(115) : face_);
  p.setPen(QPen(qc(hasFocus() ? tile_focus_frame : tile_frame), hasFocus() ? 3 : 1));
  p.drawRoundedRect(face, 10, 10);

  p.setPen(qc(tile_text));
  QRect upper = face.adjusted(8, 0, -8, -face.height() / 2);
  QRect lower = face.adjusted(8, face.height() / 2, -8, 0);
  p.setFont(line_font(1));
  p.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextSingleLine, shown_line(1));
  p.setFont(line_font(2));
  p.drawText(lower, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, shown_line(2));

  if (waiting_ > 0) {
    QRect badge = badge_rect();
    p.setPen(Qt::NoPen);
    p.setBrush(qc(outbox_badge));
    p.drawEllipse(badge);
    QFont bf = font();
    bf.setBold(true);
    bf.setPixelSize(badge.height() * 6 / 10);
    p.setFont(bf);
    p.setPen(qc(outbox_badge_text));
    p.drawText(badge, Qt::AlignCenter,
               waiting_ > 99 ? QStringLiteral("99+") : QString::number(waiting_));
  }
}

QFont tile_button::line_font(int line) const {
  // Each line in the largest type, up to a sixth of the face, in which it fits the face's
  // width, but no smaller than can be read at arm's length; a longer name is cut there.
  const QRect face = face_rect();
  const QString& text = line == 1 ? line1_ : line2_;
  QFont f = font();
  f.setBold(line == 1);
  const int room = face.width() - 20;
  const double least = touch_font_pt;
  for (double pt = std::max(least, face.height() / 6.0); pt >= least; pt -= 1) {
    f.setPointSizeF(pt);
    if (QFontMetrics(f).horizontalAdvance(text) <= room) break;
  }
  return f;
}

QString tile_button::shown_line(int line) const {
  return QFontMetrics(line_font(line))
      .elidedText(line == 1 ? line1_ : line2_, Qt::ElideRight, face_rect().width() - 20);
}

// Escape ends the work whichever control of the board has the focus.
main_t_view::main_t_view(main_t& model, QWidget* parent)
    : model_window(model, parent, title_bar::caption_only,
                   {.escape = &main_t::end, .close_request = &main_t::end}) {
  setMinimumSize(800, 560);
  resize(1024, 720);

  auto* grid = new QGridLayout;
  grid->setSpacing(14);
  for (int n = 1; n <= 12; ++n) {
    auto* t = new tile_button(n, this);
    tiles_[static_cast<std::size_t>(n - 1)] = t;
    grid->addWidget(t, (n - 1) / 4, (n - 1) % 4);
    connect(t, &QAbstractButton::clicked, this, [this, n] {
      model_.tap(n);
      render();
    });
  }
  auto* options = new QPushButton(QStringLiteral("Opcje"), this);
  auto* end = new QPushButton(QStringLiteral("Koniec pracy"), this);
  for (QPushButton* b : {options, end}) {
    make_touch_button(b);
    b->setMinimumWidth(200);
    b->setAutoDefault(false);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(options);
  buttons->addStretch(1);
  buttons->addWidget(end);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->setSpacing(16);
  layout->addLayout(grid, 1);
  layout->addLayout(buttons);

  connect(options, &QPushButton::clicked, this, [this] { after(&main_t::options); });
  connect(end, &QPushButton::clicked, this, [this] { after(&main_t::end); });
  model_.on_ready([this] { ready(); });
  // A round or a download beside the board has ended: the tiles' counts may have changed.
  model_.on_changed([this] { render(); });

  outbox_timer_ = new QTimer(this);
  connect(outbox_timer_, &QTimer::timeout, this, &main_t_view::outbox_tick);
}

void main_t_view::outbox_tick() {
  // The setting may have changed in the options screen.
  outbox_timer_->setInterval(model_.outbox_interval_ms());
  // Not while a screen over the board (the list, a card, the options) is in use: its own
  // sends go first. Nor while the last round or a download still runs beside the board.
  if (QApplication::activeModalWidget() || !isVisible() || model_.busy_beside()) return;
  model_.outbox_timer();
  render();
}

void main_t_view::start() {
  // Most of a large screen, so that the tiles grow with it; all of a small one.
  if (QScreen* s = screen()) {
    const QSize room = s->availableGeometry().size();
    resize(size().expandedTo(room * 0.8).boundedTo(room));
  }
  model_.activate();
  render();
  outbox_timer_->start(model_.outbox_interval_ms());
}

void main_t_view::ready() {
  // On screen before the picture check asks or fetches: its question and notice come over
  // the board, not over an empty screen.
  render();
  paint_before_blocking(this);
}

void main_t_view::finish(int result) {
  model_window::finish(result);
  emit finished();
}

void main_t_view::render_state() {
  for (int n = 1; n <= 12; ++n) tile(n)->show_tile(model_.tiles()[static_cast<std::size_t>(n - 1)]);
  if (model_.maximize())
    showMaximized();
  else if (!isVisible())
    show();
  // Keys belong to the board again once a child screen or message has gone, also where no
  // window manager hands the focus back; a notice or a screen still open over the board stays
  // in front of it.
  bring_to_front(this);
}

}  // namespace hlv::ui
