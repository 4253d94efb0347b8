// Parameter files, stored records and downloads all go through the record reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/json.h"

namespace fuzzing {
enum class Kind { Currency, Item, Lives };
struct Reward {
    Kind type = Kind::Currency;
    std::string id;
    int amount = 0;
};
struct Record {
    int version = 0;
    int64_t ticks = 0;
    float ratio = 0;
    bool enabled = false;
    std::vector<Reward> rewards;
    std::vector<std::string> names;
};
ENGINE_JSON_RECORD(Reward, type, id, amount)
ENGINE_JSON_RECORD(Record, version, ticks, ratio, enabled, rewards, names)
}  // namespace fuzzing

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A JsonError is the expected refusal of bad input and ends the run normally; an exception of
    // another type escapes and counts as a crash. ToJson runs only when reading succeeded, so it
    // is fed values that came out of arbitrary text.
    try {
        auto record = engine::FromJson<fuzzing::Record>(std::string_view(reinterpret_cast<const char*>(data), size));
        (void)engine::ToJson(record);
    } catch (const engine::JsonError&) {
    }
    return 0;
}
