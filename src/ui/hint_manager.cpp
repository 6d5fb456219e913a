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
void ChooseHintWindow(TApplicationHints& Hints, THintWindowClass Class) {
  Hints.SetHintWindowClass(Class);
  const bool show = Hints.ShowHint();
  Hints.SetShowHint(false);
  Hints.SetShowHint(show);
}

}  // namespace

EHintManagerExists::EHintManagerExists() : EOrvixError(ui_texts::HintManagerExists) {}

THintManager::THintManager(QObject* Owner) : QObject(Owner) {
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

void THintManager::SetApplyDesign(bool Value) {
  FApplyDesign = Value;
  ApplyStyle();
}

void THintManager::SetStyle(THintStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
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

void THintManager::SetHintImage(const QImage& Value) { FHintImage = Value.copy(); }

void THintManager::SetShadowSize(int Value) {
  if (Value >= 0 && Value <= 100) FShadowSize = Value;
}

int THintManager::HintShortPause() const { return TApplicationHints::Instance().HintShortPause(); }
void THintManager::SetHintShortPause(int Value) { TApplicationHints::Instance().SetHintShortPause(Value); }
int THintManager::HintHidePause() const { return TApplicationHints::Instance().HintHidePause(); }
void THintManager::SetHintHidePause(int Value) { TApplicationHints::Instance().SetHintHidePause(Value); }
int THintManager::HintPause() const { return TApplicationHints::Instance().HintPause(); }
void THintManager::SetHintPause(int Value) { TApplicationHints::Instance().SetHintPause(Value); }
bool THintManager::AppShowHint() const { return TApplicationHints::Instance().ShowHint(); }
void THintManager::SetAppShowHint(bool Value) { TApplicationHints::Instance().SetShowHint(Value); }

}  // namespace orvix
