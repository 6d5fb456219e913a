#include "viewer/list_view_width.h"

#include <QSplitter>

#include <algorithm>

namespace orvix {

TListViewWidth::TListViewWidth(QSplitter& splitter, QObject* parent) : QObject(parent), FSplitter(splitter) {}

int TListViewWidth::Width() const { return FSplitter.sizes().value(0); }

void TListViewWidth::SetWidth(int value) {
  QList<int> sizes = FSplitter.sizes();
  if (sizes.size() < 2) return;
  // Before the first layout the sizes may not add up to the splitter's width.
  const int total = std::max(sizes[0] + sizes[1], FSplitter.width());
  sizes[0] = std::clamp(value, 0, total);
  sizes[1] = total - sizes[0];
  FSplitter.setSizes(sizes);
}

}  // namespace orvix
