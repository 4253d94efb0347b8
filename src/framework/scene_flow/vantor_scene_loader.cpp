#include "framework/scene_flow/vantor_scene_loader.h"

#include "framework/params/vantor_streaming_assets_helper.h"
#include "platform/core/runtime.h"

namespace Vantor {

std::string VantorSceneLoader::GraphicStyleName() {
    auto text = VantorStreamingAssetsHelper::readStreamingAssetFileData("Vantor/graphicStyle.json");
    if (!text) {
        engine::LogWarning("Vantor/graphicStyle.json could not be read; using Papercut");
        return "Papercut";
    }
    return *text;
}

void VantorSceneLoader::LoadScene(const std::string& sceneName) {
    engine::Runtime::Current().LoadScene(sceneName + "_" + GraphicStyleName());
}

std::shared_ptr<engine::AsyncOperation> VantorSceneLoader::LoadSceneAsync(const std::string& sceneName) {
    return engine::Runtime::Current().LoadSceneAsync(sceneName + "_" + GraphicStyleName());
}

}  // namespace Vantor
