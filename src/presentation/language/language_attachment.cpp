#include "presentation/language/language_attachment.h"

#include "platform/ui/text.h"
#include "presentation/language/language_action_manager.h"

namespace Vantor::Language {

void LanguageAttachment::OnEnable() {
    SetText();
    languageChanged_ = LanguageActionManager::LanguageChanged.Subscribe([this] { SetText(); });
}

void LanguageAttachment::SetText() {
    if (languageFile.empty() || languageKey.empty()) return;
    const std::string text = LanguageActionManager::Text(languageFile, languageKey).value_or("");
    // The plain and the rich label are one kind of label here.
    for (auto* label : element().GetComponents<engine::ui::Text>()) label->SetText(text);
}

}  // namespace Vantor::Language
