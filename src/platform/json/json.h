#pragma once

// Records read and written as JSON objects by field name:
//
//   struct Reward { RewardKind kind = RewardKind::Coins; int amount = 0; };
//   ENGINE_JSON_RECORD(Reward, kind, amount)   // at namespace scope, after the struct
//
// Reading: missing (or null) fields keep their defaults, unknown fields are ignored, ints may
// come as integral numbers like 3.0, floats may come as integers, enums are numbers, and
// anything else of the wrong type throws JsonError naming the field. Writing: fields in the
// order listed (with nlohmann::ordered_json, which FromJson and ToJson use), enums as numbers,
// floats in their shortest form ("0.1", not "0.10000000149011612").

#include <concepts>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// A text that could not be read into a record. Path says where, like "rewards[2].amount"
// (empty for the text as a whole); what() gives both in one line that can go to the log.
class JsonError : public std::runtime_error {
public:
    JsonError(std::string path, std::string reason);
    const std::string& Path() const { return path_; }
    const std::string& Reason() const { return reason_; }

    // The same error seen from the record or list that holds the failing value.
    JsonError InField(std::string_view field) const;
    JsonError AtIndex(std::size_t index) const;

private:
    std::string path_;
    std::string reason_;
};

namespace json_detail {

// Found by ADL for each record; this one only makes the name known here.
void EngineJsonFields() = delete;

template <class T>
concept Record = requires(T& record) { EngineJsonFields(record, [](const char*, auto&) {}); };

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// "expected an integer, got "abc"".
[[noreturn]] void ThrowMismatch(const char* expected, const nlohmann::ordered_json& value);
[[noreturn]] void ThrowMismatch(const char* expected, const nlohmann::json& value);
std::string Describe(const nlohmann::json::exception& e);
// The double nearest the float's shortest decimal form, so it prints as it was written.
double ShortestDouble(float value);

template <class T, class Json>
void ReadInteger(const Json& j, T& out) {
    if (j.is_number_unsigned()) {
        auto v = j.template get<std::uint64_t>();
        if (!std::in_range<T>(v)) ThrowMismatch("an integer in range", j);
        out = static_cast<T>(v);
    } else if (j.is_number_integer()) {
        auto v = j.template get<std::int64_t>();
        if (!std::in_range<T>(v)) ThrowMismatch("an integer in range", j);
        out = static_cast<T>(v);
    } else if (j.is_number_float()) {
        // Some writers put 3.0 for an int; exact whole numbers are accepted.
        double d = j.template get<double>();
        constexpr double kExact = 9007199254740992.0;  // 2^53
        if (!(d > -kExact && d < kExact) || d != static_cast<double>(static_cast<std::int64_t>(d)) ||
            !std::in_range<T>(static_cast<std::int64_t>(d)))
            ThrowMismatch("an integer", j);
        out = static_cast<T>(d);
    } else {
        ThrowMismatch("an integer", j);
    }
}

template <class Json, class T>
void Read(const Json& j, T& out);

template <class Json, class T>
void ReadRecord(const Json& j, T& out) {
    if (!j.is_object()) ThrowMismatch("an object", j);
    EngineJsonFields(out, [&j](const char* name, auto& field) {
        auto it = j.find(name);
        if (it == j.end() || it->is_null()) return;
        try {
            Read(*it, field);
        } catch (const JsonError& e) {
            throw e.InField(name);
        }
    });
}

template <class Json, class T>
void Read(const Json& j, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) ThrowMismatch("true or false", j);
        out = j.template get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        ReadInteger(j, raw);
        out = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        ReadInteger(j, out);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) ThrowMismatch("a number", j);
        out = static_cast<T>(j.template get<double>());
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) ThrowMismatch("a string", j);
        out = j.template get_ref<const std::string&>();
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) ThrowMismatch("a list", j);
        T list;
        list.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            typename T::value_type item{};
            try {
                Read(j[i], item);
            } catch (const JsonError& e) {
                throw e.AtIndex(i);
            }
            list.push_back(std::move(item));
        }
        out = std::move(list);
    } else if constexpr (Record<T>) {
        ReadRecord(j, out);
    } else {
        // Anything else nlohmann knows (maps, arrays, optionals): its own rules and messages.
        try {
            j.get_to(out);
        } catch (const nlohmann::json::exception& e) {
            throw JsonError({}, Describe(e));
        }
    }
}

