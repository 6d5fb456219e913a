#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

namespace orvix {

/// Shows a text in the application's plain message box (caption = application
/// name, one OK button) and waits until it is closed.
void ShowSimpleMessage(const QString& text, QMessageBox::Icon icon = QMessageBox::NoIcon);

/// Replaces what ShowSimpleMessage does (tests collect the texts instead of
/// blocking); an empty handler restores the message box. Returns the old one.
using TSimpleMessageHandler = std::function<void(const QString&)>;
TSimpleMessageHandler SetSimpleMessageHandler(TSimpleMessageHandler handler);

}  // namespace orvix
