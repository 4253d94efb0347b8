// Scenario scripts are hand-written text; the parser must refuse nonsense without crashing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/script/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    (void)engine::Scenario::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt", error);
    (void)engine::ParseDuration(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
