/*
 * Keeps the texts of the current and the default language in two tables and answers lookups from
 * them. Init compares the stored version with the parameter file's: a lower one starts downloads
 * whose last completion calls FinishInit, otherwise FinishInit runs at once. FinishInit fills the
 * tables, and SetLanguage rebuilds them before raising LanguageChanged. The version, the language
 * and the file list come from LanguageManager::instance, so that module must have read its
 * parameters before Init runs here.
 */
#include "presentation/language/language_action_manager.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>

#include "framework/firebase/firebase_storage_manager.h"
#include "framework/params/vantor_streaming_assets_helper.h"
#include "platform/core/log.h"
#include "platform/files/files.h"
#include "platform/files/folders.h"
#include "presentation/csv/csv_serializer.h"
#include "presentation/language/language_manager.h"

namespace Vantor::Language {

namespace {

// Without a language manager the empty parameters apply: version 0, no files and English. Init
// then has nothing to download.
const LanguagesDefaultParamFile& Params() {
    static const LanguagesDefaultParamFile kNone;
    return LanguageManager::instance ? LanguageManager::instance->LanguageParams : kNone;
}

// File "menu" and code "play" give "menu#play". Loaded file names cannot contain "#", so the keys
// of two files never collide.
std::string TableKey(std::string_view file, std::string_view code) {
    std::string key;
    key.reserve(file.size() + 1 + code.size());
    key.append(file).append("#").append(code);
    return key;
}

// Quotes go first, because spaces inside them only reach the ends of the name once the quotes are
// gone.
std::string HeaderName(std::string_view cell) {
    std::string name;
    for (char c : cell)
        if (c != '"') name += c;
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    name.erase(name.begin(), std::find_if(name.begin(), name.end(), notSpace));
    // base() of the reverse search points just past the last character that is not a space, which
    // is where the erasing has to start.
    name.erase(std::find_if(name.rbegin(), name.rend(), notSpace).base(), name.end());
    return name;
}

void LogFileError(const std::string& name, const std::string& why) {
    engine::LogError("Error al leer archivo de idioma " + name + ": " + why);
}

}  // namespace

std::string FormatComposite(std::string_view format, const std::vector<std::string>& parameters, bool& ok) {
    ok = true;
    std::string out;
    out.reserve(format.size());
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" and does
        // not take a parameter.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c != '{') {
            if (c == '}') ok = false;
            out += c;
            continue;
        }
        // "{index[,alignment][:format]}": the index picks the parameter; the rest is not used
        // by the game's texts and is left out.
        const size_t close = format.find('}', i);
        size_t digits = i + 1;
        while (digits < format.size() && std::isdigit(static_cast<unsigned char>(format[digits]))) ++digits;
        // The test of close comes first: once a "}" is known to follow, the digits must have
        // stopped at or before it, and format[digits] is in range.
        const bool wellFormed = close != std::string_view::npos && digits > i + 1 &&
                                (digits == close || format[digits] == ',' || format[digits] == ':');
        size_t index = 0;
        // Counting stops once index exceeds the number of parameters, so a long run of digits
        // cannot overflow. With two parameters "{999}" stops at 9, which is already refused below.
        for (size_t d = i + 1; wellFormed && d < digits && index <= parameters.size(); ++d)
            index = index * 10 + static_cast<size_t>(format[d] - '0');
        // Only the brace is written here and the scan goes on behind it, so the rest of the
        // placeholder is copied as ordinary text.
        if (!wellFormed || index >= parameters.size()) {
            ok = false;
            out += c;
            continue;
        }
        // Inserted text is not scanned again, so braces inside a parameter stay as they are.
        out += parameters[index];
        i = close;
    }
    return out;
}

void LanguageActionManager::Init() {
    // Reset so that FinishInit does its work again when Init is called another time.
    finished_ = false;
    const LanguagesDefaultParamFile& params = Params();
    const int stored = LanguageManager::instance ? LanguageManager::instance->LanguagesVersionCode() : 0;
    if (stored < params.languagesVersionCode)
        DownloadTranslationFiles(params.languagesVersionCode, params.translationFiles);
    else
        FinishInit();
}

