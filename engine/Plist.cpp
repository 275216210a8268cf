// The property-list reader: a tiny recursive XML parser for the plist subset sprite sheets and particle files use.
#include "engine/Plist.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"

#include <cstdlib>
#include <string_view>

namespace engine {

namespace {

const PlistValue& nullValue()
{
    static const PlistValue null;
    return null;
}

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

class Reader {
public:
    explicit Reader(std::string_view xml) : s_(xml) {}

    std::optional<PlistValue> document(std::string* error)
    {
        std::optional<PlistValue> root;
        skipProlog();
        if (s_.substr(pos_).starts_with("<plist")) {
            Tag open = readTag();
            if (!failed_ && !open.selfClosing) {
                root = value(0);
                skipMisc();
                if (root && !consume("</plist>"))
                    fail("missing </plist>");
            } else if (!failed_) {
                root = PlistValue();
            }
        } else {
            root = value(0);
        }
        if (!failed_) {
            skipMisc();
            if (pos_ != s_.size())
                fail("text after the end of the document");
        }
        if (failed_) {
            if (error)
                *error = error_ + " at byte " + std::to_string(errorPos_);
            return std::nullopt;
        }
        return root;
    }

private:
    struct Tag {
        std::string name;
        bool selfClosing = false;
    };

    static constexpr int kMaxDepth = 128;

    void fail(const std::string& why)
    {
        if (!failed_) {
            failed_ = true;
            error_ = why;
            errorPos_ = pos_;
        }
    }

    bool consume(std::string_view text)
    {
        if (s_.substr(pos_).starts_with(text)) {
            pos_ += text.size();
            return true;
        }
        return false;
    }

    void skipBlanks()
    {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r'))
            ++pos_;
    }

    bool skipPast(std::string_view end)
    {
        size_t at = s_.find(end, pos_);
        if (at == std::string_view::npos) {
            fail("unterminated markup");
            return false;
        }
        pos_ = at + end.size();
        return true;
    }

    // Blanks and comments between elements.
    void skipMisc()
    {
        for (;;) {
            skipBlanks();
            if (consume("<!--")) {
                if (!skipPast("-->"))
                    return;
            } else {
                return;
            }
        }
    }

    // The XML declaration, the doctype and comments before the root.
    void skipProlog()
    {
        for (;;) {
            skipMisc();
            if (consume("<?")) {
                if (!skipPast("?>"))
                    return;
            } else if (consume("<!DOCTYPE")) {
                if (!skipPast(">"))
                    return;
            } else {
                return;
            }
        }
    }

    Tag readTag()
    {
        Tag tag;
        if (!consume("<")) {
            fail("expected an element");
            return tag;
        }
        size_t start = pos_;
        while (pos_ < s_.size() && s_[pos_] != '>' && s_[pos_] != '/' && s_[pos_] != ' ' && s_[pos_] != '\t' &&
               s_[pos_] != '\n' && s_[pos_] != '\r')
            ++pos_;
        tag.name = std::string(s_.substr(start, pos_ - start));
        size_t close = s_.find('>', pos_);
        if (tag.name.empty() || close == std::string_view::npos) {
            fail("bad element");
            return tag;
        }
        tag.selfClosing = s_[close - 1] == '/';
        pos_ = close + 1;
        return tag;
    }

    // Character data up to the closing tag of `name`, with entities decoded.
    std::string text(const std::string& name)
    {
        std::string out;
        while (pos_ < s_.size() && s_[pos_] != '<') {
            if (s_[pos_] == '&') {
                entity(out);
                if (failed_)
                    return out;
            } else {
                out += s_[pos_++];
            }
        }
        if (!consume("</" + name + ">"))
            fail("expected </" + name + ">");
        return out;
    }

    void entity(std::string& out)
    {
        size_t semi = s_.find(';', pos_);
        if (semi == std::string_view::npos || semi - pos_ > 10) {
            fail("bad entity");
            return;
        }
        std::string_view name = s_.substr(pos_ + 1, semi - pos_ - 1);
        pos_ = semi + 1;
        if (name == "lt") out += '<';
        else if (name == "gt") out += '>';
        else if (name == "amp") out += '&';
        else if (name == "quot") out += '"';
        else if (name == "apos") out += '\'';
        else if (name.size() > 1 && name[0] == '#') {
            bool hex = name[1] == 'x' || name[1] == 'X';
            std::string digits(name.substr(hex ? 2 : 1));
            char* end = nullptr;
            unsigned long cp = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
            if (digits.empty() || *end != '\0' || cp > 0x10ffff)
                fail("bad character reference");
            else
                appendUtf8(out, cp);
        } else {
            fail("unknown entity");
        }
    }

