#pragma once

// The level file tool: turns the level scene tables ("Vantor/Levels/level_n.csv") into the
// level files the game reads ("Vantor/Levels/level_n.json"), in the read-only asset folder of
// a development checkout.

#include <optional>
#include <string>
#include <string_view>

#include "levels/level_records.h"

namespace engine {
class Folders;
class Runtime;
}  // namespace engine

std::string LevelSceneTablePath(int levelNumber);
std::string LevelFilePath(int levelNumber);

// The level record of one level: its number, no parameters or objectives, and one 1 x 1
// square board whose object cell holds the whole scene table (nothing when it is missing).
Vantor::Level::LevelGO LevelFromSceneTable(int levelNumber, std::optional<std::string> sceneTable);

// Reads the scene table of the level and writes its level file, replacing any old one.
// False when nothing could be written.
bool WriteLevelFile(const engine::Folders& folders, int levelNumber);

// The level amount typed into the tool: a whole number, spaces around it allowed. Nothing,
// with the reason in `error`, for anything else.
std::optional<int> ParseLevelAmount(std::string_view text, std::string& error);

// The tool from the command line: writes level files 1 to `count` into the runtime's asset
// folder, one line per file saying whether it changed. 0 when every file was written.
int RunLevelTool(engine::Runtime& runtime, int count);
