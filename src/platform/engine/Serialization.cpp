/*
 * Holds the parts of the JSON layer that need no templates: parsing text, filling and printing
 * reflected objects, and the table of layer names. Text goes through ParseJson into a Json value,
 * and ReadObject then lets the target visit its fields twice, first to check and then to write.
 * JsonBuilder stands between the parser and nlohmann's own tree builder, to limit the depth and
 * remember the fault. The layer table is shared by the whole process, and masks written with names
 * depend on what was set in it earlier.
 */
#include "platform/engine/Serialization.h"

#include <algorithm>
#include <array>
#include <string>
#include <type_traits>

namespace Platform {

namespace {
// Created on first use, so it is ready even when other statics ask for it during their
// initialisation.
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        // Only layer 0 has a built-in name; the collision layers asset names the rest.
        n[0] = "Default";
        return n;
    }();
    return names;
}

// The digit's value, or -1 for any other character: 'b' and 'B' both give 11.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

// A number outside 0..31 gives a reference to a static empty string, so the result can be used
// without a check. An unnamed layer also reads as empty.
const std::string& LayerNames::Name(int layer) {
    static const std::string none;
    return layer >= 0 && layer < 32 ? Names()[static_cast<std::size_t>(layer)] : none;
}

int LayerNames::Layer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this test an empty name would match the first
    // of them. If two layers share a name, the lower number is returned.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (Names()[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

void LayerNames::Set(int layer, std::string name) {
    if (layer >= 0 && layer < 32) Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

// Needs exactly `n` elements, and `v` must have room for them. A bad element leaves the earlier
// ones already written to `v`, which is why callers pass a local array and copy it after success.
bool JsonReader::Numbers(const Json& j, int n, float* v, const std::string& at) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) {
        Fail(at, "expected an array of " + std::to_string(n) + " numbers");
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (!JsonToFloat(j[static_cast<std::size_t>(i)], v[i])) {
            Fail(at + "/" + std::to_string(i), FloatProblem(j[static_cast<std::size_t>(i)]));
            return false;
        }
    }
    return true;
}

// Sets `c` only on success. "#FF8000" and "FF8000" both give 255/255, 128/255 and 0/255, about (1,
// 0.502, 0), with alpha 1. Array channels are taken as they are, without clamping.
bool JsonReader::ParseColor(const Json& j, Color& c, const std::string& at) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s.erase(0, 1);
        if (s.size() != 6 && s.size() != 8) {
            Fail(at, "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]");
            return false;
        }
        float ch[4] = {0, 0, 0, 1};
        // Six digits make three rounds, so alpha keeps its initial 1; eight digits set it in the
        // fourth.
        for (std::size_t i = 0; i < s.size() / 2; ++i) {
            int hi = HexDigit(s[2 * i]), lo = HexDigit(s[2 * i + 1]);
            if (hi < 0 || lo < 0) {
                Fail(at, "expected hexadecimal digits in the colour");
                return false;
            }
            ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        c = {ch[0], ch[1], ch[2], ch[3]};
        return true;
    }
    if (j.is_array() && j.size() == 3) {
        float v[3];
        if (!Numbers(j, 3, v, at)) return false;
        c = {v[0], v[1], v[2], 1};
        return true;
    }
    // Whatever is neither a string nor an array of three ends here, so other types and lengths get
    // the message about 4 numbers.
    float v[4];
    if (!Numbers(j, 4, v, at)) return false;
    c = {v[0], v[1], v[2], v[3]};
    return true;
}

bool JsonReader::ParseMask(const Json& j, LayerMask& m, const std::string& at) {
    if (j.is_number()) {
        long long v = 0;
        // The range covers both the signed and the unsigned way to write 32 bits: -1 and
        // 4294967295 both become a mask with all bits set.
        if (!JsonToInteger(j, v) || v < -2147483648LL || v > 0xFFFFFFFFLL) {
            Fail(at, "layer mask out of 32 bits");
            return false;
        }
        m = LayerMask(static_cast<std::uint32_t>(v));
        return true;
    }
    if (j.is_array()) {
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < j.size(); ++i) {
            const Json& e = j[i];
            int layer = -1;
            if (e.is_string())
                layer = LayerNames::Layer(e.get<std::string>());
            else if (!JsonToInteger(e, layer))
                layer = -1;
            if (layer < 0 || layer > 31) {
                Fail(at + "/" + std::to_string(i), "expected a layer name or number 0..31");
                return false;
            }
            // Layers 0 and 3 give 1 | 8 = 9. A repeated layer changes nothing and an empty list
            // gives an empty mask. The unsigned 1 keeps the shift for layer 31 well defined.
            bits |= 1u << layer;
        }
        m = LayerMask(bits);
        return true;
    }
    Fail(at, "expected a layer mask (integer or list of layers)");
    return false;
}

std::string ToJsonString(const Object& object, const JsonWriter::RefWriter& writeRef) {
    OrderedJson j = OrderedJson::object();
    JsonWriter w(j, writeRef);
    object.Accept(w);
    return j.dump();
}

std::string FloatProblem(const Json& j) {
    if (!j.is_number()) return "expected a number";
    return "expected a finite number within float range, got " + j.dump();
}