    std::optional<PlistValue> value(int depth)
    {
        if (depth > kMaxDepth) {
            fail("nested too deeply");
            return std::nullopt;
        }
        skipMisc();
        Tag tag = readTag();
        if (failed_)
            return std::nullopt;
        const std::string& n = tag.name;
        if (n == "dict")
            return tag.selfClosing ? PlistValue::container(PlistValue::Type::Dict) : dict(depth);
        if (n == "array")
            return tag.selfClosing ? PlistValue::container(PlistValue::Type::Array) : array(depth);
        if (n == "true" || n == "false") {
            if (!tag.selfClosing && !consume("</" + n + ">"))
                fail("expected </" + n + ">");
            return PlistValue::scalar(PlistValue::Type::Bool, n);
        }
        PlistValue::Type type;
        if (n == "string" || n == "date" || n == "data")
            type = PlistValue::Type::String;
        else if (n == "integer")
            type = PlistValue::Type::Integer;
        else if (n == "real")
            type = PlistValue::Type::Real;
        else {
            fail("unknown element <" + n + ">");
            return std::nullopt;
        }
        std::string content = tag.selfClosing ? std::string() : text(n);
        if (failed_)
            return std::nullopt;
        return PlistValue::scalar(type, std::move(content));
    }

    std::optional<PlistValue> dict(int depth)
    {
        PlistValue result = PlistValue::container(PlistValue::Type::Dict);
        for (;;) {
            skipMisc();
            if (consume("</dict>"))
                return result;
            if (!consume("<key>")) {
                fail("expected <key> or </dict>");
                return std::nullopt;
            }
            std::string key = text("key");
            if (failed_)
                return std::nullopt;
            std::optional<PlistValue> member = value(depth + 1);
            if (!member)
                return std::nullopt;
            result.dictRef()[key] = std::move(*member);
        }
    }

    std::optional<PlistValue> array(int depth)
    {
        PlistValue result = PlistValue::container(PlistValue::Type::Array);
        for (;;) {
            skipMisc();
            if (consume("</array>"))
                return result;
            std::optional<PlistValue> element = value(depth + 1);
            if (!element)
                return std::nullopt;
            result.arrayRef().push_back(std::move(*element));
        }
    }

    std::string_view s_;
    size_t pos_ = 0;
    bool failed_ = false;
    std::string error_;
    size_t errorPos_ = 0;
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

const PlistValue& PlistValue::operator[](const std::string& key) const
{
    auto it = dict_.find(key);
    return type_ == Type::Dict && it != dict_.end() ? it->second : nullValue();
}

const PlistValue& PlistValue::operator[](size_t index) const
{
    return type_ == Type::Array && index < array_.size() ? array_[index] : nullValue();
}

bool PlistValue::has(const std::string& key) const
{
    return type_ == Type::Dict && dict_.count(key) != 0;
}

const PlistValue::Dict& PlistValue::dict() const
{
    return type_ == Type::Dict ? dict_ : emptyDict();
}

const PlistValue::Array& PlistValue::array() const
{
    return type_ == Type::Array ? array_ : emptyArray();
}

std::string PlistValue::asString(const std::string& def) const
{
    return type_ == Type::String || type_ == Type::Integer || type_ == Type::Real ? text_ : def;
}

int64_t PlistValue::asInt(int64_t def) const
{
    if (type_ == Type::Bool)
        return def;
    double number = 0;
    if (type_ == Type::Integer) {
        char* end = nullptr;
        long long whole = std::strtoll(text_.c_str(), &end, 10);
        if (end != text_.c_str() && *end == '\0')
            return whole;
    }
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
    return Reader(xml).document(error);
}

std::optional<PlistValue> parseFile(const std::string& name)
{
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(name);
    std::string data;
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
