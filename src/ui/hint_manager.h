#pragma once
// The application's hint manager: chooses the window of the application's
// hints, exposes the application's hint timing as its own properties and
// holds the oval bubble's parameters. At most one exists; the hint painting
// reads the current one.

#include <QImage>
#include <QObject>
#include <QPointer>

#include "base/errors.h"

namespace orvix {

class TApplicationHints;
enum class THintWindowClass;

// A second hint manager was created while the first one exists.
class EHintManagerExists : public EOrvixError {
public:
  EHintManagerExists();
};

class THintManager : public QObject {
  Q_OBJECT
public:
  enum class THintStyle { hsStandard, hsOval };
  Q_ENUM(THintStyle)

private:
  // Stored by name in the settings; HintImage is worth storing only when
  // HintImageChanged.
  Q_PROPERTY(bool ApplyDesign READ ApplyDesign WRITE SetApplyDesign)
  Q_PROPERTY(bool PlaySounds READ PlaySounds WRITE SetPlaySounds)
  Q_PROPERTY(THintStyle Style READ Style WRITE SetStyle)
  Q_PROPERTY(QImage HintImage READ HintImage WRITE SetHintImage RESET ResetHintImage)
  Q_PROPERTY(bool ShowImage READ ShowImage WRITE SetShowImage)
  Q_PROPERTY(int ShadowSize READ ShadowSize WRITE SetShadowSize)
  Q_PROPERTY(int TopGap READ TopGap WRITE SetTopGap)
  Q_PROPERTY(int HintShortPause READ HintShortPause WRITE SetHintShortPause)
  Q_PROPERTY(int HintHidePause READ HintHidePause WRITE SetHintHidePause)
  Q_PROPERTY(int HintPause READ HintPause WRITE SetHintPause)
  Q_PROPERTY(bool AppShowHint READ AppShowHint WRITE SetAppShowHint)

public:
  // Throws EHintManagerExists when a hint manager already exists.
  explicit THintManager(QObject* owner = nullptr);
  // Gives the application back the hint window it had before this manager
  // chose one: the oval window reads its settings from a living manager.
  ~THintManager() override;

  // The current hint manager, or none.
  static THintManager* Current();

  bool ApplyDesign() const { return FApplyDesign; }
  void SetApplyDesign(bool value);
  bool PlaySounds() const { return FPlaySounds; }
  void SetPlaySounds(bool value) { FPlaySounds = value; }
  THintStyle Style() const { return FStyle; }
  void SetStyle(THintStyle value);
  // The picture beside the text: the built-in one until another is set.
  const QImage& HintImage() const;
  void SetHintImage(const QImage& value);
  void ResetHintImage() { FHintImage = QImage(); }
  bool HintImageChanged() const { return !FHintImage.isNull(); }
  bool ShowImage() const { return FShowImage; }
  void SetShowImage(bool value) { FShowImage = value; }
  int ShadowSize() const { return FShadowSize; }
  // Values outside 0 to 100 are ignored.
  void SetShadowSize(int value);
  int TopGap() const { return FTopGap; }
  void SetTopGap(int value) { FTopGap = value; }

  // The application's hint timing and switch, read and written through.
  int HintShortPause() const;
  void SetHintShortPause(int value);
  int HintHidePause() const;
  void SetHintHidePause(int value);
  int HintPause() const;
  void SetHintPause(int value);
  bool AppShowHint() const;
  void SetAppShowHint(bool value);

private:
  void ApplyStyle();

  bool FApplyDesign = false;
  bool FPlaySounds = false;
  THintStyle FStyle = THintStyle::hsStandard;
  QImage FHintImage;  // null: the built-in picture
  bool FShowImage = true;
  int FShadowSize = 4;
  int FTopGap = 6;
  // The machinery whose hint window this manager chose, and the window it had.
  QPointer<TApplicationHints> FChosenIn;
  THintWindowClass FFoundWindowClass{};
};

using THintStyle = THintManager::THintStyle;

}  // namespace orvix
