#pragma once
// Reading printed PDF files back in tests: the page as pixels (pdftoppm) and
// the text layer (pdftotext), both from Debian's poppler-utils.

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace orvix::test {

// The first page at Dpi dots per inch, without smoothing so that fills keep
// their exact colours; a null image when the file is no PDF.
inline QImage PdfPageImage(const QString& Pdf, int Dpi) {
  QTemporaryDir dir;
  const QString prefix = dir.filePath(QStringLiteral("page"));
  QProcess run;
  run.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-aa"),
                                         QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"),
                                         QStringLiteral("-singlefile"), QStringLiteral("-png"), Pdf, prefix});
  if (!run.waitForFinished(60000) || run.exitCode() != 0) return {};
  return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The text of every page, as pdftotext reads it.
inline QString PdfText(const QString& Pdf) {
  QProcess run;
  run.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), Pdf, QStringLiteral("-")});
  if (!run.waitForFinished(60000) || run.exitCode() != 0) return {};
  return QString::fromUtf8(run.readAllStandardOutput());
}

// How many pages the file holds (pdfinfo), 0 when it is no PDF.
inline int PdfPageCount(const QString& Pdf) {
  QProcess run;
  run.start(QStringLiteral("pdfinfo"), {Pdf});
  if (!run.waitForFinished(60000) || run.exitCode() != 0) return 0;
  for (const QString& line : QString::fromUtf8(run.readAllStandardOutput()).split(u'\n'))
    if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
  return 0;
}

// The bounding box of the pixels of one colour; empty when there is none.
inline QRect ColourBox(const QImage& Image, QRgb Colour) {
  QRect box;
  for (int y = 0; y < Image.height(); ++y)
    for (int x = 0; x < Image.width(); ++x)
      if ((Image.pixel(x, y) & 0xFFFFFF) == (Colour & 0xFFFFFF)) box |= QRect(x, y, 1, 1);
  return box;
}

}  // namespace orvix::test
