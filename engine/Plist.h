// A small reader for XML property lists (sprite sheets, particle files): dict, array, string, integer, real, true,
// false.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// One value of a property list. Reading a missing key or index gives a null value, so lookups chain safely.
class PlistValue {
public:
    enum class Type { Null, Dict, Array, String, Integer, Real, Bool };
    using Dict = std::map<std::string, PlistValue>;
    using Array = std::vector<PlistValue>;

    PlistValue() = default;
    // A value of the given kind; `text` is the element's text (string, integer, real) or "true"/"false".
    static PlistValue scalar(Type type, std::string text);
    // An empty dict or array.
    static PlistValue container(Type type);

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isArray() const { return type_ == Type::Array; }
    // The member under `key`; null when missing or not a dict.
    const PlistValue& operator[](const std::string& key) const;
    // The element at `index`; null when out of range or not an array.
    const PlistValue& operator[](size_t index) const;
    // True when a dict holds `key`.
    bool has(const std::string& key) const;
    // The members of a dict (empty for anything else).
    const Dict& dict() const;
    // The elements of an array (empty for anything else).
    const Array& array() const;
    // The text of a string, integer or real; `def` otherwise.
    std::string asString(const std::string& def = "") const;
    // The number of an integer, real or numeric string (truncated); `def` otherwise.
    int64_t asInt(int64_t def = 0) const;
    // The number of an integer, real or numeric string; `def` otherwise.
    double asReal(double def = 0) const;
    // A true/false value, a nonzero number, or the string "true"; `def` otherwise.
    bool asBool(bool def = false) const;

    // Mutable access for the reader while it builds the tree.
    Dict& dictRef() { return dict_; }
    Array& arrayRef() { return array_; }

private:
    Type type_ = Type::Null;
    std::string text_;
    Dict dict_;
    Array array_;
};

namespace Plist {
// Parses property-list XML; nullopt (with the reason in `error`) on malformed input.
std::optional<PlistValue> parse(const std::string& xml, std::string* error = nullptr);
// Reads and parses a file found through FileUtils; nullopt (and logged) when missing or malformed.
std::optional<PlistValue> parseFile(const std::string& name);
} // namespace Plist

} // namespace engine
