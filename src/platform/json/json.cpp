/*
 * Builds the JSON reader's error messages and the decimal form its writer uses for floats. A
 * mismatch is thrown with an empty path, and each enclosing record or list throws a new copy made
 * by InField or AtIndex, so the path grows from the inside out.
 */
#include "platform/json/json.h"

#include <charconv>

namespace engine {

namespace {

std::string Joined(std::string head, const std::string& rest) {
    // A dot goes before a field name but not before an index: "[2]" and "amount" join to
    // "[2].amount", then "rewards" in front gives "rewards[2].amount".
    if (!rest.empty() && rest.front() != '[') head += '.';
    return head + rest;
}

template <class Json>
std::string Shown(const Json& value) {
    if (value.is_object()) return "an object";
    if (value.is_array()) return "a list";
    // Broken UTF-8 is replaced, as the default handler would throw a different exception while
    // this message is being built.
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    constexpr std::size_t kMax = 40;  // enough to recognise the value, short enough for one log line
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    return text;
}

}  // namespace

// The base class is initialised first, so the message is complete before path and reason are moved
// from.
JsonError::JsonError(std::string path, std::string reason)
    : std::runtime_error(path.empty() ? reason : "at \"" + path + "\": " + reason),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

JsonError JsonError::InField(std::string_view field) const {
    return JsonError(Joined(std::string(field), path_), reason_);
}

JsonError JsonError::AtIndex(std::size_t index) const {
    return JsonError(Joined("[" + std::to_string(index) + "]", path_), reason_);
}

namespace json_detail {

void ThrowMismatch(const char* expected, const nlohmann::ordered_json& value) {
    throw JsonError({}, std::string("expected ") + expected + ", got " + Shown(value));
}

void ThrowMismatch(const char* expected, const nlohmann::json& value) {
    throw JsonError({}, std::string("expected ") + expected + ", got " + Shown(value));
}

std::string Describe(const nlohmann::json::exception& e) {
    // Drop the library's "[json.exception.parse_error.101] " tag; the rest reads well.
    std::string_view text = e.what();
    if (auto end = text.find("] "); !text.empty() && text.front() == '[' && end != std::string_view::npos)
        text.remove_prefix(end + 2);
    return std::string(text);
}

// Widening 0.1f directly would print as 0.10000000149011612; writing it as "0.1" and parsing that
// as a double gives 0.1.
double ShortestDouble(float value) {
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double result = value;
    std::from_chars(buffer, written.ptr, result);
    return result;
}

}  // namespace json_detail

}  // namespace engine
