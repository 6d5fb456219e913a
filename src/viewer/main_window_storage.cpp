// The main window's settings: its storage manager names the branch
// Software\OrvixSoft\OrvixViewer\5.0, and its storage keeps the placement, the
// layer list's width and the hint manager's settings there.

#include <QScreen>

#include "storage/storage.h"
#include "storage/storage_manager.h"
#include "ui/hint_manager.h"
#include "viewer/list_view_width.h"
#include "viewer/main_window.h"

namespace orvix {

QStringList TOrvixViewerForm::StoredPropNames() {
  return {"ListView.Width",           "HintManager.AppShowHint", "HintManager.HintHidePause",
          "HintManager.HintPause",    "HintManager.HintShortPause", "HintManager.PlaySounds",
          "HintManager.ShadowSize",   "HintManager.ShowImage",   "HintManager.Style",
          "HintManager.TopGap",       "Earth.Notation",          "Earth.MeasureOnPlane",
          "Navigation.ScaleBar"};
}

void TOrvixViewerForm::CreateStorage() {
  StorageManager = new TStorageManager(this);
  StorageManager->setObjectName(QStringLiteral("StorageManager"));
  StorageManager->SetCompany(QStringLiteral("OrvixSoft"));
  StorageManager->SetProduct(QStringLiteral("OrvixViewer"));
  StorageManager->SetVersion(QStringLiteral("5.0"));
  StorageManager->SetManagerName(QStringLiteral("StorageManager"));

  (new TListViewWidth(*Splitter, this))->setObjectName(QStringLiteral("ListView"));
  // The application's hint manager is stored under the name the window's
  // settings give it; it lives on the application, not on the window.
  THintManager* hints = THintManager::Current();
  if (hints && hints->objectName().isEmpty()) hints->setObjectName(QStringLiteral("HintManager"));

  Storage = new TStorage(this);
  Storage->setObjectName(QStringLiteral("Storage"));
  Storage->SetManagerName(QStringLiteral("StorageManager"));
  Storage->AddStoredProps(StoredPropNames());
  Storage->OnGetDefaultWindowPos = [this](TStorage&, QRect& rect) { StorageGetDefaultWindowPos(rect); };
  Storage->OnGetDefaultWindowState = [this](TStorage&, Qt::WindowState& state) {
    StorageGetDefaultWindowState(state);
  };
  Storage->Loaded();
}

void TOrvixViewerForm::StorageGetDefaultWindowPos(QRect& windowPos) {
  if (const QScreen* s = screen()) windowPos = s->availableGeometry();
}

void TOrvixViewerForm::StorageGetDefaultWindowState(Qt::WindowState& windowState) {
  windowState = Qt::WindowMaximized;
}

}  // namespace orvix
