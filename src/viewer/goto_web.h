#pragma once

#include "viewer/desktop_browser.h"

#include <functional>
#include <optional>
#include <string>

namespace orvix {

// Opens a web address or a mail address with the user's web browser.
class TGotoWeb {
public:
  // Finds the command for an address; by default from the desktop's associations.
  using TFindLaunch = std::function<std::optional<TLaunchCommand>(const std::string& address)>;
  // Starts a program without waiting for it; by default detached through QProcess.
  using TStart = std::function<bool(const TLaunchCommand&)>;

  TGotoWeb();
  TGotoWeb(TFindLaunch findLaunch, TStart start);

  std::string Url;    // a web address (http or https)
  std::string EMail;  // a mail address, without "mailto:"

  // True when a browser for web addresses is known.
  bool IsBrowserInstalled() const;
  // Opens Url; false when it is not a web address, no browser is known or it
  // did not start.
  bool OpenUrl();
  // Opens "mailto:" + EMail; false as for OpenUrl.
  bool OpenEMail();

private:
  bool Open(const std::string& address);

  TFindLaunch FFindLaunch;
  TStart FStart;
};

// The about window's link: opens the address, telling the user when no
// browser is installed or it fails to start.
void OpenWebSite(TGotoWeb& web, const std::string& url);
void OpenWebSite(const std::string& url);

// Writes to the maker's support address, telling the user on failure.
void SendSupportMail(TGotoWeb& web);
void SendSupportMail();

}  // namespace orvix
