#pragma once
// What the playback tests share: the application object fonts need, and a
// picture played onto white the way the golden images were made.

#include "emf/emf_picture.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <vector>

namespace orvix::test {

// `picture` played into the whole of a white image of `size`, as RGB32.
QImage PlayOnWhite(const emf::TEmfPicture& picture, QSize size);

// The file's bytes; empty when it cannot be read.
std::vector<std::uint8_t> ReadBytes(const QString& path);

}  // namespace orvix::test
