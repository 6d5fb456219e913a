/*
 * Plays a parsed picture over the whole of a white image and reads files whole into memory, so
 * that tests can compare pixels; neither function keeps anything between calls.
 */
#include "playback_helpers.h"

#include "emf/player/emf_player.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>

namespace orvix::test {

QImage PlayOnWhite(const emf::TEmfPicture& picture, QSize size) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  emf::play(painter, picture, QRectF(QPointF(0, 0), size));
  // The painter has to let go of the image before it is converted.
  painter.end();
  return image.convertToFormat(QImage::Format_RGB32);
}

std::vector<std::uint8_t> ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray data = file.readAll();
  return {data.begin(), data.end()};
}

}  // namespace orvix::test
