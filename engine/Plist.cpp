// The property-list reader: pugixml reads the XML, a converter turns the plist subset into values.
#include "engine/Plist.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace engine {

namespace {

// One static object stands for every failed lookup, so operator[] can return a reference that
// stays valid. Its own lookups lead back to it, which is why root["a"]["b"] works even when "a" is
// missing.
const PlistValue& nullValue()
{
    static const PlistValue null;
    return null;
}

// dict() returns a reference, so a value of another type needs a lasting empty map to hand out;
// callers can loop over it without checking the type.
const PlistValue::Dict& emptyDict()
{
    static const PlistValue::Dict dict;
    return dict;
}

const PlistValue::Array& emptyArray()
{
    static const PlistValue::Array array;
    return array;
}

// Parses `text` whole as a number; false when anything but surrounding blanks is left over.
bool parseNumber(const std::string& text, double& out)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtod skips leading blanks itself and leaves end where it stopped. No progress means there
    // was no number; the loop below passes over trailing blanks, so "12 " is accepted and "12px"
    // is not.
    out = std::strtod(begin, &end);
    if (end == begin)
        return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')
        ++end;
    return *end == '\0';
}

// Appends the UTF-8 form of a character reference.
void appendUtf8(std::string& out, unsigned long cp)
{
    // The size of the code point picks one to four bytes. The first byte carries the length mark
    // and the top bits, each further one six bits: 0xe9 becomes c3 a9, and 0x20ac becomes e2 82
    // ac. The caller has already limited cp to 0x10ffff.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

// The deepest level value() accepts, with the outermost value at level 0. It bounds the recursion
// through dict and array.
constexpr int kMaxDepth = 128;

// How deep the (possibly partial) tree goes, counted without recursion so a hostile depth cannot overflow the stack.
int elementDepth(pugi::xml_node root)
{
    // depth is how far node lies below the first level. Only elements count towards the result, so
    // text inside the innermost element adds nothing.
    int depth = 0, deepest = 0;
    pugi::xml_node node = root.first_child();
    while (node) {
        if (node.type() == pugi::node_element)
            deepest = std::max(deepest, depth + 1);
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        // With no child to enter and no sibling left, climbs until an ancestor has a next sibling.
        // Coming back to root means the whole tree has been visited.
        while (node && !node.next_sibling()) {
            node = node.parent();
            --depth;
            if (node == root)
                return deepest;
        }
        if (node)
            node = node.next_sibling();
    }
    return deepest;
}

// Turns the XML tree into values; the markup itself was checked by pugixml. Entities are decoded here, so an
// unknown one is refused rather than kept as text.
class Converter {
public:
    // Accepts a value wrapped in a plist element or standing bare as the root. Either way there
    // must be exactly one element, with nothing but blanks, comments and the like around it.
    std::optional<PlistValue> document(const pugi::xml_document& doc, std::string* error)
    {
        pugi::xml_node root;
        for (pugi::xml_node child : doc.children()) {
            if (child.type() == pugi::node_element && !root)
                root = child;
            else if (child.type() == pugi::node_element || !blank(child))
                return refuse("text after the end of the document", error);
        }
        std::optional<PlistValue> out;
        if (!root)
            return refuse("no root element", error);
        if (std::string_view(root.name()) == "plist") {
            pugi::xml_node only;
            for (pugi::xml_node child : root.children()) {
                if (child.type() == pugi::node_element && !only)
                    only = child;
                else if (child.type() == pugi::node_element || !blank(child))
                    return refuse("text after the end of the document", error);
            }
            // An empty plist element is not an error: it gives a null value, which differs from
            // the nullopt of a failure.
            out = only ? value(only, 0) : PlistValue();
        } else {
            out = value(root, 0);
        }
        if (!out)
            return refuse(why_, error);
        return out;
    }

private:
    std::optional<PlistValue> refuse(const std::string& why, std::string* error)
    {
        if (error)
            *error = why;
        return std::nullopt;
    }

    // Keeps only the first reason, the one nearest the cause, while the callers pass nullopt
    // upwards. Returning nullopt_t lets functions with different optional results share it.
    std::nullopt_t fail(const std::string& why)
    {
        if (why_.empty())
            why_ = why;
        return std::nullopt;
    }

    // Tells whether a node may be ignored between elements. Comments, declarations and similar
    // nodes count as blank, an element never does, and text does when it is only whitespace.
    static bool blank(pugi::xml_node node)
    {
        if (node.type() != pugi::node_pcdata && node.type() != pugi::node_cdata)
            return node.type() == pugi::node_comment || node.type() == pugi::node_pi ||
                node.type() == pugi::node_declaration || node.type() == pugi::node_doctype;
        std::string_view text = node.value();
        return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
    }

    // The element's character data with entities decoded; nullopt when it holds elements or a bad entity.
    std::optional<std::string> text(pugi::xml_node element)
    {
        // A comment or CDATA section splits an element's text into several nodes, so the pieces
        // are joined before decoding.
        std::string raw;
        for (pugi::xml_node child : element.children()) {
            if (child.type() == pugi::node_element)
                return fail("expected </" + std::string(element.name()) + ">");
            if (child.type() == pugi::node_pcdata)
                raw += child.value();
            else if (child.type() == pugi::node_cdata)
                raw += escapeAmpersands(child.value());
        }
        return decode(raw);
    }

    static std::string escapeAmpersands(std::string_view text)
    {
        std::string out;
        for (char c : text)
            out += c == '&' ? std::string("&amp;") : std::string(1, c);
        return out;
    }

    std::optional<std::string> decode(const std::string& raw)
    {
        std::string out;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                out += raw[i];
                continue;
            }
            size_t semi = raw.find(';', i);
            // The limit leaves room for the longest useful reference, "&#x10FFFF;", whose
            // semicolon is 9 places after the ampersand. It also keeps a stray ampersand from
            // pairing with a semicolon far away.
            if (semi == std::string::npos || semi - i > 10)
                return fail("bad entity");
            std::string_view name(raw.data() + i + 1, semi - i - 1);
            // Jumps to the semicolon; the loop's own increment then steps past it. name still
            // views raw, which does not change.
            i = semi;
            if (name == "lt")
                out += '<';
            else if (name == "gt")
                out += '>';
            else if (name == "amp")
                out += '&';
            else if (name == "quot")
                out += '"';
            else if (name == "apos")
                out += '\'';
            else if (name.size() > 1 && name[0] == '#') {
                // The prefix is one character for decimal and two for hex, so "&#65;" and "&#x41;"
                // both give "A".
                bool hex = name[1] == 'x' || name[1] == 'X';
                std::string digits(name.substr(hex ? 2 : 1));
                char* end = nullptr;
                unsigned long cp = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
                // Refuses a reference without digits, such as "&#x;", one with other characters
                // after them, and anything beyond the last Unicode code point.
                if (digits.empty() || *end != '\0' || cp > 0x10ffff)
                    return fail("bad character reference");
                appendUtf8(out, cp);
            } else {
                return fail("unknown entity");
            }
        }
        return out;
    }

    // Picks the conversion by element name. Containers call back here for their members with depth
    // + 1, and a failure anywhere below makes the whole document fail.
    std::optional<PlistValue> value(pugi::xml_node element, int depth)
    {
        if (depth > kMaxDepth)
            return fail("nested too deeply");
        std::string_view n = element.name();
        if (n == "dict")
            return dict(element, depth);
        if (n == "array")
            return array(element, depth);
        if (n == "true" || n == "false") {
            // These elements carry their value in their name, so any content at all is refused.
            // The name is stored as the text that asBool later compares.
            if (element.first_child())
                return fail("expected </" + std::string(n) + ">");
            return PlistValue::scalar(PlistValue::Type::Bool, std::string(n));
        }
        PlistValue::Type type;
        // Dates and data stay as plain text; data is not decoded into bytes.
        if (n == "string" || n == "date" || n == "data")
            type = PlistValue::Type::String;
        else if (n == "integer")
            type = PlistValue::Type::Integer;
        else if (n == "real")
            type = PlistValue::Type::Real;
        else
            return fail("unknown element <" + std::string(n) + ">");
        std::optional<std::string> content = text(element);
        if (!content)
            return std::nullopt;
        // The text of a number is not checked here. An integer element holding "abc" parses, and
        // asInt gives its default when the value is read.
        return PlistValue::scalar(type, std::move(*content));
    }

    std::optional<PlistValue> dict(pugi::xml_node element, int depth)
    {
        PlistValue result = PlistValue::container(PlistValue::Type::Dict);
        // Tracks whose turn it is: empty means a key element must come next, set means the next
        // element is that key's value.
        std::optional<std::string> key;
        for (pugi::xml_node child : element.children()) {
            if (child.type() != pugi::node_element) {
                if (!blank(child))
                    return fail("expected <key> or </dict>");
                continue;
            }
            if (!key) {
                if (std::string_view(child.name()) != "key")
                    return fail("expected <key> or </dict>");
                key = text(child);
                if (!key)
                    return std::nullopt;
                continue;
            }
            std::optional<PlistValue> member = value(child, depth + 1);
            if (!member)
                return std::nullopt;
            // A repeated key replaces the earlier value, so the last one wins. The map sorts by
            // key, so the file's order is not kept.
            result.dictRef()[*key] = std::move(*member);
            key.reset();
        }
        // A key still waiting at the end had no value after it.
        if (key)
            return fail("expected a value after <key>");
        return result;
    }

    std::optional<PlistValue> array(pugi::xml_node element, int depth)
    {
        PlistValue result = PlistValue::container(PlistValue::Type::Array);
        for (pugi::xml_node child : element.children()) {
            if (child.type() != pugi::node_element) {
                if (!blank(child))
                    return fail("expected an element");
                continue;
            }
            std::optional<PlistValue> item = value(child, depth + 1);
            if (!item)
                return std::nullopt;
            result.arrayRef().push_back(std::move(*item));
        }
        return result;
    }

    // The first failure's reason. It is never cleared, so a Converter serves one document; parse
    // makes a new one each time.
    std::string why_;
};

} // namespace

