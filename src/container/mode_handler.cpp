#include "container/mode_handler.h"

#include <cstring>

#include "container/texts.h"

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
  ImageIndex = 361;
  Enabled = true;
  ShortCut = 0;
}

std::string TContainerModeHandler::GetModeName() { return ClassType().Name + 1; }

namespace {

using namespace container_texts;
constexpr TModeConstants Constants[] = {
    {"TContainerModeQuickInfo", QuickInfoCaption, QuickInfoLongCaption, QuickInfoHint, 344, true,
     81, 10, 10, crHint},
    {"TContainerModeZoomIn", ZoomInCaption, ZoomInLongCaption, ZoomInHint, 348, false, 73, 20, 10,
     crZoomIn},
    {"TContainerModeZoomOut", ZoomOutCaption, ZoomOutLongCaption, ZoomOutHint, 349, false, 79, 20,
     20, crZoomOut},
    {"TContainerModePan", PanCaption, PanLongCaption, PanHint, 351, false, 80, 20, 30, crPan},
    {"TContainerModeMeasureDistance", MeasureDistanceCaption, MeasureDistanceLongCaption,
     MeasureDistanceHint, 354, false, 77, 30, 10, crMeasureDistance},
    {"TContainerModeMeasureSquare", MeasureSquareCaption, MeasureSquareLongCaption,
     MeasureSquareHint, 355, false, 83, 30, 20, crMeasureSquare},
};

}  // namespace

const TModeConstants* FindModeConstants(const char* ClassName) {
  for (const TModeConstants& c : Constants)
    if (std::strcmp(c.ClassName, ClassName) == 0) return &c;
  return nullptr;
}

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
