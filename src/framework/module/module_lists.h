#pragma once

#include <string>
#include <vector>

namespace Vantor {

class VantorModulesLoader;

// The loader's modules by class name ("" for a missing one), in the loader's slots and lists.
struct ModuleListNames {
    std::string core;
    std::string auth;
    std::string facebook;
    std::vector<std::string> secondary;
    std::vector<std::string> data;
    std::vector<std::string> action;
};

// Checks the order that the modules' Init calls rely on: the slots hold the cloud core,
// sign-in and Facebook modules; the remote configuration module is the first secondary cloud
// module (data modules read their parameters through it); no module is listed twice or
// missing; and every module that another one relies on in its Init (storage after sign-in and
// before the level and language actions, server time before the lives actions, each data
// module before its action module) is present and starts in an earlier group, since the
// modules of one group are started without waiting for each other.
//
// Each problem is logged as an error and returned; an empty list means the lists are sound.
std::vector<std::string> ValidateModuleLists(const ModuleListNames& lists);
std::vector<std::string> ValidateModuleLists(const VantorModulesLoader& loader);

}  // namespace Vantor
