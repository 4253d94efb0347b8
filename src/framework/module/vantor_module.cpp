/*
 * Turns a module's run-time class and its kind into readable text for log lines and start-up
 * checks.
 */
#include "framework/module/vantor_module.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace Vantor {

std::string VantorModule::ModuleName() const {
    // The class is polymorphic, so typeid sees the derived class: "N6Vantor15LanguageManagerE"
    // demangles to "Vantor::LanguageManager", and erasing the 6 letters plus "::" leaves
    // "LanguageManager".
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates its result with malloc, so free has to release it. When demangling
    // fails, the raw name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    if (const size_t colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

const char* ToString(VantorModule::ModuleType type) {
    using T = VantorModule::ModuleType;
    switch (type) {
        case T::Core: return "Core";
        case T::Currencies: return "Currencies";
        case T::Items: return "Items";
        case T::Levels: return "Levels";
        case T::Languages: return "Languages";
        case T::Rewarded_Videos: return "Rewarded_Videos";
        case T::Ads: return "Ads";
        case T::Lives: return "Lives";
        case T::Rate_Us: return "Rate_Us";
        case T::Location: return "Location";
        case T::Server_Time: return "Server_Time";
        case T::Terms_Of_Service: return "Terms_Of_Service";
        case T::DailyRewards: return "DailyRewards";
        case T::LadderRewards: return "LadderRewards";
        case T::FreeCoins: return "FreeCoins";
        case T::Music_Sfx: return "Music_Sfx";
        case T::IAP: return "IAP";
        case T::FTUE: return "FTUE";
    }
    // Reached only by a number cast to the enum that matches none of its values.
    return "Unknown";
}

}  // namespace Vantor
