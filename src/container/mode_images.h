#pragma once
// Pictures of the modes, by their places in the application's image list.

namespace orvix {

namespace mode_images {
inline constexpr int kQuickInfo = 344;
inline constexpr int kZoomIn = 348;
inline constexpr int kZoomOut = 349;
inline constexpr int kPan = 351;
inline constexpr int kMeasureDistance = 354;
inline constexpr int kMeasureSquare = 355;
// What a mode or a mode item without a picture of its own shows.
inline constexpr int kDefault = 361;
}  // namespace mode_images

}  // namespace orvix
