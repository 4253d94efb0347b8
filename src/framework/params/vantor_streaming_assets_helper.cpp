/*
 * Turns a path relative to the asset folder into a checked full path, then reads or writes the
 * file there. The short forms look up the folders of the current runtime and pass them to the
 * forms that do the work, which can also be called directly with other folders. Failed reads log
 * one warning with the reason, while failed writes are reported only by the result.
 */
#include "framework/params/vantor_streaming_assets_helper.h"

#include <filesystem>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/files/files.h"

namespace Vantor {

namespace {

void WarnUnreadable(std::string_view filePath, const std::string& why) {
    engine::LogWarning("Error al leer el archivo " + std::string(filePath) + " de StreamingAssets: " + why);
}

// Null when there is no current runtime or it has no folders; both callers test for this.
const engine::Folders* CurrentFolders() {
    engine::Runtime* rt = engine::Runtime::TryCurrent();
    return rt ? rt->TryGet<engine::Folders>() : nullptr;
}

}  // namespace

std::optional<std::string> VantorStreamingAssetsHelper::readStreamingAssetFileData(std::string_view filePath) {
    if (const engine::Folders* folders = CurrentFolders()) return readStreamingAssetFileData(*folders, filePath);
    WarnUnreadable(filePath, "no asset folder in this run");
    return std::nullopt;
}

std::optional<std::string> VantorStreamingAssetsHelper::readStreamingAssetFileData(const engine::Folders& folders,
                                                                                  std::string_view filePath) {
    // Empty when the relative path would lead out of the asset folder, so the file system is not
    // touched for such a path.
    auto path = folders.StreamingAsset(filePath);
    if (!path) {
        WarnUnreadable(filePath, "the path leaves the asset folder");
        return std::nullopt;
    }
    // The read is tried first and the checks below run only after it failed, so they choose the
    // wording of the warning and not the outcome.
    if (auto text = engine::ReadTextFile(*path)) return text;
    // Passing an error code makes these file system queries report errors through it instead of
    // throwing.
    std::error_code ec;
    if (!std::filesystem::exists(*path, ec)) WarnUnreadable(filePath, "Could not find file \"" + path->string() + "\"");
    else if (std::filesystem::is_directory(*path, ec)) WarnUnreadable(filePath, "\"" + path->string() + "\" is a folder");
    else WarnUnreadable(filePath, "Could not read \"" + path->string() + "\"");
    return std::nullopt;
}

bool VantorStreamingAssetsHelper::writeStreamingAssetFileData(std::string_view filePath, std::string_view data) {
    const engine::Folders* folders = CurrentFolders();
    // Without folders this gives false and, unlike reading, logs nothing.
    return folders && writeStreamingAssetFileData(*folders, filePath, data);
}

bool VantorStreamingAssetsHelper::writeStreamingAssetFileData(const engine::Folders& folders, std::string_view filePath,
                                                              std::string_view data) {
#ifdef __ANDROID__
    (void)folders, (void)filePath, (void)data;
    return false;
#else
    auto path = folders.StreamingAsset(filePath);
    return path && engine::WriteFile(*path, data);
#endif
}

}  // namespace Vantor
