#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "puzzle/object_manager.h"

namespace Vantor::Puzzle {

class ObjectsManager;

// Keeps a level half played: every word object's letters, hints, keyboard and state, and the
// selected object, in one stored text per level.
class SavedStateManager : public engine::Component {
public:
    static constexpr const char* kKeyPrefix = "saved_level_";

    int32_t currLevel = 0;

    void InitLevel(int32_t level);
    // Writes the level's text and saves the store at once.
    void Save();

    // The stored text for these objects; the header is "-1;" when none is selected.
    static std::string Serialize(const std::vector<ObjectManager*>& objects, const ObjectManager* selected);
    // Applies the text to the objects; what applied before an error stays. Returns the selected
    // object it names, if any. Throws std::runtime_error on a broken record.
    static ObjectManager* Restore(const std::string& text, const std::vector<ObjectManager*>& objects);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;

private:
    bool started_ = false;
    engine::Subscription levelStarted_, progress_;
};

}  // namespace Vantor::Puzzle
