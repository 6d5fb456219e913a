#pragma once
// Texts of the packed map are Windows-1251 bytes; they become QString here,
// at the user interface, and nowhere earlier.

#include <string_view>

#include <QString>

#include "base/cp1251.h"

namespace orvix {

inline QString MapText(std::string_view cp1251) {
  return QString::fromStdString(Cp1251ToUtf8(cp1251));
}

}  // namespace orvix
