#pragma once
// The map's icon: the bytes of an .ico file, which may hold several images.

#include <cstdint>
#include <vector>

#include <QIcon>

namespace orvix {

// Every image of the file in one icon; a null icon for no or unreadable bytes.
QIcon IconFromIcoBytes(const std::vector<uint8_t>& bytes);

}  // namespace orvix
