/*
 * Checks that the functions opening the legal pages take their addresses from a JSON asset and
 * pass them to the browser service, and that an empty address, as termsOfUseUrl has here, opens
 * nothing at all.
 */
#include <gtest/gtest.h>

#include "framework/module_fixture.h"
#include "platform/services/browser.h"
#include "screens/terms/terms_of_services_popup_manager.h"

namespace {

class TermsLinks : public framework_test::ModuleTest {};

TEST_F(TermsLinks, OpenTheirPagesAndNothingWhenAPageIsNotSet) {
    auto& browser = rt.Provide(std::make_unique<engine::LocalBrowser>(false));
    rt.Alias<engine::Browser>(browser);
    Asset("Vantor/app_links.json", R"({"privacyPolicyUrl": "https://example.com/privacy", "termsOfUseUrl": ""})");
    Vantor::TermsOfService::OpenPrivacyPolicy(rt);
    Vantor::TermsOfService::OpenTermsOfUse(rt);
    EXPECT_EQ(browser.opened(), (std::vector<std::string>{"https://example.com/privacy"}));
}

}  // namespace
