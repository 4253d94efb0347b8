#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "files/temp_folder.h"
#include "framework/firebase/firebase_auth_manager.h"
#include "framework/firebase/firebase_core_manager.h"
#include "framework/firebase/firebase_remote_config_manager.h"
#include "framework/firebase/firebase_storage_manager.h"
#include "platform/files/files.h"
#include "platform/files/folders.h"
#include "platform/services/local_services.h"
#include "platform/storage/settings_store.h"
#include "support/runtime_fixture.h"

namespace framework_test {

// Held in a base listed before the runtime's, so the folder outlives the runtime's teardown.
struct TempHolder {
    engine::test::TempFolder temp;
};

// A fresh runtime with its own asset and app data folders, an in-memory settings store and,
// on request, the local service stand-ins.
class ModuleTest : private TempHolder, public testing_support::RuntimeTest {
protected:
    ModuleTest()
        : folders(rt.Provide(std::make_unique<engine::Folders>(temp / "StreamingAssets", temp / "Resources",
                                                               temp / "data"))),
          store(rt.Provide(std::make_unique<engine::MemorySettingsStore>())) {
        rt.Alias<engine::SettingsStore>(store);
    }

    // Writes a file of the read-only asset folder.
    void Asset(std::string_view relative, std::string_view text) {
        ASSERT_TRUE(engine::WriteFile(folders.StreamingAssets() / relative, text));
    }
    // Writes a file of the app data folder.
    void DataFile(std::string_view relative, std::string_view text) {
        ASSERT_TRUE(engine::WriteFile(folders.AppData() / relative, text));
    }
    std::filesystem::path DataPath(std::string_view relative) const { return folders.AppData() / relative; }

    // The stand-ins, with an English device unless the settings say otherwise.
    engine::LocalServices& Services(engine::LocalServicesSettings settings = {}) {
        if (!settings.systemLanguage) settings.systemLanguage = "English";
        return engine::InstallLocalServices(rt, settings);
    }

    template <class T>
    T& AddModule(const std::string& name) {
        return rt.CreateElement(name).AddComponent<T>();
    }

    // The core, sign-in, remote configuration and storage modules, started as the loader
    // would and run until each has reported.
    void StartCloud(bool withRemoteConfig = true, bool withStorage = true) {
        core = &AddModule<Vantor::Firebase::FirebaseCoreManager>("Core");
        ASSERT_TRUE(rt.RunUntil([&] { return core->initialized; }, 10));
        auth = &AddModule<Vantor::Firebase::FirebaseAuthManager>("Auth");
        auth->Init();
        ASSERT_TRUE(rt.RunUntil([&] { return auth->initialized; }, 10));
        if (withRemoteConfig) {
            remoteConfig = &AddModule<Vantor::Firebase::FirebaseRemoteConfigManager>("RemoteConfig");
            remoteConfig->Init();
            ASSERT_TRUE(rt.RunUntil([&] { return remoteConfig->initialized; }, 10));
            Frames(1);  // activation runs in the background
        }
        if (withStorage) {
            storage = &AddModule<Vantor::Firebase::FirebaseStorageManager>("Storage");
            storage->Init();
        }
    }

    size_t CountLogged(std::string_view text, engine::LogLevel level) {
        size_t n = 0;
        for (const auto& entry : rt.log().Captured())
            if (entry.level == level && entry.message.find(text) != std::string::npos) ++n;
        return n;
    }
    size_t CountLevel(engine::LogLevel level) {
        size_t n = 0;
        for (const auto& entry : rt.log().Captured()) n += entry.level == level;
        return n;
    }

    engine::Folders& folders;
    engine::MemorySettingsStore& store;
    Vantor::Firebase::FirebaseCoreManager* core = nullptr;
    Vantor::Firebase::FirebaseAuthManager* auth = nullptr;
    Vantor::Firebase::FirebaseRemoteConfigManager* remoteConfig = nullptr;
    Vantor::Firebase::FirebaseStorageManager* storage = nullptr;
};

}  // namespace framework_test
