#pragma once
// A packed map built by a test: one checked layer whose picture is a square
// filled with one colour and a label written in it.

#include <QFile>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/memory_stream.h"
#include "document/map_viewer_data.h"
#include "emf/writer/emf_writer.h"

namespace orvix::test {

struct TOneLayerMap {
  std::string Title = {};  // Windows-1251
  std::u16string_view Label = {};
  emf::TEmfColor Fill = {};
  TFlatRect Extent = {};
  std::string Password = {};
};

inline std::vector<uint8_t> PackedOneLayerMap(const TOneLayerMap& Map) {
  emf::TEmfWriter w({});
  w.SelectObject(w.CreateSolidBrush(Map.Fill));
  w.SelectObject(emf::stock::kNullPen);
  w.Rectangle({0, 0, 1000, 1000});
  w.SelectObject(w.CreateFont({.FaceName = u"DejaVu Sans", .Height = -100}));
  w.SetBackgroundTransparent(true);
  w.TextOut({100, 450}, Map.Label);
  TMapViewerData document;
  document.Title = Map.Title;
  document.Password = Map.Password;
  document.SetLayerCount(1);
  document.Layer(0).Visible = 1;
  document.Layer(0).Extent = Map.Extent;
  document.Layer(0).SetPicture(w.Finish());
  TMemoryStream out;
  document.SaveToStream(out);
  return out.TakeBytes();
}

// Writes the bytes to Path; false when the file cannot be written.
inline bool WriteBytes(const QString& Path, const std::vector<uint8_t>& Bytes) {
  QFile f(Path);
  return f.open(QIODevice::WriteOnly) &&
         f.write(reinterpret_cast<const char*>(Bytes.data()), qint64(Bytes.size())) == qint64(Bytes.size());
}

}  // namespace orvix::test
