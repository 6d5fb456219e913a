/*
 * Decodes the images of an .ico file held in memory into one QIcon, after WithPossibleIconEntries
 * has gone over the bytes.
 */
#include "viewer/map_icon.h"

#include <QBuffer>
#include <QImageReader>
#include <QPixmap>

#include "viewer/icon_directory.h"

namespace orvix {

QIcon IconFromIcoBytes(const std::vector<uint8_t>& ico) {
  const std::vector<uint8_t> Bytes = WithPossibleIconEntries(ico);
  QIcon icon;
  if (Bytes.empty()) return icon;
  // fromRawData does not copy, so Bytes must outlive the reader.
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(Bytes.data()),
                                            qsizetype(Bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "ico");
  // Icons are small; a damaged directory must not make the reader allocate much.
  reader.setAllocationLimit(16);
  // An image that fails to decode is skipped; a failed jump ends the loop.
  for (int i = 0; i < reader.imageCount() && reader.jumpToImage(i); ++i) {
    const QImage image = reader.read();
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace orvix
