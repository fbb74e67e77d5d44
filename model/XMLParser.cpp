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

void CXMLParser::Parse(std::istream& in) {
    input_.Reset(in);
    if (!input_.TakeWhile([](int c) { return c != '<'; }))
        return;
    for (;;) {
        if (!ParseTag())
            return;
        if (input_.Get() != '>')
            return;
        // A run ends at the next tag; a raw '>' or the end of the stream
        // ends the reading, and the run is dropped.
        std::string run;
        if (!input_.TakeWhile([](int c) { return c != '<' && c != '>'; }, &run) ||
            input_.Peek() == '>')
            return;
        Characters(std::move(run));
    }
}

bool CXMLParser::ParseTag() {
    if (input_.Get() != '<')
        return false;
    if (!SkipWhitespace())
        return false;

    // Any first character but a letter, a digit or '/' is dropped.
    std::string name;
    const int first = input_.Get();
    if (IsLetterOrDigit(first) || first == '/')
        name += static_cast<char>(first);
    if (!input_.TakeWhile([](int c) { return IsLetterOrDigit(c); }, &name))
        return false;

    AttributeMap attributes;
    if (!ParseAttributes(attributes))
        return false;

    // ParseAttributes stopped at '>' or '/'.
    if (input_.Peek() == '/') {
        input_.Get();
        StartElement(name, attributes);
        EndElement(std::move(name));
        return true;
    }
    if (!name.empty() && name[0] == '/') {
        name.erase(0, 1);
        EndElement(std::move(name));
    } else {
        StartElement(std::move(name), attributes);
    }
    return true;
}

bool CXMLParser::ParseAttributes(AttributeMap& attributes) {
    for (;;) {
        if (!SkipWhitespace())
            return false;
        const int next = input_.Peek();
        if (next == '>' || next == '/')
            return true;

        std::string key;
        if (!input_.TakeWhile([](int c) { return c != '=' && !IsWhitespace(c); }, &key))
            return false;
        if (!SkipWhitespace() || input_.Get() != '=')
            return false;
        if (!SkipWhitespace() || input_.Get() != '"')
            return false;
        if (!SkipWhitespace())
            return false;

        std::string value;
        if (!input_.TakeWhile([](int c) { return c != '"' && c != '\n' && c != '\r'; }, &value) ||
            input_.Get() != '"')
            return false;
        attributes.insert_or_assign(std::move(key), std::move(value));
    }
}

bool CXMLParser::SkipWhitespace() {
    return input_.TakeWhile([](int c) { return IsWhitespace(c); });
}
