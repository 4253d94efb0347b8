#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "framework/module/vantor_module.h"
#include "platform/json/json.h"

namespace Vantor {

enum class Template : int32_t { Alpha = 0, Beta = 1, Production = 2, Custom = 3 };

// The build template, "Vantor/template.json".
struct TemplateParams {
    Template template_ = Template::Alpha;  // "template" in the file
    std::vector<bool> activeModules;      // indexed by ModuleType
};

template <class R, class V>
    requires std::same_as<std::remove_const_t<R>, TemplateParams>
void EngineJsonFields(R& record, V&& visit) {
    visit("template", record.template_);
    visit("activeModules", record.activeModules);
}

// Which kinds of module the build switches on. The template is read once per run, at the first
// question.
class TemplateManager {
public:
    using ModuleType = VantorModule::ModuleType;

    static bool IsActive(ModuleType type);
    // (Re)reads the template file.
    static void BuildTemplateParams();

    // Reading builds it when empty; writing replaces it.
    static const TemplateParams& GetTemplateParams();
    static void SetTemplateParams(TemplateParams params);

    static const std::vector<ModuleType>& alphaModules();
    static const std::vector<ModuleType>& betaModules();
    static const std::vector<ModuleType>& productionModules();

    static constexpr const char* kTemplateFile = "Vantor/template.json";
};

}  // namespace Vantor
