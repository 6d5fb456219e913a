#pragma once
// Interaction modes of the container: the handler base class with every
// overridable operation and its neutral default, and class references that
// let the container create and find handlers by class.

#include <cstdint>
#include <memory>
#include <string>

#include <QChar>
#include <QRect>
#include <QString>

#include "container/input_state.h"
#include "container/layer_ref.h"
#include "container/mode_images.h"
#include "geometry/flat_types.h"
#include "ui/cursor_catalogue.h"

class QEvent;
class QMenu;
class QPainter;
class QImage;

namespace orvix {

class TCustomContainer;
class TContainerModeHandler;

// A class reference: the class's own name and a factory for it. Identity is
// the address of the one instance per class (ModeClassOf).
struct TModeClass {
  const char* Name;
  std::unique_ptr<TContainerModeHandler> (*Create)(TCustomContainer& container, int32_t id);
};

template <class T>
const TModeClass& ModeClassOf() {
  static const TModeClass cls{
      T::ClassName, [](TCustomContainer& c, int32_t id) -> std::unique_ptr<TContainerModeHandler> {
        return std::make_unique<T>(c, id);
      }};
  return cls;
}

// Every mode class states its name and class reference with this line in
// its declaration; without it, it would pass for its base class.
#define ORVIX_MODE_CLASS(Name)                                   \
public:                                                          \
  static constexpr const char* ClassName = #Name;                \
  const ::orvix::TModeClass& ClassType() const override {        \
    return ::orvix::ModeClassOf<Name>();                         \
  }

// What lists and buttons show for a mode (the out values of GetModeInfo).
struct TModeInfo {
  QString Caption;
  QString Hint;
  QString LongCaption;
  int ImageIndex = mode_images::kDefault;
  bool Enabled = true;
  uint16_t ShortCut = 0;
  int Group = 255;
  int Order = 255;
};

// Base of all interaction modes. A handler is owned by its container and
// lives as long as it; the container routes input, painting and tracking
// notifications to the active handler (and mouse or key input also to
// listening ones). Every operation has a neutral default.
class TContainerModeHandler {
public:
  static constexpr const char* ClassName = "TContainerModeHandler";
  virtual const TModeClass& ClassType() const;

  TContainerModeHandler(TCustomContainer& container, int32_t id)
      : Container(container), Id(id) {}
  virtual ~TContainerModeHandler() = default;
  TContainerModeHandler(const TContainerModeHandler&) = delete;
  TContainerModeHandler& operator=(const TContainerModeHandler&) = delete;

  // Idle-time update hook.
  virtual void InitiateAction() {}
  virtual TCursor GetCursor(TShiftState /*Shift*/, int /*X*/, int /*Y*/) { return crDefault; }
  virtual void MouseMove(TShiftState /*Shift*/, int /*X*/, int /*Y*/) {}

  virtual void Activate() {}
  virtual void Deactivate() {}
  // Default: empty texts, the default image, enabled, no shortcut, group and order 255.
  virtual void GetModeInfo(TModeInfo& info) { info = TModeInfo{}; }
  virtual int GetGroupCount() { return 0; }
  virtual void GetGroupInfo(int group, QString& groupName, int& itemCount, int& imageIndex);
  virtual void GetItemInfo(int group, int item, QString& itemName, int& imageIndex, bool& enabled,
                           uint16_t& shortCut);
  virtual bool IsOwnerDraw() { return false; }
  virtual void DrawItem(int /*Group*/, int /*Item*/, QPainter& /*Canvas*/, const QRect& /*Rect*/) {}
  // Name used by FindModeByName: the class name without its first letter.
  virtual std::string GetModeName();
  // Every event of the container's window, before the container's own
  // processing; Handled = true skips that.
  virtual void HandleMessage(QEvent* /*Message*/, bool& handled) { handled = false; }
  virtual void HandleCreated() {}
  // True: receives mouse input while registered but inactive.
  virtual bool IsListening() { return false; }
  virtual void MouseDown(TMouseButton, TShiftState, int /*X*/, int /*Y*/, bool& /*Handled*/) {}
  virtual void MouseUp(TMouseButton, TShiftState, int /*X*/, int /*Y*/, bool& /*Handled*/) {}
  // Down: a turn towards the user. MousePos in screen pixels.
  virtual void MouseWheel(TShiftState, TPoint /*MousePos*/, bool /*Down*/, bool& /*Handled*/) {}
  virtual void MouseEnter() {}
  virtual void MouseLeave() {}
  // True: receives key input while registered but inactive.
  virtual bool IsKeyListening() { return false; }
  virtual void KeyDown(int& /*Key*/, TShiftState) {}
  virtual void KeyUp(int& /*Key*/, TShiftState) {}
  virtual void KeyPress(QChar& /*Key*/) {}
  virtual void ContextPopup(int /*X*/, int /*Y*/, QMenu* /*PopupMenu*/, bool& /*Handled*/) {}
  virtual void ContextPopupClosed() {}
  // While tracking, each time the rubber-band point moves (flat points).
  virtual void Tracking(const TFlatPoint& /*PreviousPos*/, TFlatPoint& /*CurrentPos*/) {}
  // Before a tracked point is added; Continue = false drops it and ends.
  virtual void Tracked(TFlatPoint& /*FlatPos*/, bool& /*Continue*/) {}
  // After the visible area or the scale changed.
  virtual void ScaleChanged() {}
  virtual void BeforeContentDraw(QPainter& /*Canvas*/, const TRect& /*Rect*/) {}
  virtual void AfterContentDraw(QPainter& /*Canvas*/, const TRect& /*Rect*/) {}
  // LayerBitmap is the layer buffer when the layer is drawn through one.
  virtual void BeforeLayerDraw(TLayerRef /*Layer*/, QPainter& /*Canvas*/, QImage* /*LayerBitmap*/) {}
  virtual void AfterLayerDraw(TLayerRef /*Layer*/, QPainter& /*Canvas*/, QImage* /*LayerBitmap*/) {}
  // Before the buffer goes to the screen; may draw into the overlay bitmap.
  virtual void BeforePaint() {}
  virtual void AfterPaint(QPainter& /*Canvas*/) {}

  TCustomContainer& Container;
  const int32_t Id;
  // Sub-item selected at the last activation.
  int32_t GroupIndex = 0;
  int32_t ItemIndex = 0;
};

// Common base of the navigation modes (zoom in, zoom out, pan).
class TContainerModeNavigate : public TContainerModeHandler {
  ORVIX_MODE_CLASS(TContainerModeNavigate)
  using TContainerModeHandler::TContainerModeHandler;
};

// Fixed answers of a concrete mode to GetModeInfo and GetCursor.
struct TModeConstants {
  // The mode's number, its place in the table (mode_table.h).
  int Number;
  // The concrete class, the key of the constants.
  const TModeClass& (*Class)();
  const char* Caption;
  const char* LongCaption;
  const char* Hint;
  int ImageIndex;
  // Enabled is the container's CanGetQuickInfo instead of true.
  bool EnabledByQuickInfo;
  // A Qt::Key value.
  uint16_t ShortCut;
  int Group;
  int Order;
  TCursor Cursor;
};

// The constants of the quick-info, zoom, pan and measuring modes, or null
// for any other class (a descendant of theirs too).
const TModeConstants* FindModeConstants(const TModeClass& modeClass);
// Fills Info from the constants (Enabled taken as given).
void FillModeInfo(const TModeConstants& constants, bool enabled, TModeInfo& info);

}  // namespace orvix
