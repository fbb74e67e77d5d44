#include "model/XMLParser.h"

namespace {

// The C locale's classes, whatever locale the program runs in.
bool IsLetterOrDigit(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsWhitespace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

int CXMLParser::Get() {
    if (pushedBack_ != kEnd) {
        const int c = pushedBack_;
        pushedBack_ = kEnd;
        return c;
    }
    const int c = in_->get();
    if (c == std::char_traits<char>::eof())
        return kEnd;
    // Files written on either platform read the same: CR LF is one line end.
    if (c == '\r' && in_->peek() == '\n')
        return in_->get();
    return static_cast<unsigned char>(c);
}

int CXMLParser::Peek() {
    const int c = Get();
    Unget(c);
    return c;
}

void CXMLParser::Parse(std::istream& in) {
    in_ = &in;
    pushedBack_ = kEnd;
    for (;;) {
        const int c = Get();
        if (c == kEnd)
            return;
        if (c == '<') {
            Unget(c);
            break;
        }
    }
    for (;;) {
        if (!ParseTag())
            return;
        if (Get() != '>')
            return;
        std::string run;
        for (;;) {
            const int c = Get();
            if (c == kEnd || c == '>')
                return;
            if (c == '<') {
                Unget(c);
                Characters(run);
                break;
            }
            run += static_cast<char>(c);
        }
    }
}

bool CXMLParser::ParseTag() {
    if (Get() != '<')
        return false;
    if (!SkipWhitespace())
        return false;

    std::string name;
    const int first = Get();
    if (IsLetterOrDigit(first) || first == '/')
        name += static_cast<char>(first);
    for (;;) {
        const int c = Get();
        if (c == kEnd)
            return false;
        if (!IsLetterOrDigit(c)) {
            Unget(c);
            break;
        }
        name += static_cast<char>(c);
    }

    AttributeMap attributes;
    if (!ParseAttributes(attributes))
        return false;

    const int c = Get();
    if (c == '/') {
        StartElement(name, attributes);
        EndElement(name);
        return true;
    }
    Unget(c);
    if (!name.empty() && name[0] == '/')
        EndElement(name.substr(1));
    else
        StartElement(name, attributes);
    return true;
}

bool CXMLParser::ParseAttributes(AttributeMap& attributes) {
    for (;;) {
        if (!SkipWhitespace())
            return false;
        const int next = Peek();
        if (next == '>' || next == '/')
            return true;

        std::string key;
        for (;;) {
            const int c = Get();
            if (c == kEnd)
                return false;
            if (c == '=' || IsWhitespace(c)) {
                Unget(c);
                break;
            }
            key += static_cast<char>(c);
        }
        if (!SkipWhitespace() || Get() != '=')
            return false;
        if (!SkipWhitespace() || Get() != '"')
            return false;
        if (!SkipWhitespace())
            return false;

        std::string value;
        for (;;) {
            const int c = Get();
            if (c == kEnd || c == '\n' || c == '\r')
                return false;
            if (c == '"')
                break;
            value += static_cast<char>(c);
        }
        attributes[key] = value;
    }
}

bool CXMLParser::SkipWhitespace() {
    for (;;) {
        const int c = Get();
        if (c == kEnd)
            return false;
        if (!IsWhitespace(c)) {
            Unget(c);
            return true;
        }
    }
}
