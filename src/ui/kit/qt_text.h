// The one crossing between the program's Windows-1250 text and Qt's strings.
#pragma once

#include <QString>
#include <string>

#include "family/core/codepage.h"

namespace hlv::ui {

inline QString qs(const std::string& cp1250) {
  return QString::fromStdString(to_utf8(cp1250));
}
inline std::string cp(const QString& text) {
  return from_utf8(text.toStdString());
}

}  // namespace hlv::ui
