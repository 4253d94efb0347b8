#pragma once

#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/files/folders.h"

namespace engine {

// The system browser.
class Browser {
public:
    virtual ~Browser() = default;
    virtual void OpenURL(const std::string& url) = 0;
};

// Logs each page and, on a desktop with a display, hands it to the desktop's opener (started
// directly, never through a shell, and only for http and https addresses).
class LocalBrowser final : public Browser {
public:
    explicit LocalBrowser(bool openOnDesktop) : openOnDesktop_(openOnDesktop) {}
    void OpenURL(const std::string& url) override;
    const std::vector<std::string>& opened() const { return opened_; }

private:
    bool openOnDesktop_;
    std::vector<std::string> opened_;
};

// The pages the game links to: settings of the build, in "Vantor/app_links.json".
struct AppLinks {
    std::string privacyPolicyUrl;
    std::string termsOfUseUrl;
    std::string storeAppPageUrl;  // followed by the app's package identifier
    std::string packageIdentifier;
    static AppLinks Load(const Folders& folders);
    std::string StorePage() const { return storeAppPageUrl.empty() ? "" : storeAppPageUrl + packageIdentifier; }
};

// Opens one of the game's pages in the runtime's browser; nothing when the page is not set.
void OpenAppLink(Runtime& runtime, std::string (*page)(const AppLinks&));

}  // namespace engine
