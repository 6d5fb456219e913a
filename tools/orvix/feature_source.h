#pragma once
// A layer of a vector dataset opened through GDAL/OGR: the features that pass
// an attribute filter, their geometries transformed into the map's system.

#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "tools/orvix/source_limits.h"
#include "tools/orvix/sqlite_deadline.h"

namespace orvix::tool {

// Which features of which dataset a layer takes, as its manifest names them.
struct TSourceRequest {
  std::filesystem::path Path;
  std::string Layer;      // empty: the dataset's only layer
  std::string Where;      // attribute filter in OGR SQL; empty: every feature
  std::string SourceCrs;  // system of a dataset that does not name its own
};

// A coordinate system from "EPSG:4326", WKT or a PROJ string, with X east and
// Y north whatever the authority's axis order; EManifestError naming `where`
// when GDAL does not know it.
OGRSpatialReference ParseCrs(const std::string& text, const std::string& where);

class TFeatureSource {
public:
  // Opens the dataset and its layer; EManifestError naming `where` (the
  // manifest location and layer name) for a missing, unreadable or
  // non-regular file (see source_path.h), an unknown layer or a bad filter.
  // Reading it takes no longer than SourceLimits().ReadLimit.
  TFeatureSource(const TSourceRequest& request, const std::string& where);

  const OGRFeatureDefn& Fields() const { return *FLayer->GetLayerDefn(); }
  // The source's system; none when neither the data nor the manifest name one.
  const OGRSpatialReference* Crs() const { return FCrs ? &*FCrs : nullptr; }
  // Transforms every geometry into `target` (none or the source's own
  // system: no transformation).
  void SetTarget(const OGRSpatialReference* target);
  // Features to read, for progress; negative when the driver cannot tell cheaply.
  int64_t FeatureCount() const { return FCount; }

  // The next feature with its geometry in the target system, or null at the
  // end. A geometry that cannot be transformed raises EManifestError naming
  // the feature.
  OGRFeatureUniquePtr Next();

private:
  TReadDeadline FDeadline;  // first: it watches the opening, and the closing too
  std::string FWhere;
  std::filesystem::path FPath;
  GDALDatasetUniquePtr FDataset;
  std::optional<TSqliteDeadline> FSqlite;  // before the layer's statements run, gone before the dataset
  OGRLayer* FLayer = nullptr;
  std::optional<OGRSpatialReference> FCrs;
  std::unique_ptr<OGRCoordinateTransformation> FTransform;
  int64_t FCount = -1;
};

}  // namespace orvix::tool
