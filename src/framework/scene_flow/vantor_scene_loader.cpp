/*
 * Both loaders read the style name at each call and need a current runtime; "Menu" with a style
 * named "Flat" would request "Menu_Flat".
 */
#include "framework/scene_flow/vantor_scene_loader.h"

#include "presentation/fonts/vantor_graphic_styles.h"
#include "platform/core/runtime.h"

namespace Vantor {

void VantorSceneLoader::LoadScene(const std::string& sceneName) {
    engine::Runtime::Current().LoadScene(sceneName + "_" + ReadGraphicStyleName());
}

std::shared_ptr<engine::AsyncOperation> VantorSceneLoader::LoadSceneAsync(const std::string& sceneName) {
    return engine::Runtime::Current().LoadSceneAsync(sceneName + "_" + ReadGraphicStyleName());
}

}  // namespace Vantor
