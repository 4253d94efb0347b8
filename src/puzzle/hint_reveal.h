#pragma once

// Rules shared by every screen that plays a word: the letter a hint reveals, the decoy letters
// of a keyboard, and letters typed on a computer keyboard.

#include <string>
#include <string_view>
#include <vector>

#include "puzzle/object_manager.h"

namespace engine {
class Random;
}

namespace Vantor::Puzzle {

// Some position is neither given, revealed nor a space.
bool HasFreePosition(const ObjectManager& obj);

// Reveals one free position drawn at random: the key showing its letter that no earlier hint
// holds is taken over (from wherever the player typed it), the cursor is repaired, and the
// slot row and keyboard are redrawn. Returns the position; -1 when none is free.
int RevealLetter(ObjectManager& obj, std::vector<int>& usedHintKeyIndexes, engine::Random& random);

// One decoy letter drawn by the letter weights of the language's column of the letter table;
// 0 when the table has no such language.
char16_t DrawDecoyLetter(const std::vector<std::vector<std::string>>& dictionary, std::string_view countryCode,
                         engine::Random& random);

// Each typed letter presses the first visible, clickable key showing it.
void PressTypedLetters(const std::string& utf8);

}  // namespace Vantor::Puzzle
