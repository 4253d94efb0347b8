#pragma once

// The content check: loads every content file the way the game reads it and verifies that
// they agree with each other. `./play --check-content` runs it over the real assets.

#include <string>
#include <vector>

namespace engine {
class Folders;
class Runtime;
}  // namespace engine

struct ContentProblem {
    std::string file;  // relative to the asset or resource folder, like "Data/word.csv"
    // Where in the file: "row 4" of a table (row 0 is the header, counted as the CSV reader
    // gives records), an entry like "levels[6].rewardSets" of a JSON file, or empty.
    std::string row;
    std::string what;

    // "Data/word.csv, row 4: DE word is empty".
    std::string ToString() const;
};

// Every problem found in the asset folder and the resource folder; none for good content.
std::vector<ContentProblem> CheckContent(const engine::Folders& folders);

// Prints each problem of the runtime's folders and a count; 0 when there is none.
int RunContentCheck(engine::Runtime& runtime);
