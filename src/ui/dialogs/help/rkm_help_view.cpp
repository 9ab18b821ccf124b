#include "ui/dialogs/help/rkm_help_view.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/kit/qt_text.h"
#include "ui/kit/touch.h"

namespace hlv::ui {

rkm_help_view::rkm_help_view(rkm_help& model, QWidget* parent)
    : model_window(model, parent, title_bar::caption_only,
                   {.escape = &rkm_help::close, .close_request = &rkm_help::close}) {
  resize(820, 600);
  auto* topic = new QLabel(qs(model.topic_label()), this);
  QFont big = topic->font();
  big.setBold(true);
  big.setPointSize(big.pointSize() + 2);
  topic->setFont(big);
  auto* text = new QPlainTextEdit(this);
  // Typing is allowed and goes with the window: the stored text stays as it is.
  text->setPlainText(qs(model.text()));
  // Puts the cursor at the top, so a long text opens at its beginning.
  text->moveCursor(QTextCursor::Start);
  // Without a topic label the window's caption names the text for screen readers.
  text->setAccessibleName(
      qs(model.topic_label().empty() ? rkm_help::caption() : model.topic_label()));
  auto* close = new QPushButton(qs(rkm_help::close_caption()), this);
  make_touch_button(close);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(close);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(16, 12, 16, 16);
  body->addWidget(topic);
  body->addWidget(text, 1);
  body->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  // No outer margins, so the caption strip reaches the window's edges; the body has its own.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(caption_strip(this, rkm_help::caption()));
  layout->addLayout(body);
  name_controls(this);
  connect(close, &QPushButton::clicked, this, [this] { after(&rkm_help::close); });
  text->setFocus();
}

}  // namespace hlv::ui
