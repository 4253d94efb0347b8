/*
 * Changes a word's per-position arrays when a hint is used, and supplies decoy letters and
 * physical typing to the keyboard. RevealLetter updates the word's state first and only then asks
 * WordManager and KeyboardManager to redraw, and it works without either of them. The caller owns
 * the list of used hint keys and must pass the same one for every hint on a word.
 */
#include "puzzle/hint_reveal.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/core/random.h"
#include "platform/core/utf.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "puzzle/game_data_manager.h"
#include "puzzle/keyboard_manager.h"
#include "puzzle/word_manager.h"

namespace Vantor::Puzzle {

bool HasFreePosition(const ObjectManager& obj) {
    for (int p = 0; p < obj.length(); ++p)
        if (!obj.IsFixed(p)) return true;
    return false;
}

int RevealLetter(ObjectManager& obj, std::vector<int>& usedHintKeyIndexes, engine::Random& random) {
    if (!HasFreePosition(obj)) return -1;
    // Draws again until a free position comes up; the check above is what guarantees that this
    // loop ends.
    int p = random.Range(0, obj.length());
    while (obj.IsFixed(p)) p = random.Range(0, obj.length());
    const auto at = size_t(p);
    auto* words = WordManager::instance;

    // A letter the player typed there gives its key back; it shows until the reveal replaces it.
    if (obj.keyboardKeyIndexes[at] >= 0) {
        obj.keyboardKeyIndexes[at] = -1;
        if (words) words->RefreshSingleLetter(obj, p);
    }

    // Keys are told apart by index, since a letter may appear twice. With B at 1 and 4 and key 1
    // already used by a hint, key 4 is taken. If none is left, key stays -1 and the letter is
    // revealed without using up a key.
    int key = -1;
    for (int k = 0; k < int(obj.keyboardLayout.size()); ++k) {
        if (obj.keyboardLayout[size_t(k)] != obj.word[at]) continue;
        if (std::find(usedHintKeyIndexes.begin(), usedHintKeyIndexes.end(), k) != usedHintKeyIndexes.end()) continue;
        key = k;
        break;
    }
    // The key leaves any other position that holds it; a given letter keeps it.
    if (key >= 0) {
        for (int q = 0; q < obj.length(); ++q) {
            if (q == p || obj.predefinedChars[size_t(q)] || obj.keyboardKeyIndexes[size_t(q)] != key) continue;
            obj.keyboardKeyIndexes[size_t(q)] = -1;
            obj.filledWord[size_t(q)] = 0;
            if (words) words->RefreshSingleLetter(obj, q);
        }
    }

    // Marked before the cursor is moved, because the loops below must already see this position as
    // fixed.
    obj.clueChars[at] = true;
    obj.filledWord[at] = obj.word[at];
    obj.keyboardKeyIndexes[at] = key;
    if (key >= 0) usedHintKeyIndexes.push_back(key);

    // The cursor goes to the nearest free position before it, else the first after it; past
    // the end only when the word has none left.
    int& cursor = obj.filledWordIndex;
    // With positions 0 and 1 fixed and the cursor on a revealed 2, it walks back to 0, finds that
    // fixed too, then walks forward to 3.
    if (cursor == p)
        while (cursor > 0 && obj.IsFixed(cursor)) --cursor;
    if (obj.IsFixed(cursor))
        while (obj.InWord(cursor) && obj.IsFixed(cursor)) ++cursor;

    if (words) words->HintObtained(obj, p);
    if (KeyboardManager::instance) KeyboardManager::instance->RefreshKeyboard();
    return p;
}

char16_t DrawDecoyLetter(const std::vector<std::vector<std::string>>& dictionary, std::string_view countryCode,
                         engine::Random& random) {
    if (dictionary.empty()) return 0;
    std::optional<size_t> letterColumn;
    for (size_t i = 0; i < dictionary[0].size(); ++i)
        if (SameCode(dictionary[0][i], countryCode)) letterColumn = i;
    if (!letterColumn) return 0;
    // Each language takes two columns: its letters, then their weights. A missing or unreadable
    // weight counts as 0.
    const size_t weightColumn = *letterColumn + 1;
    auto weight = [&](const std::vector<std::string>& row) -> int64_t {
        if (weightColumn >= row.size()) return 0;
        int64_t w = 0;
        const std::string& s = row[weightColumn];
        std::from_chars(s.data(), s.data() + s.size(), w);
        return w;
    };
    int64_t sum = 0;
    for (size_t r = 2; r < dictionary.size(); ++r) sum += weight(dictionary[r]);
    // Letters start at row 2. With weights 5, 3 and 2, a draw of 6.5 passes the first running
    // total, 5, and stops at the second, 8.
    const double drawn = static_cast<double>(random.Range(0.0f, static_cast<float>(sum)));
    int64_t running = 0;
    for (size_t r = 2; r < dictionary.size(); ++r) {
        running += weight(dictionary[r]);
        if (drawn <= static_cast<double>(running)) {
            const auto letter = *letterColumn < dictionary[r].size() ? engine::Utf8ToUtf16(dictionary[r][*letterColumn])
                                                                      : std::u16string();
            return letter.empty() ? 0 : letter[0];
        }
    }
    return 0;
}

void PressTypedLetters(const std::string& utf8) {
    auto* keyboard = KeyboardManager::instance;
    if (!keyboard) return;
    for (char16_t c : engine::ToUpperLatin(engine::Utf8ToUtf16(utf8))) {
        // Used keys are transparent and disabled, so a repeated letter goes on to its next visible
        // key. During the tutorial only the key under the hand passes this test. A letter with no
        // matching key is dropped.
        for (auto* key : keyboard->keys) {
            auto* k = key->GetComponent<KeyboardKeyManager>();
            auto* button = k ? k->button() : nullptr;
            auto* image = k ? k->image() : nullptr;
            if (!k || k->key != c || !button || !button->IsInteractable() || (image && image->color.a <= 0)) continue;
            button->Click();
            break;
        }
    }
}

}  // namespace Vantor::Puzzle
