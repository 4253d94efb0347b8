/*
 * Each transfer gets a FileTask that is shared between the task list and the transfer's callback.
 * The callback, on whatever thread it runs, only does its file work and finishes the task; Update
 * then removes finished tasks and calls the caller's response. Requests refused before a task
 * exists get their response directly. Init must run after the sign-in has ended, because it takes
 * the storage service only if a user is present then.
 */
#include "framework/firebase/firebase_storage_manager.h"

#include <filesystem>
#include <fstream>

#include "framework/firebase/firebase_auth_manager.h"
#include "platform/core/log.h"
#include "platform/files/folders.h"
#include "platform/services/device_info.h"

namespace Vantor::Firebase {

namespace fs = std::filesystem;

namespace {

// The result goes in before the flag, because Update reads it as soon as it sees taskFinished.
void Finish(const std::shared_ptr<FirebaseStorageManager::FileTask>& task, bool result) {
    task->result = result;
    task->taskFinished = true;
}

// The bytes go to a temporary file beside the target, renamed over it once all are written:
// a reader never sees half a file. Empty on success, else why not.
std::string WriteWhole(const fs::path& file, const std::vector<uint8_t>& bytes) {
    fs::path temp = file;
    // Appends to the whole name and leaves the extension in place: map.json becomes
    // map.json.download.
    temp += ".download";
    {
        // The inner block closes the stream before the rename below, which some platforms refuse
        // for an open file.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return "Could not open " + temp.string() + " for writing";
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Pushes buffered bytes out now, so that a full disk, for example, shows in the stream
        // state tested next.
        out.flush();
        if (!out) {
            std::error_code ignored;
            fs::remove(temp, ignored);
            return "Could not write " + temp.string();
        }
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    if (ec) {
        fs::remove(temp, ec);
        return ec.message();
    }
    return {};
}

}  // namespace

void FirebaseStorageManager::Awake() {
    // destPath is shared by all instances, so one that fails to claim the place must not touch it.
    if (!ClaimInstance(instance)) return;
    if (auto* folders = runtime().TryGet<engine::Folders>()) destPath = folders->AppData().string();
    tasks.clear();
}

void FirebaseStorageManager::Init() {
    // The user is looked up this once. If there is none, storage stays null, and that is how
    // downloads, uploads and deletes know to refuse.
    if (FirebaseAuthManager::instance && FirebaseAuthManager::instance->User())
        storage = runtime().TryGet<engine::CloudFileStorage>();
    engine::LogInfo("Firebase Storage inicializado");
    ReportInitialized();
}

bool FirebaseStorageManager::InternetReachable() const {
    auto* device = runtime().TryGet<engine::DeviceInfo>();
    // Without device information the network counts as reachable, and the transfer itself has to
    // find out.
    return !device || device->InternetReachable();
}

// Called before the transfer starts, so even an immediate answer has a task to finish. Setting
// activeTasks makes Update look at the list again.
std::shared_ptr<FirebaseStorageManager::FileTask> FirebaseStorageManager::AddTask(Response response) {
    auto task = std::make_shared<FileTask>();
    task->callback = std::move(response);
    tasks.push_back(task);
    activeTasks = true;
    return task;
}

void FirebaseStorageManager::downloadFile(const std::string& origFile, const std::string& destFile, Response response) {
    engine::LogInfo("Downloading file from Firebase Storage:\nOrig File: " + origFile + "\nDest File: " + destFile);
    if (!storage) {
        engine::LogError("Error: The user is not authenticated in Firebase");
        // Refusals up to AddTask call response inside this call, before downloadFile returns, so
        // it must hold a function. Later outcomes arrive through Update.
        return response(false);
    }
    if (!InternetReachable()) {
        engine::LogError("Error downloading file " + origFile + ": No Internet Connection");
        return response(false);
    }
    // The name comes from data: it must not lead out of the app data folder.
    auto* folders = runtime().TryGet<engine::Folders>();
    // local serves only as the check; the path written is built from destPath, which Awake took
    // from the same Folders service. An empty name is refused too, since it would stand for the
    // folder itself.
    auto local = folders ? folders->AppDataFile(destFile) : std::nullopt;
    if (!local || destFile.empty()) {
        engine::LogError("Error downloading file " + origFile + ": the destination " + destFile +
                         " is outside the app data folder");
        return response(false);
    }
    auto task = AddTask(std::move(response));
    // For "levels/en/5.json" this creates "levels/en" below destPath; a name without a slash needs
    // no folder. The error code is not read here, because a missing folder shows up when
    // WriteWhole cannot open its file.
    if (const size_t slash = destFile.rfind('/'); slash != std::string::npos) {
        std::error_code ec;
        fs::create_directories(fs::path(destPath) / destFile.substr(0, slash), ec);
    }
    const fs::path localPath = fs::path(destPath) / destFile;
    try {
        // The limit is 1024 * 1024 = 1,048,576 bytes. The callback captures the task and copies of
        // both paths, not the module, so it does not depend on the module's lifetime.
        storage->GetBytesAsync(origFile, kMaxDownloadBytes, [task, origFile, localPath](engine::StorageResult answer) {
            if (!answer.ok) {
                engine::LogWarning("Error downloading Firebase file " + origFile + ": " + answer.error);
                return Finish(task, false);
            }
            if (std::string error = WriteWhole(localPath, answer.bytes); !error.empty()) {
                engine::LogWarning("Error writing Firebase File " + localPath.string() + ": " + error);
                return Finish(task, false);
            }
            Finish(task, true);
            engine::LogInfo("Firebase Storage file " + origFile + " successfully downloaded to " + localPath.string());
        });
    } catch (const std::exception& e) {
        engine::LogWarning("Error downloading Firebase file " + origFile + ": " + e.what());
        // If the call throws, the task is finished as failed, so Update still removes it and
        // answers the caller.
        Finish(task, false);
    }
}

void FirebaseStorageManager::uploadFile(const std::string& origFile, const std::string& destFile, Response response) {
    if (!storage) {
        engine::LogError("Error: The user is not authenticated in Firebase");
        return response(false);
    }
    auto* folders = runtime().TryGet<engine::Folders>();
    auto local = folders ? folders->AppDataFile(origFile) : std::nullopt;
    std::error_code ec;
    // A missing file and a folder are both refused. With the error code passed in, a failed lookup
    // gives false and does not throw.
    if (!local || !fs::is_regular_file(fs::path(destPath) / origFile, ec)) {
        engine::LogError("Error: File to upload does not exist");
        return response(false);
    }
    auto task = AddTask(std::move(response));
    try {
        storage->PutFileAsync((fs::path(destPath) / origFile).string(), destFile, [task](engine::StorageResult answer) {
            if (!answer.ok) engine::LogError("Error uploading Firebase file: " + answer.error);
            Finish(task, answer.ok);
        });
    } catch (const std::exception& e) {
        engine::LogError(std::string("Error uploading Firebase file: ") + e.what());
        Finish(task, false);
    }
}

// filePath names the cloud object; no local file is touched.
void FirebaseStorageManager::deleteFile(const std::string& filePath, Response response) {
    if (!storage) {
        engine::LogError("Error: The user is not authenticated in Firebase");
        return response(false);
    }
    auto task = AddTask(std::move(response));
    try {
        storage->DeleteAsync(filePath, [task](engine::StorageResult answer) {
            if (!answer.ok) engine::LogError("Error deleting Firebase file: " + answer.error);
            Finish(task, answer.ok);
        });
    } catch (const std::exception& e) {
        engine::LogError(std::string("Error deleting Firebase file: ") + e.what());
        Finish(task, false);
    }
}

void FirebaseStorageManager::Update(float) {
    if (!activeTasks) return;
    // Last to first; a callback may add tasks, which land after the ones still to visit.
    for (size_t i = tasks.size(); i-- > 0;) {
        if (i >= tasks.size() || !tasks[i]->taskFinished) continue;
        // This copy keeps the task alive past the erase. Erasing before the call lets the callback
        // start new transfers: with A done, B pending and C done, C leaves index 2, a task D it
        // adds takes that index, and the loop goes on with B and A. D waits for the next Update.
        auto task = tasks[i];
        tasks.erase(tasks.begin() + static_cast<long>(i));
        Response callback = std::move(task->callback);
        if (callback) callback(task->result);
    }
    // Tested after the callbacks, so a task added by one of them keeps the updates going.
    if (tasks.empty()) activeTasks = false;
}

}  // namespace Vantor::Firebase
