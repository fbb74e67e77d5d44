/*
 * Turns markup into a line of events with one cursor that moves only forward. Read skips to the
 * first '<', then alternates between Tag, which reports a start tag, an end tag or both, and the
 * text run before the next '<'. The first character that does not fit, or the end of the input,
 * stops the reading, and the trace keeps what was reported until then. An opening tag, hi, a
 * closing tag and a final line feed give three events: the last run is dropped because no '<'
 * follows it.
 */
#pragma once

#include <map>
#include <string>

// The reader's dialect read the plain way, one character at a time over the
// input with every CR LF folded beforehand: the fuzzer checks that the fast
// reader reports the same events. The trace is TraceReader's.
class ReferenceReader {
public:
    static std::string Trace(const std::string& input) {
        ReferenceReader reader(Folded(input));
        reader.Read();
        return reader.trace_;
    }

private:
    static constexpr int kEnd = -1;

    explicit ReferenceReader(std::string text) : text_(std::move(text)) {}

    static std::string Folded(const std::string& input) {
        std::string folded;
        // Only a CR directly before an LF is dropped; a lone CR stays in the text.
        for (std::size_t i = 0; i < input.size(); ++i) {
            if (!(input[i] == '\r' && i + 1 < input.size() && input[i + 1] == '\n'))
                folded += input[i];
        }
        return folded;
    }

    static bool IsLetterOrDigit(int c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    }
    static bool IsWhitespace(int c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }

    // Without the unsigned cast, byte 0xFF would equal kEnd where char is signed and end the input
    // early.
    int Peek() const { return at_ < text_.size() ? static_cast<unsigned char>(text_[at_]) : kEnd; }
    int Get() {
        const int c = Peek();
        at_ += c == kEnd ? 0 : 1;
        return c;
    }
    // Takes characters while keep holds; false when the input ends first.
    template <typename Keep> bool TakeWhile(Keep keep, std::string* taken = nullptr) {
        while (Peek() != kEnd && keep(Peek())) {
            const int c = Get();
            if (taken)
                *taken += static_cast<char>(c);
        }
        return Peek() != kEnd;
    }
    bool SkipWhitespace() {
        return TakeWhile([](int c) { return IsWhitespace(c); });
    }

    void Read() {
        if (!TakeWhile([](int c) { return c != '<'; }))
            return;
        for (;;) {
            // Tag stops where '>' is due. Its events are already in the trace, even if another
            // character stands there and ends the reading.
            if (!Tag() || Get() != '>')
                return;
            std::string run;
            if (!TakeWhile([](int c) { return c != '<' && c != '>'; }, &run) || Peek() == '>')
                return;
            Add("\"" + run + "\"");
        }
    }

    bool Tag() {
        if (Get() != '<' || !SkipWhitespace())
            return false;
        std::string name;
        const int first = Get();
        // A first character of another kind is consumed but left out, so !b after the '<' gives
        // the name b.
        if (IsLetterOrDigit(first) || first == '/')
            name += static_cast<char>(first);
        if (!TakeWhile([](int c) { return IsLetterOrDigit(c); }, &name))
            return false;
        std::map<std::string, std::string> attributes;
        if (!Attributes(attributes))
            return false;
        std::string start = "<" + name;
        for (const auto& [key, value] : attributes)
            start += " " + key + "=" + value;
        start += ">";
        if (Peek() == '/') {
            Get();
            Add(start);
            Add("</" + name + ">");
        } else if (!name.empty() && name[0] == '/') {
            Add("</" + name.substr(1) + ">");
        } else {
            Add(start);
        }
        return true;
    }

    bool Attributes(std::map<std::string, std::string>& attributes) {
        for (;;) {
            if (!SkipWhitespace())
                return false;
            // '>' and '/' end the attributes only where a key could start; later in a key they are
            // ordinary characters.
            if (Peek() == '>' || Peek() == '/')
                return true;
            std::string key;
            if (!TakeWhile([](int c) { return c != '=' && !IsWhitespace(c); }, &key))
                return false;
            if (!SkipWhitespace() || Get() != '=' || !SkipWhitespace() || Get() != '"' ||
                !SkipWhitespace())
                return false;
            std::string value;
            if (!TakeWhile([](int c) { return c != '"' && c != '\n' && c != '\r'; }, &value) ||
                Get() != '"')
                return false;
            // A repeated key keeps its last value, and the map sorts the keys: b="2" a="1" b="3"
            // is reported as a=1 b=3.
            attributes[key] = value;
        }
    }

    void Add(const std::string& token) { trace_ += (trace_.empty() ? "" : " ") + token; }

    std::string text_;
    std::size_t at_ = 0;
    std::string trace_;
};
