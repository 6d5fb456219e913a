#pragma once
// Pictures of the modes, by their places in the application's image list.

namespace orvix {

namespace mode_images {
inline constexpr int QuickInfo = 344;
inline constexpr int ZoomIn = 348;
inline constexpr int ZoomOut = 349;
inline constexpr int Pan = 351;
inline constexpr int MeasureDistance = 354;
inline constexpr int MeasureSquare = 355;
// What a mode or a mode item without a picture of its own shows.
inline constexpr int Default = 361;
}  // namespace mode_images

}  // namespace orvix
