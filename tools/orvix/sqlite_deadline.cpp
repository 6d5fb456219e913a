/*
 * Ties a time limit to SQLite's progress callback for as long as the object lives. A nonzero
 * result from Check makes SQLite interrupt the running statement.
 */
#include "tools/orvix/sqlite_deadline.h"

#include <sqlite3.h>

namespace orvix::tool {
namespace {

// Virtual machine steps between two looks at the clock.
constexpr int kSteps = 10000;

}  // namespace

TSqliteDeadline::TSqliteDeadline(GDALDataset& dataset, TClock::time_point deadline)
    : FDatabase(dataset.GetInternalHandle("SQLITE_HANDLE")), FDeadline(deadline) {
  if (FDatabase) sqlite3_progress_handler(static_cast<sqlite3*>(FDatabase), kSteps, &TSqliteDeadline::Check, this);
}

TSqliteDeadline::~TSqliteDeadline() {
  // The handler holds a pointer to this object, so it is removed before the object goes; the
  // dataset must therefore still be open here.
  if (FDatabase) sqlite3_progress_handler(static_cast<sqlite3*>(FDatabase), 0, nullptr, nullptr);
}

int TSqliteDeadline::Check(void* self) {
  auto& deadline = *static_cast<TSqliteDeadline*>(self);
  if (TClock::now() >= deadline.FDeadline) deadline.FFired = true;
  return deadline.FFired ? 1 : 0;
}

}  // namespace orvix::tool
