/*
 * Opens web and mail addresses by looking up a launch command and starting it detached. OpenUrl
 * and OpenEMail both pass through Open, which refuses an unsuitable address before any lookup. The
 * lookup and the start are callables held by TGotoWeb, and the free functions set Url or EMail
 * first, then turn a failure into a message.
 */
#include "viewer/goto_web.h"

#include "viewer/maker_addresses.h"
#include "viewer/simple_message.h"
#include "viewer/texts.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <cctype>

namespace orvix {

namespace {

bool StartDetached(const TLaunchCommand& command) {
  QStringList arguments;
  for (const auto& argument : command.Arguments) arguments << QString::fromStdString(argument);
  return QProcess::startDetached(QString::fromStdString(command.Program), arguments);
}

// The prefix must be given in lower case, since only the text's letters are lowered.
bool StartsWith(const std::string& text, const char* prefix) {
  const std::string lowerPrefix(prefix);
  if (text.size() < lowerPrefix.size()) return false;
  for (std::size_t i = 0; i < lowerPrefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != lowerPrefix[i]) return false;
  return true;
}

// Only the three kinds of address reach the browser, so that a value that
// starts with "-" can never be taken for one of its options.
bool IsOpenableAddress(const std::string& address) {
  return (StartsWith(address, "http://") || StartsWith(address, "https://") || StartsWith(address, "mailto:")) &&
         address.find_first_of(" \t\r\n") == std::string::npos;
}

}  // namespace

TGotoWeb::TGotoWeb()
    : TGotoWeb([](const std::string& address) { return FindBrowserLaunch(address); },
               StartDetached) {}

// Both callables must be set, because they are called without a check and an empty std::function
// throws.
TGotoWeb::TGotoWeb(TFindLaunch findLaunch, TStart start)
    : FFindLaunch(std::move(findLaunch)), FStart(std::move(start)) {}

bool TGotoWeb::IsBrowserInstalled() const {
  // Without a web address in Url, the bare scheme is enough to ask for a handler.
  return FFindLaunch(StartsWith(Url, "http") ? Url : std::string("https://")).has_value();
}

bool TGotoWeb::Open(const std::string& address) {
  if (!IsOpenableAddress(address)) return false;
  const auto command = FFindLaunch(address);
  return command && FStart(*command);
}

bool TGotoWeb::OpenUrl() { return StartsWith(Url, "http") && Open(Url); }

bool TGotoWeb::OpenEMail() { return !EMail.empty() && Open("mailto:" + EMail); }

void OpenWebSite(TGotoWeb& web, const std::string& url) {
  web.Url = url;
  // Needs Url set above, as the lookup is made for that address.
  if (!web.IsBrowserInstalled())
    ShowSimpleMessage(QString::fromUtf8(texts::kNoBrowserInstalled));
  else if (!web.OpenUrl())
    ShowSimpleMessage(QString::fromUtf8(texts::kBrowserStartFailed));
}

void OpenWebSite(const std::string& url) {
  TGotoWeb web;
  OpenWebSite(web, url);
}

void SendSupportMail(TGotoWeb& web) {
  web.EMail = MakerSupportMail();
  if (!web.OpenEMail()) ShowSimpleMessage(QString::fromUtf8(texts::kMailFailed));
}

void SendSupportMail() {
  TGotoWeb web;
  SendSupportMail(web);
}

}  // namespace orvix
