#pragma once
// A filter of a database source (GeoPackage, SQLite) runs inside SQLite, and
// one like a recursive query never ends. SQLite's progress handler stops it
// at the read's deadline, so the read ends with the usual message, not by
// the watchdog of TReadDeadline.

#include <gdal_priv.h>

#include <chrono>

namespace orvix::tool {

class TSqliteDeadline {
public:
  using TClock = std::chrono::steady_clock;
  // Watches the dataset's database, when it has one.
  TSqliteDeadline(GDALDataset& dataset, TClock::time_point deadline);
  ~TSqliteDeadline();
  TSqliteDeadline(const TSqliteDeadline&) = delete;
  TSqliteDeadline& operator=(const TSqliteDeadline&) = delete;

  // Whether a statement was stopped.
  bool Fired() const { return FFired; }

private:
  static int Check(void* self);

  void* FDatabase = nullptr;
  TClock::time_point FDeadline;
  bool FFired = false;
};

}  // namespace orvix::tool
