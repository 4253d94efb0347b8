#pragma once

namespace engine {
class Element;
}
namespace Vantor {
class VantorModulesLoader;
}

namespace scenes {

// The game's modules, each on its own element under `modules`, and the loader's three lists in
// the order start-up relies on. This is the one place that says which module starts when.
void BuildModules(engine::Element& modules, Vantor::VantorModulesLoader& loader);

}  // namespace scenes
