#include "container/mode_handler.h"


namespace orvix {

const TModeClass& TContainerModeHandler::ClassType() const {
  return ModeClassOf<TContainerModeHandler>();
}

void TContainerModeHandler::GetGroupInfo(int, QString& GroupName, int& ItemCount, int& ImageIndex) {
  GroupName.clear();
  ItemCount = 0;
  ImageIndex = -1;
}

void TContainerModeHandler::GetItemInfo(int, int, QString& ItemName, int& ImageIndex,
                                        bool& Enabled, uint16_t& ShortCut) {
  ItemName.clear();
  ImageIndex = mode_images::Default;
  Enabled = true;
  ShortCut = 0;
}

std::string TContainerModeHandler::GetModeName() { return ClassType().Name + 1; }

void FillModeInfo(const TModeConstants& C, bool Enabled, TModeInfo& Info) {
  Info.Caption = QString::fromUtf8(C.Caption);
  Info.Hint = QString::fromUtf8(C.Hint);
  Info.LongCaption = QString::fromUtf8(C.LongCaption);
  Info.ImageIndex = C.ImageIndex;
  Info.Enabled = Enabled;
  Info.ShortCut = C.ShortCut;
  Info.Group = C.Group;
  Info.Order = C.Order;
}

}  // namespace orvix