void LanguageActionManager::DownloadTranslationFiles(int version, const std::vector<std::string>& files) {
    engine::LogInfo("Descargando archivos de lenguaje de Firebase Storage");
    downloadsFinished_ = 0;
    downloadErrors_ = 0;
    const int expected = static_cast<int>(files.size());
    // The callback can be called after this function has returned, so it copies the count and the
    // version and reaches the module through a Ref that may have become null.
    auto completed = [ref = engine::Ref<LanguageActionManager>(this), expected, version](bool ok) {
        LanguageActionManager* self = ref.get();
        if (!self) return;
        ++self->downloadsFinished_;
        if (!ok) ++self->downloadErrors_;
        if (self->downloadsFinished_ != expected) return;
        // The version is stored only when every file succeeded. With three files and one failure
        // the count still reaches 3 and loading goes on, but the old version stays, so a later
        // Init downloads again.
        if (self->downloadErrors_ == 0 && LanguageManager::instance)
            LanguageManager::instance->SetLanguagesVersionCode(version);
        self->FinishInit();
    };
    // Nothing to download: every one of no downloads has succeeded.
    if (expected == 0) {
        if (LanguageManager::instance) LanguageManager::instance->SetLanguagesVersionCode(version);
        return FinishInit();
    }
    auto* storage = Firebase::FirebaseStorageManager::instance;
    for (const auto& name : files) {
        if (!IsSafeTranslationFileName(name)) {
            LogFileError(name, "a translation file name may hold only letters, digits, \"_\" and \"-\"");
            // A refused file must be counted as well; otherwise the count would never reach
            // expected and FinishInit would not run.
            completed(false);
            continue;
        }
        if (!storage) {
            engine::LogError("Error: no storage module to download " + name + ".csv");
            completed(false);
            continue;
        }
        const std::string file = name + ".csv";
        storage->downloadFile(std::string(kRemoteLanguagesFolder) + file, std::string(kLanguagesFolder) + file,
                              completed);
    }
}

void LanguageActionManager::FinishInit() {
    // Lets the tables be loaded and the module be reported only once for each Init.
    if (finished_) return;
    finished_ = true;
    LoadLanguageFiles();
    engine::LogInfo("Language Actions Manager inicializado");
    ReportInitialized();
}

Language LanguageActionManager::GetLanguage() const {
    return LanguageManager::instance ? LanguageManager::instance->CurrentLanguage() : Params().defaultLanguage;
}

void LanguageActionManager::SetLanguage(Language language) {
    if (!LanguageManager::instance) {
        engine::LogError("Error: no language module to keep the chosen language");
        return;
    }
    // The choice is stored first because LoadLanguageFiles asks GetLanguage which column to read.
    // The event comes last, so that subscribers such as LanguageAttachment already find the new
    // texts.
    LanguageManager::instance->SetCurrentLanguage(language);
    LoadLanguageFiles();
    LanguageChanged.Raise();
}

std::optional<std::string> LanguageActionManager::GetText(std::string_view languageFile,
                                                          std::string_view textCode) const {
    const std::string key = TableKey(languageFile, textCode);
    // Only a missing key falls through to the default language. An empty cell in the current
    // language is a found text and is returned empty.
    if (auto it = currLocaleStrings.find(key); it != currLocaleStrings.end()) return it->second;
    if (auto it = defaultLocaleStrings.find(key); it != defaultLocaleStrings.end()) return it->second;
    return std::nullopt;
}

std::optional<std::string> LanguageActionManager::getTextFormat(std::string_view languageFile,
                                                                std::string_view textCode,
                                                                const std::vector<std::string>& parameters) const {
    auto text = GetText(languageFile, textCode);
    if (!text) return std::nullopt;
    bool ok = true;
    std::string formatted = FormatComposite(*text, parameters, ok);
    // Unfilled placeholders only cause a warning; the caller still gets the text with them in it.
    if (!ok)
        engine::LogWarning("Warning: the text " + std::string(textCode) + " of " + std::string(languageFile) +
                           " has placeholders that its " + std::to_string(parameters.size()) +
                           " parameters do not fill");
    return formatted;
}

