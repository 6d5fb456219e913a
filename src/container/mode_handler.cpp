/*
 * Supplies the neutral defaults for a mode's class, groups and items, and copies a mode's table
 * constants into the info that lists and buttons show.
 */
#include "container/mode_handler.h"


namespace orvix {

const TModeClass& TContainerModeHandler::ClassType() const {
  return ModeClassOf<TContainerModeHandler>();
}

void TContainerModeHandler::GetGroupInfo(int, QString& groupName, int& itemCount, int& imageIndex) {
  groupName.clear();
  itemCount = 0;
  imageIndex = -1;
}

void TContainerModeHandler::GetItemInfo(int, int, QString& itemName, int& imageIndex,
                                        bool& enabled, uint16_t& shortCut) {
  itemName.clear();
  imageIndex = mode_images::kDefault;
  enabled = true;
  shortCut = 0;
}

// ClassType is virtual, so a derived mode gets its own name; skipping one character turns
// TContainerModeHandler into ContainerModeHandler.
std::string TContainerModeHandler::GetModeName() { return ClassType().Name + 1; }

void FillModeInfo(const TModeConstants& c, bool enabled, TModeInfo& info) {
  info.Caption = QString::fromUtf8(c.Caption);
  info.Hint = QString::fromUtf8(c.Hint);
  info.LongCaption = QString::fromUtf8(c.LongCaption);
  info.ImageIndex = c.ImageIndex;
  info.Enabled = enabled;
  info.ShortCut = c.ShortCut;
  info.Group = c.Group;
  info.Order = c.Order;
}

}  // namespace orvix
