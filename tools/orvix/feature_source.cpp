#include "tools/orvix/feature_source.h"

#include <cpl_error.h>

#include "tools/orvix/input_file.h"
#include "tools/orvix/manifest.h"
#include "tools/orvix/pack_texts.h"
#include "tools/orvix/source_path.h"

namespace orvix::tool {
namespace {

[[noreturn]] void Fail(const std::string& where, const std::string& detail) {
  throw EManifestError(std::string(pack_texts::kManifestError) + ": " + where + ": " + detail);
}

// The first failure GDAL reported since ResetGdalErrors: the cause, where
// the last one is often only a consequence ("cannot read feature").
thread_local std::string gFirstError;

void CPL_STDCALL KeepFirstError(CPLErr level, CPLErrorNum, const char* message) {
  if (level >= CE_Failure && gFirstError.empty() && message) gFirstError = message;
}

void ResetGdalErrors() {
  CPLErrorReset();
  gFirstError.clear();
}

// GDAL's own explanation of the failure, when it gave one.
std::string GdalReason() {
  const std::string reason = gFirstError.empty() ? CPLGetLastErrorMsg() : gFirstError;
  return reason.empty() ? std::string() : " (" + reason + ")";
}

// GDAL reports through a global handler; its messages become part of ours
// instead of going to the terminal on their own.
struct TQuietGdal {
  TQuietGdal() {
    static const bool once = [] {
      GDALAllRegister();
      CPLSetErrorHandler(KeepFirstError);
      return true;
    }();
    (void)once;
  }
};

// A server that never answers must not hold the read for ever: GDAL's own
// limits, unless the user set them.
void LimitNetworkWaits() {
  const std::string seconds = std::to_string(SourceLimits().ReadLimit.count());
  for (const char* option : {"GDAL_HTTP_TIMEOUT", "GDAL_HTTP_CONNECTTIMEOUT"})
    if (!CPLGetConfigOption(option, nullptr)) CPLSetConfigOption(option, seconds.c_str());
}

}  // namespace

OGRSpatialReference ParseCrs(const std::string& text, const std::string& where) {
  TQuietGdal quiet;
  OGRSpatialReference crs;
  ResetGdalErrors();
  if (text.empty() || crs.SetFromUserInput(text.c_str()) != OGRERR_NONE)
    Fail(where, std::string(pack_texts::kUnknownCrs) + " \"" + text + "\"" + GdalReason());
  crs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  return crs;
}

TFeatureSource::TFeatureSource(const TSourceRequest& request, const std::string& where)
    : FDeadline(request.Path.string()), FWhere(where), FPath(request.Path) {
  TQuietGdal quiet;
  CheckSourcePath(request.Path, SourceLimits().AllowNetwork, where);
  if (IsNetworkPath(request.Path.string())) LimitNetworkWaits();
  // One condition, not a list of statements: what follows a ";" would be
  // dropped without a word.
  if (request.Where.find(';') != std::string::npos)
    Fail(where, std::string(pack_texts::kFilterWithSemicolon) + " \"" + request.Where + "\"");
  ResetGdalErrors();
  FDataset.reset(GDALDataset::Open(request.Path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
  if (!FDataset) Fail(where, std::string(pack_texts::kCannotOpenSource) + " " + request.Path.string() + GdalReason());
  FSqlite.emplace(*FDataset, FDeadline.Deadline());
  // Every file of the dataset (a Shapefile's .dbf, .shx, .prj too) is an
  // input the output must not replace.
  RememberOpenedFile(request.Path);
  if (char** files = FDataset->GetFileList()) {
    for (char** f = files; *f; ++f) RememberOpenedFile(*f);
    CSLDestroy(files);
  }
  if (request.Layer.empty()) {
    if (FDataset->GetLayerCount() != 1) {
      std::string names;
      for (OGRLayer* l : FDataset->GetLayers()) names += (names.empty() ? "" : ", ") + std::string(l->GetName());
      Fail(where, std::string(pack_texts::kChooseLayer) + " " + request.Path.string() + ": " + names);
    }
    FLayer = FDataset->GetLayer(0);
  } else {
    FLayer = FDataset->GetLayerByName(request.Layer.c_str());
    if (!FLayer) Fail(where, std::string(pack_texts::kUnknownLayer) + " \"" + request.Layer + "\" " + request.Path.string());
  }
  if (!request.Where.empty() && FLayer->SetAttributeFilter(request.Where.c_str()) != OGRERR_NONE)
    Fail(where, std::string(pack_texts::kBadFilter) + " \"" + request.Where + "\"" + GdalReason());
  if (!request.SourceCrs.empty()) {
    FCrs = ParseCrs(request.SourceCrs, where + ".sourceCrs");
  } else if (const OGRSpatialReference* own = FLayer->GetSpatialRef()) {
    FCrs = *own;
    FCrs->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  }
  FCount = FLayer->GetFeatureCount(FALSE);
  FLayer->ResetReading();
}

void TFeatureSource::SetTarget(const OGRSpatialReference* target) {
  FTransform.reset();
  if (!target || !FCrs || FCrs->IsSame(target)) return;
  ResetGdalErrors();
  FTransform.reset(OGRCreateCoordinateTransformation(&*FCrs, target));
  if (!FTransform) Fail(FWhere, std::string(pack_texts::kCannotTransform) + GdalReason());
}

OGRFeatureUniquePtr TFeatureSource::Next() {
  ResetGdalErrors();
  OGRFeatureUniquePtr feature(FLayer->GetNextFeature());
  // Drivers report a damaged record (or a filter the database refused) as a
  // failure and go on with the next one.
  if (CPLGetLastErrorType() >= CE_Failure) {
    if (FSqlite->Fired()) Fail(FWhere, FDeadline.Message());
    const std::string id = feature ? " #" + std::to_string(feature->GetFID()) : "";
    Fail(FWhere, std::string(pack_texts::kCannotReadFeature) + id + " " + FPath.string() + GdalReason());
  }
  if (!feature || !FTransform) return feature;
  if (OGRGeometry* g = feature->GetGeometryRef(); g && !g->IsEmpty() && g->transform(FTransform.get()) != OGRERR_NONE)
    Fail(FWhere, std::string(pack_texts::kCannotTransformFeature) + " #" + std::to_string(feature->GetFID()) + GdalReason());
  return feature;
}

}  // namespace orvix::tool
