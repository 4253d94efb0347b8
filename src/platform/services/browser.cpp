/*
 * Resolves the game's configured links and passes them to the browser. OpenAppLink loads AppLinks
 * afresh on each call, lets the page function pick an address and stops quietly if a service or
 * the address is missing.
 */
#include "platform/services/browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/files/files.h"

extern char** environ;

namespace engine {

void LocalBrowser::OpenURL(const std::string& url) {
    opened_.push_back(url);
    LogInfo("Opening in the browser: " + url);
    // The page is already recorded and logged here, so opened() also lists addresses that go no
    // further.
    if (!openOnDesktop_ || !(url.starts_with("https://") || url.starts_with("http://"))) return;
    pid_t pid = 0;
    char opener[] = "xdg-open";
    std::string address = url;
    // The argument array needs writable, null-terminated strings, hence the local copies.
    char* argv[] = {opener, address.data(), nullptr};
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) == 0) {
        // The opener hands the page on and exits; do not leave it a zombie.
        waitpid(pid, nullptr, WNOHANG);
    } else {
        LogWarning("No desktop opener for " + url);
    }
}

AppLinks AppLinks::Load(const Folders& folders) {
    AppLinks links;
    auto path = folders.StreamingAsset("Vantor/app_links.json");
    auto text = path ? ReadTextFile(*path) : std::nullopt;
    const auto j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    // A missing file gives a null value and malformed text a discarded one, so this one test
    // catches both and leaves every link empty.
    if (!j.is_object()) {
        LogWarning("Vantor/app_links.json could not be read; links open nothing");
        return links;
    }
    links.privacyPolicyUrl = j.value("privacyPolicyUrl", "");
    links.termsOfUseUrl = j.value("termsOfUseUrl", "");
    links.storeAppPageUrl = j.value("storeAppPageUrl", "");
    links.packageIdentifier = j.value("packageIdentifier", "");
    return links;
}

void OpenAppLink(Runtime& runtime, std::string (*page)(const AppLinks&)) {
    auto* browser = runtime.TryGet<Browser>();
    auto* folders = runtime.TryGet<Folders>();
    if (!browser || !folders) return;
    const std::string url = page(AppLinks::Load(*folders));
    if (!url.empty()) browser->OpenURL(url);
}

}  // namespace engine
