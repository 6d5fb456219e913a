#include "ui/hint_manager.h"

#include <QCoreApplication>

#include "ui/application_hints.h"
#include "ui/hint_painting.h"
#include "ui/texts.h"

namespace orvix {
namespace {

THintManager* GCurrentHintManager = nullptr;

// Switching the hints off and on makes the application recreate its hint
// window with the class now chosen.
void ChooseHintWindow(TApplicationHints& hints, THintWindowClass hintClass) {
  hints.SetHintWindowClass(hintClass);
  const bool show = hints.ShowHint();
  hints.SetShowHint(false);
  hints.SetShowHint(show);
}

}  // namespace

EHintManagerExists::EHintManagerExists() : EOrvixError(ui_texts::kHintManagerExists) {}

THintManager::THintManager(QObject* owner) : QObject(owner) {
  // Thrown before the object is complete: the first manager stays current.
  if (GCurrentHintManager) throw EHintManagerExists();
  GCurrentHintManager = this;
}

THintManager::~THintManager() {
  if (GCurrentHintManager == this) GCurrentHintManager = nullptr;
  // Once the application is going there is no hint left to show.
  if (FChosenIn && QCoreApplication::instance()) ChooseHintWindow(*FChosenIn, FFoundWindowClass);
}

THintManager* THintManager::Current() { return GCurrentHintManager; }

void THintManager::SetApplyDesign(bool value) {
  FApplyDesign = value;
  ApplyStyle();
}

void THintManager::SetStyle(THintStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  ApplyStyle();
}

// The program has no design time: the oval style applies whenever chosen.
void THintManager::ApplyStyle() {
  TApplicationHints& hints = TApplicationHints::Instance();
  if (!FChosenIn) {
    FChosenIn = &hints;
    FFoundWindowClass = hints.HintWindowClass();
  }
  ChooseHintWindow(hints, FStyle == THintStyle::hsOval ? THintWindowClass::Oval : THintWindowClass::Standard);
}

const QImage& THintManager::HintImage() const { return FHintImage.isNull() ? DefaultHintImage() : FHintImage; }

void THintManager::SetHintImage(const QImage& value) { FHintImage = value.copy(); }

void THintManager::SetShadowSize(int value) {
  if (value >= 0 && value <= 100) FShadowSize = value;
}

int THintManager::HintShortPause() const { return TApplicationHints::Instance().HintShortPause(); }
void THintManager::SetHintShortPause(int value) { TApplicationHints::Instance().SetHintShortPause(value); }
int THintManager::HintHidePause() const { return TApplicationHints::Instance().HintHidePause(); }
void THintManager::SetHintHidePause(int value) { TApplicationHints::Instance().SetHintHidePause(value); }
int THintManager::HintPause() const { return TApplicationHints::Instance().HintPause(); }
void THintManager::SetHintPause(int value) { TApplicationHints::Instance().SetHintPause(value); }
bool THintManager::AppShowHint() const { return TApplicationHints::Instance().ShowHint(); }
void THintManager::SetAppShowHint(bool value) { TApplicationHints::Instance().SetShowHint(value); }

}  // namespace orvix
