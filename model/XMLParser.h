#pragma once

#include "model/Attributes.h"
#include "model/XMLInput.h"

#include <istream>
#include <string>

// A push reader for the small XML dialect of the site files: it reports
// start tags with their attributes, end tags and the text between tags, and
// stops reading at the first thing it does not understand. Nothing is
// decoded. CR LF reaches the callbacks as a single LF.
class CXMLParser {
public:
    virtual ~CXMLParser() = default;

    void Parse(std::istream& in);

protected:
    virtual void StartElement(std::string name, const AttributeMap& attributes) = 0;
    virtual void EndElement(std::string name) = 0;
    virtual void Characters(std::string text) = 0;

private:
    bool ParseTag();
    bool ParseAttributes(AttributeMap& attributes);
    bool SkipWhitespace();

    CXMLInput input_;
};
