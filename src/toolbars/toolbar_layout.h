#pragma once
// The description of a window's toolbars and its binary layout stream. Free of
// Qt, so that the stream reader can be fuzzed on its own.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/stream.h"

namespace orvix {

struct TToolbarPosition {
  std::int32_t X = 0;
  std::int32_t Y = 0;
  friend bool operator==(const TToolbarPosition&, const TToolbarPosition&) = default;
};

// One toolbar of the description: docked, Position is its place inside the
// control bar; floating, the screen place of the window that holds it.
class TDocToolbar {
public:
  virtual ~TDocToolbar() = default;
  bool Visible = true;
  TToolbarPosition Position;
  bool Floating = false;
  // Width of the first child of the toolbar "ContainerDrawItemsToolbar"; 0 for others.
  std::int32_t ExtraWidth = 0;
};

// A toolbar the window declares, known by its component name (Windows-1251 bytes).
class TFixedToolbar : public TDocToolbar {
public:
  std::string ToolbarName;
};

inline constexpr std::int32_t kToolbarLayoutVersion = 10;
// The only record kind: a TFixedToolbar.
inline constexpr std::int32_t kFixedToolbarKind = 0;
// The toolbar whose first child's width is kept as ExtraWidth.
inline constexpr const char* kExtraWidthToolbarName = "ContainerDrawItemsToolbar";

// The ordered entries of a toolbar description and the control bar height.
class TToolbarLayout {
public:
  int Count() const { return static_cast<int>(FToolbars.size()); }
  TFixedToolbar& Toolbars(int index) { return *FToolbars.at(static_cast<size_t>(index)); }
  const TFixedToolbar& Toolbars(int index) const { return *FToolbars.at(static_cast<size_t>(index)); }
  // Appends a new entry (visible, at 0, 0, docked).
  TFixedToolbar& AddFixedToolbar();
  // Removes all entries, from the last to the first.
  void ClearToolbars();

  // Writes version, count, one record per entry and BarHeight at the
  // stream's position.
  void WriteLayout(TStream& stream) const;
  // Replaces the entries by those of a layout stream. A newer version raises
  // EVersionMismatch, damaged data EStreamError; the entries read before the
  // failure stay.
  void ReadLayout(TStream& stream);

  std::int32_t BarHeight = 0;

private:
  std::vector<std::unique_ptr<TFixedToolbar>> FToolbars;
};

}  // namespace orvix