std::optional<std::string> LanguageActionManager::Text(std::string_view languageFile, std::string_view textCode) {
    return instance ? instance->GetText(languageFile, textCode) : std::nullopt;
}

void LanguageActionManager::LoadLanguageFiles() {
    // Both tables must be empty before loading, since LoadLanguageFile takes a key that is already
    // present for a duplicate text code.
    currLocaleStrings.clear();
    defaultLocaleStrings.clear();
    const LanguagesDefaultParamFile& params = Params();
    const Language current = GetLanguage();
    const auto& offered = params.availableLanguages;
    std::optional<Language> defaultColumn;
    // A default language that is not among the offered ones gets no column, so the fallback table
    // stays empty.
    if (std::find(offered.begin(), offered.end(), params.defaultLanguage) != offered.end())
        defaultColumn = params.defaultLanguage;
    for (const auto& name : params.translationFiles) LoadLanguageFile(name, current, defaultColumn);
}

void LanguageActionManager::LoadLanguageFile(const std::string& name, Language current,
                                             std::optional<Language> defaultLanguage) {
    // Errors are caught for each file, so one bad file does not keep the others from loading. Rows
    // added before the error stay in the tables.
    try {
        if (!IsSafeTranslationFileName(name))
            throw std::runtime_error("a translation file name may hold only letters, digits, \"_\" and \"-\"");
        const std::string relative = std::string(kLanguagesFolder) + name + ".csv";
        std::optional<std::string> text;
        // A downloaded copy in the app data folder wins over the one shipped with the app.
        if (auto* folders = runtime().TryGet<engine::Folders>())
            if (auto local = folders->AppDataFile(relative); local && engine::Exists(*local))
                text = engine::ReadTextFile(*local);
        // Reached when there is no downloaded copy and also when the copy exists but could not be
        // read.
        if (!text) text = VantorStreamingAssetsHelper::readStreamingAssetFileData(relative);
        if (!text) throw std::runtime_error("the file " + relative + " could not be read");

        const auto rows = CSVSerializer::ParseCSV(*text, ',');
        if (rows.empty()) throw std::runtime_error("the file has no rows");

        // -1 means that the header lacks the language. Column 0 holds the text codes, so only
        // columns from 1 on are used. In file "menu" with the header "code,English,Spanish",
        // current Spanish and default English give columns 2 and 1, and the row "play,Play,Jugar"
        // stores "Jugar" and "Play" under "menu#play".
        int currentColumn = -1;
        int defaultColumn = -1;
        const auto& header = rows.front();
        for (size_t column = 0; column < header.size(); ++column) {
            const std::string cell = HeaderName(header[column]);
            if (cell == NameOf(current)) currentColumn = static_cast<int>(column);
            if (defaultLanguage && cell == NameOf(*defaultLanguage)) defaultColumn = static_cast<int>(column);
        }
        for (size_t r = 1; r < rows.size(); ++r) {
            const auto& row = rows[r];
            const std::string key = TableKey(name, row.front());
            // A row too short for the column is skipped for this table only, so GetText can still
            // find its default text.
            if (currentColumn >= 1 && static_cast<size_t>(currentColumn) < row.size() &&
                !currLocaleStrings.emplace(key, row[static_cast<size_t>(currentColumn)]).second)
                throw std::runtime_error("the text code " + row.front() + " occurs twice (row " + std::to_string(r) + ")");
            if (defaultColumn >= 1 && static_cast<size_t>(defaultColumn) < row.size() &&
                !defaultLocaleStrings.emplace(key, row[static_cast<size_t>(defaultColumn)]).second)
                throw std::runtime_error("the text code " + row.front() + " occurs twice (row " + std::to_string(r) + ")");
        }
    } catch (const std::exception& e) {
        LogFileError(name, e.what());
    }
}

}  // namespace Vantor::Language