PlistValue PlistValue::scalar(Type type, std::string text)
{
    PlistValue v;
    v.type_ = type;
    v.text_ = std::move(text);
    return v;
}

PlistValue PlistValue::container(Type type)
{
    PlistValue v;
    v.type_ = type;
    return v;
}

// The result refers into this tree or to the shared null value, not to a copy, so it must not be
// used after the tree is gone.
const PlistValue& PlistValue::operator[](const std::string& key) const
{
    auto it = dict_.find(key);
    return type_ == Type::Dict && it != dict_.end() ? it->second : nullValue();
}

const PlistValue& PlistValue::operator[](size_t index) const
{
    return type_ == Type::Array && index < array_.size() ? array_[index] : nullValue();
}

bool PlistValue::has(const std::string& key) const { return type_ == Type::Dict && dict_.count(key) != 0; }

const PlistValue::Dict& PlistValue::dict() const { return type_ == Type::Dict ? dict_ : emptyDict(); }

const PlistValue::Array& PlistValue::array() const { return type_ == Type::Array ? array_ : emptyArray(); }

// Numbers come back exactly as written, so "1.50" stays "1.50". A Bool gives def even though it
// has text.
std::string PlistValue::asString(const std::string& def) const
{
    return type_ == Type::String || type_ == Type::Integer || type_ == Type::Real ? text_ : def;
}

