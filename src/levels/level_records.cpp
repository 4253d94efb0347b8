/*
 * Finds the scene table inside a level record and turns a record into file text.
 */
#include "levels/level_records.h"

namespace Vantor::Level {

const std::string* SceneTableOf(const LevelGO& level) {
    if (level.boards.empty()) return nullptr;
    const BoardGrid& grid = level.boards.front().boardObjects;
    // The order of the tests matters: each one makes the next front() or dereference valid.
    if (grid.empty() || grid.front().empty() || !grid.front().front()) return nullptr;
    return &*grid.front().front();
}

std::string LevelFileText(const LevelGO& level) {
    nlohmann::ordered_json j;
    engine::json_detail::Write(j, level);
    // The replace handler substitutes invalid UTF-8 bytes, where the default handler would throw.
    return j.dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace Vantor::Level
