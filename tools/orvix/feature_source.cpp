/*
 * Opens one layer of a vector dataset through GDAL and hands out its features one by one, turning
 * GDAL failures into EManifestError. The constructor settles the layer, filter, coordinate system
 * and count; SetTarget then picks the transformation, and Next applies it while reading. SetTarget
 * has to come before the first Next, as features already returned are not converted. GDAL keeps
 * its last error in shared state, which is reset ahead of the work so that an old message is not
 * quoted.
 */
#include "tools/orvix/feature_source.h"

#include <cpl_error.h>

#include "tools/orvix/manifest.h"
#include "tools/orvix/pack_texts.h"

namespace orvix::tool {
namespace {

[[noreturn]] void Fail(const std::string& where, const std::string& detail) {
  throw EManifestError(std::string(pack_texts::kManifestError) + ": " + where + ": " + detail);
}

// GDAL's own explanation of the last failure, when it gave one.
std::string GdalReason() {
  const std::string reason = CPLGetLastErrorMsg();
  return reason.empty() ? std::string() : " (" + reason + ")";
}

// GDAL reports through a global handler; its messages become part of ours
// instead of going to the terminal on their own.
struct TQuietGdal {
  TQuietGdal() {
    // The static initialiser runs once per process, however many of these objects are made. The
    // quiet handler stays installed afterwards; GDAL still records the last error, which
    // GdalReason reads.
    static const bool once = [] {
      GDALAllRegister();
      CPLSetErrorHandler(CPLQuietErrorHandler);
      return true;
    }();
    (void)once;
  }
};

}  // namespace

OGRSpatialReference ParseCrs(const std::string& text, const std::string& where) {
  TQuietGdal quiet;
  OGRSpatialReference crs;
  CPLErrorReset();
  if (text.empty() || crs.SetFromUserInput(text.c_str()) != OGRERR_NONE)
    Fail(where, std::string(pack_texts::kUnknownCrs) + " \"" + text + "\"" + GdalReason());
  // Without this, EPSG:4326 would follow its authority's order of latitude first. Now longitude
  // 37, latitude 55 is X 37, Y 55.
  crs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  return crs;
}

TFeatureSource::TFeatureSource(const TSourceRequest& request, const std::string& where) : FWhere(where), FPath(request.Path) {
  TQuietGdal quiet;
  CPLErrorReset();
  FDataset.reset(GDALDataset::Open(request.Path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
  if (!FDataset) Fail(where, std::string(pack_texts::kCannotOpenSource) + " " + request.Path.string() + GdalReason());
  if (request.Layer.empty()) {
    // With no layer named, the choice must be unambiguous; otherwise the message lists the names
    // to choose from.
    if (FDataset->GetLayerCount() != 1) {
      std::string names;
      for (OGRLayer* l : FDataset->GetLayers()) names += (names.empty() ? "" : ", ") + std::string(l->GetName());
      Fail(where, std::string(pack_texts::kChooseLayer) + " " + request.Path.string() + ": " + names);
    }
    // The dataset owns its layers, so FLayer is valid only as long as FDataset is held and must
    // not be deleted.
    FLayer = FDataset->GetLayer(0);
  } else {
    FLayer = FDataset->GetLayerByName(request.Layer.c_str());
    if (!FLayer) Fail(where, std::string(pack_texts::kUnknownLayer) + " \"" + request.Layer + "\" " + request.Path.string());
  }
  if (!request.Where.empty() && FLayer->SetAttributeFilter(request.Where.c_str()) != OGRERR_NONE)
    Fail(where, std::string(pack_texts::kBadFilter) + " \"" + request.Where + "\"" + GdalReason());
  // A system given in the request takes precedence over the dataset's own. With neither, FCrs
  // stays empty and coordinates pass through unchanged.
  if (!request.SourceCrs.empty()) {
    FCrs = ParseCrs(request.SourceCrs, where + ".sourceCrs");
  } else if (const OGRSpatialReference* own = FLayer->GetSpatialRef()) {
    // A copy, so that changing the axis order leaves the layer's own object alone.
    FCrs = *own;
    FCrs->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  }
  // FALSE tells the driver not to scan the data just to count. The filter is already set, so the
  // count allows for it.
  FCount = FLayer->GetFeatureCount(FALSE);
  FLayer->ResetReading();
}

void TFeatureSource::SetTarget(const OGRSpatialReference* target) {
  // Dropped first, so an early return also cancels the transformation of a previous call.
  FTransform.reset();
  if (!target || !FCrs || FCrs->IsSame(target)) return;
  CPLErrorReset();
  FTransform.reset(OGRCreateCoordinateTransformation(&*FCrs, target));
  if (!FTransform) Fail(FWhere, std::string(pack_texts::kCannotTransform) + GdalReason());
}

OGRFeatureUniquePtr TFeatureSource::Next() {
  CPLErrorReset();
  OGRFeatureUniquePtr feature(FLayer->GetNextFeature());
  // Drivers report a damaged record as a failure and go on with the next one.
  if (CPLGetLastErrorType() >= CE_Failure) {
    const std::string id = feature ? " #" + std::to_string(feature->GetFID()) : "";
    Fail(FWhere, std::string(pack_texts::kBadGeometry) + id + " " + FPath.string() + GdalReason());
  }
  if (!feature || !FTransform) return feature;
  // The geometry still belongs to the feature and is transformed in place. Features with no
  // geometry or an empty one are returned as they are.
  if (OGRGeometry* g = feature->GetGeometryRef(); g && !g->IsEmpty() && g->transform(FTransform.get()) != OGRERR_NONE)
    Fail(FWhere, std::string(pack_texts::kCannotTransformFeature) + " #" + std::to_string(feature->GetFID()) + GdalReason());
  return feature;
}

}  // namespace orvix::tool
