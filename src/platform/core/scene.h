#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/element.h"

namespace engine {

// A loaded scene: a named set of root elements under a hidden holder.
class Scene {
public:
    const std::string& name() const { return name_; }
    Element& CreateRoot(std::string name, bool active = true) { return holder_->AddChild(std::move(name), active); }
    const std::vector<std::unique_ptr<Element>>& roots() const { return holder_->children(); }
    Element* Find(std::string_view path) const;
    bool activated() const { return !holder_->held_; }

private:
    friend class Runtime;
    friend class SceneManager;
    friend class Element;
    Scene(Runtime& runtime, std::string name);

    std::string name_;
    std::unique_ptr<Element> holder_;
};

using SceneBuilder = std::function<void(Scene&)>;

// A template (prefab): builds an element tree under the root it is given.
struct Template {
    std::string name;
    std::function<void(Element& root)> build;
};

// The asynchronous load of a scene. With allowSceneActivation false it waits, built but
// inactive, until allowed.
struct AsyncOperation {
    bool allowSceneActivation = true;
    bool isDone = false;
    float progress = 0;
};

}  // namespace engine
