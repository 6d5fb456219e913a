#include "ui/hint_manager.h"

#include "ui/application_hints.h"
#include "ui/hint_painting.h"
#include "ui/texts.h"

namespace orvix {
namespace {

THintManager* GCurrentHintManager = nullptr;

}  // namespace

EHintManagerExists::EHintManagerExists() : EOrvixError(ui_texts::HintManagerExists) {}

THintManager::THintManager(QObject* Owner) : QObject(Owner) {
  // Thrown before the object is complete: the first manager stays current.
  if (GCurrentHintManager) throw EHintManagerExists();
  GCurrentHintManager = this;
}

THintManager::~THintManager() {
  if (GCurrentHintManager == this) GCurrentHintManager = nullptr;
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
// Switching the hints off and on makes the application recreate its hint
// window with the new class.
void THintManager::ApplyStyle() {
  TApplicationHints& hints = TApplicationHints::Instance();
  hints.SetHintWindowClass(FStyle == THintStyle::hsOval ? THintWindowClass::Oval : THintWindowClass::Standard);
  const bool show = hints.ShowHint();
  hints.SetShowHint(false);
  hints.SetShowHint(show);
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
