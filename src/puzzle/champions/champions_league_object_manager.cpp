/*
 * Builds the playable object for the current champions word. NewObject takes the word from
 * ChampionsLeagueDataManager, creates the element with its glow, optional burst, pictures and
 * collider, fills the letter slots and the shuffled keyboard, and finally publishes the result as
 * selectedObject. Awake has to load the letter table first, because the decoys are drawn from it.
 * A missing word or text is detected before any element is created, so a null result leaves the
 * scene as it was.
 */
#include "puzzle/champions/champions_league_object_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "framework/params/vantor_streaming_assets_helper.h"
#include "platform/core/log.h"
#include "platform/core/utf.h"
#include "platform/render/render_system.h"
#include "platform/scene2d/camera.h"
#include "platform/scene2d/polygon_collider_2d.h"
#include "platform/scene2d/sprite_renderer.h"
#include "presentation/csv/csv_serializer.h"
#include "puzzle/champions/champions_league_data_manager.h"
#include "puzzle/game_data_manager.h"
#include "puzzle/hint_reveal.h"

namespace Vantor::Puzzle {

using engine::Element;

namespace {
// "#FF8000", as the list writes it.
std::string HexColor(engine::Color c) {
    // Room for "#", six digits and the terminator; the clamp keeps each channel to two digits. A
    // channel of 0.5 becomes 127.5, rounds to 128 and prints as 80.
    char text[8];
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    std::snprintf(text, sizeof text, "#%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b));
    return text;
}
}  // namespace

void ChampionsLeagueObjectManager::Awake() {
    if (instance && instance != this) {
        // A duplicate removes its whole element and leaves before reading the letter table.
        element().Destroy();
        return;
    }
    instance = this;
    if (auto text = VantorStreamingAssetsHelper::readStreamingAssetFileData(kDictionaryFile))
        dictionary = CSVSerializer::ParseCSV(*text, ',');
    else
        engine::LogError(std::string("The letter table ") + kDictionaryFile + " could not be read");
}

void ChampionsLeagueObjectManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

engine::SpritePtr ChampionsLeagueObjectManager::loadSprite(const std::string& path) const {
    auto* render = runtime().TryGet<engine::RenderSystem>();
    // Null without a render system, so code that dereferences a sprite has to check it first, as
    // the collider step in NewObject does.
    return render ? render->LoadSprite(path, {0, 0}, 100) : nullptr;
}

ObjectManager* ChampionsLeagueObjectManager::NewObject() {
    auto* data = ChampionsLeagueDataManager::instance;
    const ChampionsLeagueData* word = data ? data->GetWord() : nullptr;
    if (!word) {
        engine::LogError(std::string("No champions word to play: ") + ChampionsLeagueDataManager::kWordsFile +
                         " holds none");
        return nullptr;
    }
    const std::string code = OrvelloLanguageManager::GetCountryCode();
    const std::string& text = word->Word(code);
    // Word can return an empty text, which would give an object with no slots to fill.
    if (text.empty()) {
        engine::LogError(std::string(ChampionsLeagueDataManager::kWordsFile) + ": the word \"" + word->id +
                         "\" has no text");
        return nullptr;
    }

    // Without an assigned container the object hangs under this manager's own element.
    Element& item = (objectsContainer ? *objectsContainer : element()).AddChild(word->id);
    item.transform().localPosition = kObjectPosition;
    item.transform().localScale = {1, 1, 1};
    item.SetLayer(kGameObjectLayer);

    // The glow is the first child, the burst the second: the state pictures rely on it.
    Element& glow = item.AddChild("Backlight", false);
    glow.SetLayer(kGameObjectLayer);
    // Just behind its object, as on the game screen: it lights the picture from the back.
    glow.transform().localPosition = {0, 0, 0.1f};
    glow.AddComponent<engine::SpriteRenderer>(loadSprite("Champions Backlight Objects/" + word->id));
    if (objectParticlesPrefab.build) {
        Element& burst = runtime().Instantiate(objectParticlesPrefab, item);
        burst.transform().localPosition = {5, 5, 0};
        burst.transform().localScale = {1, 1, 1};
        burst.SetLayer(kGameObjectLayer);
    }

    auto& obj = item.AddComponent<ObjectManager>();
    // No locked picture: a champions word is never waiting for another.
    obj.selectedSprite = loadSprite("Champions Selected Objects/" + word->id);
    obj.unlockedSprite = loadSprite("Champions Object/" + word->id);

    // The slot arrays below are sized after this conversion: an accented letter such as É takes
    // two bytes in UTF-8 but a single UTF-16 unit, hence one slot.
    obj.word = engine::ToUpperLatin(engine::Utf8ToUtf16(text));
    const size_t n = obj.word.size();
    // 0 marks an empty slot. Spaces are filled in beforehand, so "NEW YORK" has eight slots with
    // index 3 already done and seven left.
    obj.filledWord.assign(n, 0);
    for (size_t i = 0; i < n; ++i)
        if (obj.word[i] == u' ') obj.filledWord[i] = u' ';
    // -1 is not a valid index, so no slot points at a key yet.
    obj.keyboardKeyIndexes.assign(n, -1);
    obj.predefinedChars.assign(n, false);
    obj.clueChars.assign(n, false);

    // The word's letters and the decoys, shuffled by a stable sort on a random bit.
    std::u16string letters;
    for (char16_t c : obj.word)
        if (c != u' ') letters.push_back(c);
    // GetRandomKey may return 0 for no letter; that draw is dropped, and the keyboard then has
    // fewer decoys than the table asks for.
    for (int i = 0; i < word->extraLetters; ++i)
        if (const char16_t decoy = GetRandomKey(code)) letters.push_back(decoy);
    std::u16string first, second;
    // Each letter falls into one of two piles and keeps its order there: "LION" with bits 0, 1, 1,
    // 0 gives "IO" and "LN", so the keyboard reads "IOLN".
    for (char16_t c : letters) (runtime().random().Range(0, 2) == 1 ? first : second).push_back(c);
    obj.keyboardLayout = first + second;
    obj.filledWordIndex = 0;

    item.AddComponent<engine::SpriteRenderer>(obj.selectedSprite);
    auto& collider = item.AddComponent<engine::PolygonCollider2D>();
    // The touch outline comes from the same picture the renderer shows; without that picture no
    // outline is made.
    if (obj.selectedSprite) collider.CreateFromSprite(*obj.selectedSprite);
    obj.collider = &collider;
    obj.initialized = true;
    obj.state = ObjectState::Locked;

    // Published only once the object is complete. On the null returns above, selectedObject keeps
    // its former value.
    selectedObject = &obj;
    if (gameCamera) gameCamera->backgroundColor = word->color;
    // data cannot be null here, since word could only have come from it.
    engine::LogInfo("Champions word " + std::to_string(data->currLevel) + ": " + word->id + " on " +
                    HexColor(word->color));
    return &obj;
}

char16_t ChampionsLeagueObjectManager::GetRandomKey(std::string_view countryCode) const {
    // Draws from the same random generator as the keyboard shuffle.
    return DrawDecoyLetter(dictionary, countryCode, runtime().random());
}

}  // namespace Vantor::Puzzle
