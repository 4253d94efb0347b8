/*
 * Lays out the loading screen, fades it in, starts the modules and runs a looping tip animation.
 * Start reads the text table and picks the language before any text is looked up, because GetText
 * depends on both csvData and currLanguage. The tips then live in loadingTexts, and
 * loadingTextIndex says which one is showing. The fade runs alongside all this, and the modules
 * wait for it. OnDestroy ends the tip loop.
 */
#include "framework/scene_flow/loading_screen_manager.h"

#include <algorithm>

#include "framework/params/remote_config_params.h"
#include "framework/params/vantor_streaming_assets_helper.h"
#include "platform/json/json.h"
#include "platform/services/device_info.h"
#include "platform/storage/settings_store.h"
#include "platform/tween/element_tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_tweens.h"
#include "presentation/csv/csv_serializer.h"
#include "presentation/language/language_manager.h"

namespace Vantor {

using Language::LanguagesDefaultParamFile;

// Takes height divided by width, with the tallest shape tested first. A 1280 by 800 screen held
// upright gives 1.6 and so the middle row: scale 0.9 and the logo at -270.
LoadingScreenManager::Layout LoadingScreenManager::LayoutFor(float r) {
    if (r >= 1.777f) return {1, -370, 328, 204, 177};
    if (r >= 1.6f) return {0.9f, -270, 296, 181, 160};
    return {0.75f, -270, 269, 169, 155};
}

void LoadingScreenManager::Awake() {
    const auto& screen = engine::ui::CanvasSystem::Of(runtime()).screen();
    const Layout layout = LayoutFor(static_cast<float>(screen.height) / static_cast<float>(screen.width));
    auto place = [&](const engine::Ref<engine::Element>& ref, float y) {
        if (engine::Element* e = ref.get()) {
            e->rect().anchoredPosition.y = y;  // x stays
            e->transform().localScale = {layout.scale, layout.scale, 1};
        }
    };
    place(logoObject, layout.logoY);
    place(loadingTextObject, layout.loadingTextY);
    place(loadingBarBgObject, layout.barY);
    place(messagesPanelObject, layout.tipsY);
}

void LoadingScreenManager::Start() {
    if (engine::ui::Image* fade = fadeInImage.get()) {
        fade->color = engine::Color::White();
        // The modules are switched on only once the fade has finished, so their start-up work does
        // not run during it. The references are looked up again in the callback, as they may have
        // changed in that second.
        engine::ui::DoFade(*fade, 0, 1).OnComplete([this] {
            if (engine::Element* meta = metaGameObject.get()) meta->SetActive(true);
            if (engine::Element* loader = modulesLoaderObject.get()) loader->SetActive(true);
            // A fully transparent image would still catch touches meant for what lies behind it.
            if (engine::ui::Image* f = fadeInImage.get()) f->raycastTarget = false;
        });
    } else {
        // With no image to fade there is no completion to wait for, so the modules start at once.
        if (engine::Element* meta = metaGameObject.get()) meta->SetActive(true);
        if (engine::Element* loader = modulesLoaderObject.get()) loader->SetActive(true);
    }

    // If the file cannot be read the table stays empty, each lookup finds nothing and the texts
    // become empty strings.
    if (auto text = VantorStreamingAssetsHelper::readStreamingAssetFileData(kTextsFile))
        csvData = CSVSerializer::ParseCSV(*text, ',');
    ChooseLanguage();
    // The keys count from 1 and the array from 0: index 0 takes "loadingtext.1" and index 7 takes
    // "loadingtext.8".
    for (size_t i = 0; i < loadingTexts.size(); ++i)
        loadingTexts[i] = GetText("loadingtext." + std::to_string(i + 1)).value_or("");
    ShowTip();
    if (engine::Element* label = loadingTextObject.get())
        if (auto* text = label->GetComponentInChildren<engine::ui::Text>(true)) text->SetText(GetText("screen.loading").value_or(""));
    StartTipAnimation();
}

// The sequence loops without end and its callbacks use this object and the tip's element, so it
// has to stop before they go.
void LoadingScreenManager::OnDestroy() { seq.Kill(); }

void LoadingScreenManager::ChooseLanguage() {
    LanguagesDefaultParamFile params;
    try {
        const std::string file(RemoteConfigParams::file_languages_params);
        auto text = VantorStreamingAssetsHelper::readStreamingAssetFileData(file);
        // Thrown so that an unreadable file and a malformed one end in the same fallback below.
        if (!text) throw std::runtime_error(file + " could not be read");
        params = engine::FromJson<LanguagesDefaultParamFile>(*text);
    } catch (const std::exception& e) {
        engine::LogWarning(e.what());
        params = LanguagesDefaultParamFile{};  // no languages offered, English by default
    }
    const auto chosen = Language::ChooseLanguage(runtime().TryGet<engine::SettingsStore>(),
                                                 runtime().TryGet<engine::DeviceInfo>(), params);
    // This name is compared with the header cells of the text table, so the two spellings must
    // match exactly.
    currLanguage = std::string(Language::NameOf(chosen));
}

// Finds the language's column in the header row, then the first row whose first cell is the key.
// Column 0 holds the keys, so 0 can also stand for "language not found". A row too short to reach
// the column gives nothing.
std::optional<std::string> LoadingScreenManager::GetText(const std::string& key, const std::string& language) const {
    if (csvData.empty()) return std::nullopt;
    const auto& header = csvData[0];
    size_t column = 0;
    for (size_t i = 0; i < header.size(); ++i)
        if (header[i] == language) column = i;  // the last one that matches
    if (column == 0) return std::nullopt;
    for (size_t row = 1; row < csvData.size(); ++row) {
        const auto& cells = csvData[row];
        if (cells.empty() || cells[0] != key) continue;
        if (column < cells.size()) return cells[column];
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> LoadingScreenManager::GetText(const std::string& key) const {
    // An empty cell still counts as a text, so English steps in only when the language, the row or
    // the cell is absent.
    if (auto text = GetText(key, currLanguage)) return text;
    return GetText(key, defaultLanguage);
}

void LoadingScreenManager::ShowTip() {
    // The index has to stay within 0 to 7, as it is used unchecked.
    if (engine::ui::Text* text = messagesText.get()) text->SetText(loadingTexts[static_cast<size_t>(loadingTextIndex)]);
}

void LoadingScreenManager::StartTipAnimation() {
    engine::ui::Text* text = messagesText.get();
    if (!text) return;
    engine::Element& tip = text->element();
    engine::Sequence s = engine::NewSequence();
    // Puts the tip back at the right edge each cycle, since the previous one left it at -1080. A
    // cycle lasts 1 + 0.5 + 1.5 + 0.5 = 3.5 seconds.
    s.AppendCallback([&tip] { tip.transform().localPosition.x = 1080; });
    s.Append(engine::DoLocalMoveX(tip, 0, 0.5f));
    s.Append(engine::DoLocalMoveX(tip, 0, 1.5f));  // holds the tip on screen
    s.Append(engine::DoLocalMoveX(tip, -1080, 0.5f).OnComplete([this] {
        // Wraps from the last tip to the first: (7 + 1) % 8 = 0. The text changes while the tip is
        // at -1080, after it has slid out.
        loadingTextIndex = (loadingTextIndex + 1) % static_cast<int>(loadingTexts.size());
        ShowTip();
    }));
    // The delay of a looping sequence is a pause at the start of every cycle.
    s.SetDelay(1).SetLoops(-1).SetTarget(element());
    // Kept so that OnDestroy can kill the loop.
    seq = s;
}

}  // namespace Vantor