template <class Json, class T>
void Write(Json& j, const T& value) {
    if constexpr (std::is_enum_v<T>) {
        j = static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (std::is_same_v<T, float>) {
        j = ShortestDouble(value);
    } else if constexpr (IsVector<T>::value) {
        j = Json::array();
        for (const auto& item : value) Write(j.emplace_back(), item);
    } else if constexpr (Record<T>) {
        j = Json::object();
        EngineJsonFields(value, [&j](const char* name, const auto& field) { Write(j[name], field); });
    } else {
        j = value;
    }
}

}  // namespace json_detail

// Reads a record (or a list of them) from text. Throws JsonError, and only that, for text
// that is not JSON and for values of the wrong type.
template <class T>
T FromJson(std::string_view text) {
    nlohmann::ordered_json j;
    try {
        j = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw JsonError({}, json_detail::Describe(e));
    }
    T value{};
    json_detail::Read(j, value);
    return value;
}

// Compact text with the fields in their listed order. Broken UTF-8 in strings is replaced,
// never thrown, so saving cannot fail here.
template <class T>
std::string ToJson(const T& value) {
    nlohmann::ordered_json j;
    json_detail::Write(j, value);
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace engine

// One visit per field; C++20 __VA_OPT__ recursion, good for up to 256 fields.
#define ENGINE_JSON_PARENS ()
#define ENGINE_JSON_EXPAND(...) \
    ENGINE_JSON_EXPAND4(ENGINE_JSON_EXPAND4(ENGINE_JSON_EXPAND4(ENGINE_JSON_EXPAND4(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND4(...) \
    ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(ENGINE_JSON_EXPAND3(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND3(...) \
    ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(ENGINE_JSON_EXPAND2(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND2(...) \
    ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(ENGINE_JSON_EXPAND1(__VA_ARGS__))))
#define ENGINE_JSON_EXPAND1(...) __VA_ARGS__
#define ENGINE_JSON_FOR_EACH(macro, ...) __VA_OPT__(ENGINE_JSON_EXPAND(ENGINE_JSON_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define ENGINE_JSON_FOR_EACH_STEP(macro, first, ...) \
    macro(first) __VA_OPT__(ENGINE_JSON_FOR_EACH_AGAIN ENGINE_JSON_PARENS(macro, __VA_ARGS__))
#define ENGINE_JSON_FOR_EACH_AGAIN() ENGINE_JSON_FOR_EACH_STEP
#define ENGINE_JSON_VISIT_FIELD(field) visit(#field, record.field);

// Place at namespace scope, in the record's own namespace, after the struct.
// maybe_unused: records in an anonymous namespace rarely use all four.
#define ENGINE_JSON_RECORD(Type, ...)                                                            \
    template <class EngineJsonRecord, class EngineJsonVisitor>                                   \
        requires std::same_as<std::remove_const_t<EngineJsonRecord>, Type>                       \
    void EngineJsonFields(EngineJsonRecord& record, EngineJsonVisitor&& visit) {                 \
        ENGINE_JSON_FOR_EACH(ENGINE_JSON_VISIT_FIELD, __VA_ARGS__)                               \
    }                                                                                            \
    [[maybe_unused]] inline void to_json(nlohmann::ordered_json& j, const Type& v) {             \
        ::engine::json_detail::Write(j, v);                                                      \
    }                                                                                            \
    [[maybe_unused]] inline void to_json(nlohmann::json& j, const Type& v) {                     \
        ::engine::json_detail::Write(j, v);                                                      \
    }                                                                                            \
    [[maybe_unused]] inline void from_json(const nlohmann::ordered_json& j, Type& v) {           \
        ::engine::json_detail::Read(j, v);                                                       \
    }                                                                                            \
    [[maybe_unused]] inline void from_json(const nlohmann::json& j, Type& v) {                   \
        ::engine::json_detail::Read(j, v);                                                       \
    }
