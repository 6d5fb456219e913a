/*
 * Keeps one table that feeds both the tracking menu and the lookup of construction keys, so the
 * two cannot disagree about which key gives which command.
 */
#include "container/track_commands.h"

#include <Qt>

#include "container/texts.h"

namespace orvix {
namespace {

using namespace container_texts;
using enum TTrackCommand;

// The null caption marks the separator; readers must test it before using the other fields.
constexpr TTrackMenuItem kSeparator{nullptr, -1, nullptr, 0, tcNone};

// The order of the rows is the order on the menu. The key's name and its Qt code are separate
// fields, so change them together.
constexpr TTrackMenuItem kItems[] = {
    {kTrackCancel, 16, "Esc", Qt::Key_Escape, tcCancel},
    {kTrackFinish, 18, "Enter", Qt::Key_Return, tcFinish},
    {kTrackDeleteLast, 8, "Backspace", Qt::Key_Backspace, tcDeleteLastPoint},
    kSeparator,
    {kTrackByCoordinates, 1733, "Space", Qt::Key_Space, tcByCoordinates},
    kSeparator,
    {kTrackByMeasures, 1571, "Insert", Qt::Key_Insert, tcByMeasures},
    {kTrackIntersection, 1580, "1", Qt::Key_1, tcIntersection},
    {kTrackThreePoints, 1572, "2", Qt::Key_2, tcThreePoints},
    kSeparator,
    {kTrackPolarResection, 1573, "3", Qt::Key_3, tcPolarResection},
    {kTrackLinearResection, 1574, "4", Qt::Key_4, tcLinearResection},
    {kTrackForwardAngular, 1575, "5", Qt::Key_5, tcForwardAngular},
    {kTrackBackwardAngular, 1637, "6", Qt::Key_6, tcBackwardAngular},
    kSeparator,
    {kTrackAlignment, 1576, "7", Qt::Key_7, tcAlignment},
    {kTrackParallel, 1577, "8", Qt::Key_8, tcParallel},
    {kTrackPerpendicularTo, 1578, "9", Qt::Key_9, tcPerpendicularTo},
    {kTrackPerpendicularFrom, 1579, "0", Qt::Key_0, tcPerpendicularFrom},
};

}  // namespace

bool IsConstructionCommand(TTrackCommand command) {
  // Relies on the enum's numbers: the construction commands fill 10 to 21, with these two at the
  // ends.
  return command >= tcByMeasures && command <= tcByCoordinates;
}

std::span<const TTrackMenuItem> TrackMenuItems() { return kItems; }

TTrackCommand ConstructionCommandOf(int key) {
  // Esc, Enter and Backspace match rows too, but their commands fall outside the construction
  // range, so they give tcNone.
  for (const TTrackMenuItem& item : kItems)
    if (item.Caption && item.Key == key && IsConstructionCommand(item.Command)) return item.Command;
  return tcNone;
}

}  // namespace orvix
