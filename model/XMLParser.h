#pragma once

#include "model/XMLAttributes.h"
#include "model/XMLInput.h"

#include <istream>
#include <string>
#include <string_view>

// A push reader for the small XML dialect of the site files: it reports
// start tags with their attributes, end tags and the text between tags, and
// stops reading at the first thing it does not understand. Nothing is
// decoded. CR LF reaches the callbacks as a single LF; a CR on its own stays.
// Names, attributes and texts are views, valid only during the callback.
class CXMLParser {
public:
    virtual ~CXMLParser() = default;

    void Parse(std::istream& in);
    // The same over bytes in memory.
    void Parse(std::string_view bytes);

protected:
    virtual void StartElement(std::string_view name, const CXMLAttributes& attributes) = 0;
    virtual void EndElement(std::string_view name) = 0;
    virtual void Characters(std::string_view text) = 0;

private:
    CXMLInput input_;
    CXMLAttributes attributes_;
    // A run with a CR LF inside it, folded; most runs are views of the input.
    std::string folded_;
};
