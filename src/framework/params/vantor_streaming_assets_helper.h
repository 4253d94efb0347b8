#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/files/folders.h"

namespace Vantor {

// Reads and writes files of the read-only asset folder, synchronously and without caching.
// The one-argument forms use the folders of the current runtime.
class VantorStreamingAssetsHelper {
public:
    // The file's whole text, or nothing after the warning
    // "Error al leer el archivo {0} de StreamingAssets: {1}".
    static std::optional<std::string> readStreamingAssetFileData(std::string_view filePath);
    static std::optional<std::string> readStreamingAssetFileData(const engine::Folders& folders, std::string_view filePath);

    // Development builds only (the level tools write there); a phone's asset folder is read-only
    // and this does nothing there. Creates missing folders. False when nothing was written.
    static bool writeStreamingAssetFileData(std::string_view filePath, std::string_view data);
    static bool writeStreamingAssetFileData(const engine::Folders& folders, std::string_view filePath,
                                            std::string_view data);
};

}  // namespace Vantor
