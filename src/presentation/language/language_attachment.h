#pragma once

#include <string>

#include "platform/core/component.h"

namespace Vantor::Language {

// Binds the text labels of its scene element to a text code, in the current language, and
// redraws them when the language changes.
class LanguageAttachment : public engine::Component {
public:
    std::string languageFile;
    std::string languageKey;

    // Every label on this element gets GetText(languageFile, languageKey); a missing text
    // empties it. Nothing happens while the file or the key is unset.
    void SetText();

protected:
    void OnEnable() override;
    void OnDisable() override { languageChanged_.Reset(); }

private:
    engine::Subscription languageChanged_;
};

}  // namespace Vantor::Language
