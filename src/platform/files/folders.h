#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Looks up an environment variable; tests pass a fake one.
using Environment = std::function<std::optional<std::string>(const char* name)>;
Environment SystemEnvironment();

// The three folders the game reads and writes: the read-only asset folder, the resource
// folder (pictures, fonts, sounds) and the per-user app data folder.
class Folders {
public:
    Folders(std::filesystem::path streamingAssets, std::filesystem::path resources,
            std::filesystem::path appData);

    // The folders of a normal run. Assets: $VANTOR_ASSETS_DIR, else the source tree's assets/.
    // App data: the command line's folder, else $VANTOR_DATA_DIR, else $XDG_DATA_HOME/vantor,
    // else ~/.local/share/vantor.
    static Folders Locate(std::optional<std::filesystem::path> dataDirFromCommandLine = std::nullopt,
                          const Environment& environment = SystemEnvironment());

    const std::filesystem::path& StreamingAssets() const { return streamingAssets_; }
    const std::filesystem::path& Resources() const { return resources_; }
    // Created on first use, so runs that never write leave nothing behind.
    const std::filesystem::path& AppData() const;

    // A relative path from data or outside input inside one folder; nullopt (logged) if it
    // would leave it.
    std::optional<std::filesystem::path> StreamingAsset(std::string_view relative) const;
    std::optional<std::filesystem::path> Resource(std::string_view relative) const;
    std::optional<std::filesystem::path> AppDataFile(std::string_view relative) const;

private:
    std::filesystem::path streamingAssets_;
    std::filesystem::path resources_;
    std::filesystem::path appData_;
    mutable bool appDataTried_ = false;
};

}  // namespace engine
