#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/json/json.h"
#include "platform/services/cloud_services.h"

namespace Vantor {

// A parameter file that could not be had at all: its default copy is missing or unreadable.
class ParamFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The generic parameter loaders.
//
// GetDefaultParam: the stored debug override "key_debug_" + key, else a remote value that
// deserialises (only while the cloud services are available), else the default file.
//
// GetRemoteParam, for every module that reads its parameters by remote key: the text of the
// remote configuration (an activated remote value, else the registered default file), but
// the default file's own text when the cloud services are unavailable or the value is empty;
// a remote value that does not deserialise is logged once, with the same error as
// GetDefaultParam, and the default file's record is used.
//
// Both throw (engine::JsonError, ParamFileError) when the default file itself is missing or
// invalid, so that each module applies its own built-in record and message; GetDefaultParam
// also throws for a debug override that is not valid for the record.
class DataDefaultParamsHelper {
public:
    static constexpr std::string_view kDebugKeyPrefix = "key_debug_";

    template <class T>
    static T GetDefaultParam(std::string_view paramKey, std::string_view defaultParamsFilename) {
        if (auto overridden = DebugOverride(paramKey)) return engine::FromJson<T>(*overridden);
        if (ServicesAvailable()) {
            const std::string text = RemoteText(paramKey).text;
            if (!IsAbsent(text)) {
                try {
                    return engine::FromJson<T>(text);
                } catch (const std::exception& e) {
                    LogRemoteParseError(e);
                }
            }
        }
        return DefaultFile<T>(defaultParamsFilename);
    }

    template <class T>
    static T GetRemoteParam(std::string_view paramKey, std::string_view defaultParamsFilename) {
        if (ServicesAvailable()) {
            const engine::RemoteConfigValue value = RemoteText(paramKey);
            if (!IsAbsent(value.text)) {
                try {
                    return engine::FromJson<T>(value.text);
                } catch (const std::exception& e) {
                    // The registered default is the default file's own text: reading it again
                    // cannot help, so its failure goes to the module as the file's.
                    if (value.source != engine::RemoteValueSource::Remote) throw;
                    LogRemoteParseError(e);
                }
            }
        }
        return DefaultFile<T>(defaultParamsFilename);
    }
    // With the default file of the key's entry in RemoteConfigParams.
    template <class T>
    static T GetRemoteParam(std::string_view paramKey) {
        return GetRemoteParam<T>(paramKey, DefaultFileOf(paramKey));
    }

    // The default file's record; throws when it is missing or does not deserialise.
    template <class T>
    static T DefaultFile(std::string_view defaultParamsFilename) {
        return engine::FromJson<T>(DefaultFileText(defaultParamsFilename));
    }

    // Empty text (or JSON null) stands for "no value".
    static bool IsAbsent(std::string_view text);

private:
    static bool ServicesAvailable();
    static engine::RemoteConfigValue RemoteText(std::string_view paramKey);
    static std::optional<std::string> DebugOverride(std::string_view paramKey);
    static std::string DefaultFileText(std::string_view defaultParamsFilename);  // throws ParamFileError
    static std::string DefaultFileOf(std::string_view paramKey);                 // throws ParamFileError
    static void LogRemoteParseError(const std::exception& e);
};

}  // namespace Vantor
