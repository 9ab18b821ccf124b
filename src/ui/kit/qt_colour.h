// The family's screen colours as Qt's.
#pragma once

#include <QColor>

#include "family/program/colours.h"

namespace hlv::ui {

inline QColor qc(rgb_color c) {
  return QColor(c.red, c.green, c.blue);
}

}  // namespace hlv::ui
