/*
 * Names dependency statuses and converts remote configuration texts to typed values. The numeric
 * conversions share Parse, AsBool matches word lists, and both end in Refuse, which throws with
 * the untrimmed text quoted.
 */
#include "platform/services/cloud_services.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace engine {

std::string_view ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new status is not handled.
    return "UnavailableOther";
}

namespace {

// The casts matter because std::isspace is undefined for negative char values.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

[[noreturn]] void Refuse(const std::string& text, const char* what) {
    throw RemoteValueConversionError("\"" + text + "\" is not " + what);
}

template <class T>
T Parse(const std::string& text, const char* what) {
    std::string_view s = Trimmed(text);
    // std::from_chars rejects a leading plus, so "+5" needs it removed to give 5.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    T value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The end check demands that the whole text is used: for an integer, "12abc" stops after 12
    // and "1.5" after 1, and both are refused. Overflow is reported through ec.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) Refuse(text, what);
    return value;
}

}  // namespace

int64_t RemoteConfigValue::AsLong() const {
    // Must come before parsing, since empty text would throw; a Default or Remote value with empty
    // text still does.
    if (source == RemoteValueSource::Static) return 0;
    return Parse<int64_t>(text, "a 64-bit integer");
}

double RemoteConfigValue::AsDouble() const {
    if (source == RemoteValueSource::Static) return 0;
    return Parse<double>(text, "a number");
}

bool RemoteConfigValue::AsBool() const {
    if (source == RemoteValueSource::Static) return false;
    std::string word(Trimmed(text));
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* yes : {"1", "true", "t", "yes", "y", "on"})
        if (word == yes) return true;
    for (const char* no : {"0", "false", "f", "no", "n", "off"})
        if (word == no) return false;
    // Any other word lands here, even a number such as "2". Refuse never returns, so no result is
    // needed after it.
    Refuse(text, "a boolean");
}

}  // namespace engine
