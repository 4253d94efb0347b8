#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Joins a relative path that came from outside (a data file, a download, the command line)
// onto base. An absolute path or one with a ".." part could leave base, so it is refused
// with a logged error and nullopt.
std::optional<std::filesystem::path> JoinInside(const std::filesystem::path& base, std::string_view relative);

// The whole file, or nullopt when it is missing, a folder or unreadable. Nothing is logged:
// whether a missing file is an error is the caller's call.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file);
std::optional<std::vector<std::uint8_t>> ReadBinaryFile(const std::filesystem::path& file);

// Writes through a temporary file renamed over the target, so a crash leaves the old file or
// the new one, never half of one. Creates missing parent folders. Failures are logged.
bool WriteFile(const std::filesystem::path& file, std::string_view contents);
bool WriteFile(const std::filesystem::path& file, std::span<const std::uint8_t> contents);

bool Exists(const std::filesystem::path& path);
// Names of the files and folders directly in folder, sorted; empty when it is missing.
std::vector<std::string> ListFolder(const std::filesystem::path& folder);

}  // namespace engine
