#pragma once

#include <memory>
#include <string>

#include "platform/core/scene.h"

namespace Vantor {

// Opens the variant of a scene for the build's graphic style: sceneName + "_" + the style.
class VantorSceneLoader {
public:
    static void LoadScene(const std::string& sceneName);
    static std::shared_ptr<engine::AsyncOperation> LoadSceneAsync(const std::string& sceneName);
};

}  // namespace Vantor
