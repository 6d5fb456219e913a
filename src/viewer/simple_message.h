#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

namespace orvix {

// Shows a text in the application's plain message box (caption = the
// application title, one OK button) over the window it belongs to, and waits
// until it is closed.
void ShowSimpleMessage(const QString& text, QMessageBox::Icon icon = QMessageBox::NoIcon);

// Replaces what ShowSimpleMessage does (tests collect the texts instead of
// blocking); an empty handler restores the message box. Returns the old one.
using TSimpleMessageHandler = std::function<void(const QString&)>;
TSimpleMessageHandler SetSimpleMessageHandler(TSimpleMessageHandler handler);

// The application's title, the caption of its message boxes: the program's
// name until the window has been filled from the map, the map's title after.
// Qt's display name stays unset, so that no window's caption gets it appended.
QString ApplicationTitle();
// An empty title gives the program's name back.
void SetApplicationTitle(const QString& title);

}  // namespace orvix