namespace {
// Builds the value as the text is read and stops at the first fault: a syntax error, a number no
// double can hold or a value nested too deep. The parser keeps its own stack, but everything
// after it (copies, comparisons, dumps) recurses, so the depth is measured as the text is read.
// Nothing is thrown: the browser build links without exception catching.
class JsonBuilder {
public:
    // Syntax and Other come from the parser through parse_error. TooDeep is set by Enter, whose
    // false result makes the parser stop.
    enum class Fault { None, Syntax, Other, TooDeep };

    // The false turns off exceptions in nlohmann's tree builder.
    explicit JsonBuilder(Json& target) : dom(target, false) {}

    bool null() { return dom.null(); }
    bool boolean(bool value) { return dom.boolean(value); }
    bool number_integer(Json::number_integer_t value) { return dom.number_integer(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return dom.number_unsigned(value); }
    bool number_float(Json::number_float_t value, const Json::string_t& text) {
        return dom.number_float(value, text);
    }
    bool string(Json::string_t& value) { return dom.string(value); }
    bool binary(Json::binary_t& value) { return dom.binary(value); }
    bool key(Json::string_t& value) { return dom.key(value); }
    bool start_object(std::size_t size) { return Enter() && dom.start_object(size); }
    bool end_object() {
        // Undoes the Enter of the matching start, so siblings do not add up: only open arrays and
        // objects count.
        --depth;
        return dom.end_object();
    }
    bool start_array(std::size_t size) { return Enter() && dom.start_array(size); }
    bool end_array() {
        --depth;
        return dom.end_array();
    }
    // The parser passes its own exception types here without throwing them. Only parse_error has a
    // byte position; a number out of range arrives as another type and becomes Other. The message
    // is copied because the exception is only lent for the call.
    template <class Exception> bool parse_error(std::size_t, const std::string&, const Exception& e) {
        if constexpr (std::is_same_v<Exception, Json::parse_error>) {
            fault = Fault::Syntax;
            byte = e.byte;
        } else {
            fault = Fault::Other;
        }
        what = e.what();
        return false;
    }

    Fault fault = Fault::None;
    std::size_t byte = 0; ///< of a syntax error, counted from 1
    std::string what;

private:
    bool Enter() {
        // Tested before the tree grows: 256 nested arrays pass, the 257th is refused.
        if (depth >= maxJsonDepth) {
            fault = Fault::TooDeep;
            return false;
        }
        ++depth;
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom;
    int depth = 0;
};
} // namespace

bool ParseJson(std::string_view text, Json& out, std::string& error, std::string_view file) {
    // Parsing fills a local value, so `out` keeps its old content when the text turns out to be
    // bad halfway through.
    Json parsed;
    JsonBuilder builder(parsed);
    if (Json::sax_parse(text.begin(), text.end(), &builder) && builder.fault == JsonBuilder::Fault::None) {
        out = std::move(parsed);
        return true;
    }
    switch (builder.fault) {
    case JsonBuilder::Fault::TooDeep:
        error = std::string(file) + ": JSON nested deeper than " + std::to_string(maxJsonDepth) + " levels";
        break;
    case JsonBuilder::Fault::Syntax: {
        // Line and column of the byte where parsing stopped.
        std::size_t pos = std::min<std::size_t>(builder.byte == 0 ? 0 : builder.byte - 1, text.size());
        int line = 1, column = 1;
        for (std::size_t i = 0; i < pos; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        const std::string& what = builder.what;
        auto colon = what.rfind(": ");
        error = std::string(file) + ":" + std::to_string(line) + ":" + std::to_string(column) +
                ": malformed JSON (" + (colon == std::string::npos ? what : what.substr(colon + 2)) + ")";
        break;
    }
    default: {
        // A number too large for a double ("1e400") is reported without a position.
        const std::string& what = builder.what;
        // Drops the bracketed exception id that nlohmann puts in front of its messages.
        auto bracket = what.find("] ");
        error = std::string(file) + ": malformed JSON (" +
                (bracket == std::string::npos ? what : what.substr(bracket + 2)) + ")";
        break;
    }
    }
    return false;
}

bool ReadObject(const Json& j, Object& target, std::string& error, std::string_view location,
                const JsonReader::RefResolver& resolve) {
    if (!j.is_object()) {
        error = std::string(location.empty() ? "/" : location) + ": expected an object";
        return false;
    }
    // The dry run visits the same fields with the same checks, so a fault in the last field is
    // found before the first is written. `resolve` is called in both passes and has to give the
    // same answer each time.
    JsonReader check(j, std::string(location), true, resolve);
    target.Accept(check);
    if (check.Failed()) {
        error = check.Error();
        return false;
    }
    JsonReader apply(j, std::string(location), false, resolve);
    target.Accept(apply);
    if (apply.Failed()) {
        error = apply.Error();
        return false;
    }
    return true;
}

bool FromJsonString(std::string_view text, Object& target, std::string& error, std::string_view file,
                    const JsonReader::RefResolver& resolve) {
    Json j;
    if (!ParseJson(text, j, error, file)) return false;
    std::string problem;
    if (!ReadObject(j, target, problem, "", resolve)) {
        // ParseJson puts the file name into its messages itself; ReadObject knows only the
        // location, so the name is added here.
        error = std::string(file) + ": " + problem;
        return false;
    }
    return true;
}

} // namespace Platform