int64_t PlistValue::asInt(int64_t def) const
{
    if (type_ == Type::Bool)
        return def;
    double number = 0;
    // Integers are read directly first, because a double cannot hold every whole number above
    // 2^53: 9007199254740993 would change. Text that strtoll does not use up, such as "12 " or
    // "3.7", goes on to the general path.
    if (type_ == Type::Integer) {
        char* end = nullptr;
        long long whole = std::strtoll(text_.c_str(), &end, 10);
        if (end != text_.c_str() && *end == '\0')
            return whole;
    }
    // The cast cuts towards zero, so 3.7 gives 3 and -2.9 gives -2.
    return (type_ == Type::Integer || type_ == Type::Real || type_ == Type::String) && parseNumber(text_, number)
        ? static_cast<int64_t>(number)
        : def;
}

double PlistValue::asReal(double def) const
{
    double number = 0;
    return (type_ == Type::Integer || type_ == Type::Real || type_ == Type::String) && parseNumber(text_, number)
        ? number
        : def;
}

bool PlistValue::asBool(bool def) const
{
    if (type_ == Type::Bool)
        return text_ == "true";
    // These two words are not numbers, so they are handled before parseNumber. After that "0" is
    // false, "2" is true, and a word like "yes" gives def.
    if (type_ == Type::String && (text_ == "true" || text_ == "false"))
        return text_ == "true";
    double number = 0;
    if ((type_ == Type::Integer || type_ == Type::Real || type_ == Type::String) && parseNumber(text_, number))
        return number != 0;
    return def;
}

namespace Plist {

std::optional<PlistValue> parse(const std::string& xml, std::string* error)
{
    // Lives only for this call. The converter copies names and text into strings of its own, so
    // the returned tree does not depend on it.
    pugi::xml_document doc;
    // Entities stay raw for the converter; a lone blank inside a string element is kept as its text; text beside
    // the root is kept so that it can be refused.
    unsigned options =
        (pugi::parse_default & ~pugi::parse_escapes) | pugi::parse_ws_pcdata_single | pugi::parse_fragment;
    pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size(), options, pugi::encoding_utf8);
    // Too deep is the reason given first, also for a document cut short inside its nesting.
    if (elementDepth(doc) > kMaxDepth + 2) {
        if (error)
            *error = "nested too deeply";
        return std::nullopt;
    }
    if (!result) {
        if (error)
            *error = std::string(result.description()) + " at byte " + std::to_string(result.offset);
        return std::nullopt;
    }
    return Converter().document(doc, error);
}

std::optional<PlistValue> parseFile(const std::string& name)
{
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(name);
    std::string data;
    // An empty path means the name was not found, and the read is then not tried. Both failures
    // are logged alike, apart from the malformed case below, and the caller sees nullopt for all
    // of them.
    if (path.empty() || !files->getFileData(path, data)) {
        log("property list %s not found", name.c_str());
        return std::nullopt;
    }
    std::string error;
    std::optional<PlistValue> root = parse(data, &error);
    if (!root)
        log("property list %s is malformed: %s", name.c_str(), error.c_str());
    return root;
}

} // namespace Plist

} // namespace engine
