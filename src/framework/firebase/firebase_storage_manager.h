#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/module/vantor_module.h"
#include "platform/services/cloud_services.h"

namespace Vantor::Firebase {

// Downloads (and uploads and deletes) files of the cloud file storage for the signed-in
// player. Transfers answer on other threads; each answer only finishes its FileTask, and the
// callbacks are called from this module's update on the main thread.
class FirebaseStorageManager : public VantorModule {
public:
    using Response = std::function<void(bool)>;

    static inline FirebaseStorageManager* instance = nullptr;
    // The app data folder, set when the module is created.
    static inline std::string destPath;
    static constexpr size_t kMaxDownloadBytes = 1024 * 1024;

    struct FileTask {
        std::atomic<bool> taskFinished{false};
        std::atomic<bool> result{false};
        Response callback;
    };

    void Init() override;

    // Copies the cloud object origFile to destFile, relative to the app data folder. A
    // destination that would leave the app data folder is refused. The file appears under
    // its name only once complete.
    void downloadFile(const std::string& origFile, const std::string& destFile, Response response);
    // Copies the local origFile (relative to the app data folder) to the cloud object destFile.
    void uploadFile(const std::string& origFile, const std::string& destFile, Response response);
    void deleteFile(const std::string& filePath, Response response);

    bool HasStorage() const { return storage != nullptr; }
    size_t PendingTasks() const { return tasks.size(); }

protected:
    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override { ReleaseInstance(instance); }

private:
    std::shared_ptr<FileTask> AddTask(Response response);
    bool InternetReachable() const;

    engine::CloudFileStorage* storage = nullptr;
    bool activeTasks = false;
    std::vector<std::shared_ptr<FileTask>> tasks;
};

}  // namespace Vantor::Firebase
