// The help window "Informacje pomocnicze": beside its caller, not modal, without window
// buttons; "Koniec" or Escape closes it.
#pragma once

#include <QLabel>
#include <QPlainTextEdit>

#include "dialogs/help/rkm_help.h"
#include "ui/kit/screen.h"

namespace hlv::ui {

class rkm_help_view : public model_window<rkm_help> {
  Q_OBJECT
 public:
  explicit rkm_help_view(rkm_help& model, QWidget* parent = nullptr);

 private:
  void render_state() override {}
};

}  // namespace hlv::ui
