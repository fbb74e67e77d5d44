#pragma once

#include "model/XMLParser.h"

#include <sstream>
#include <string>
#include <string_view>

// Writes each callback of the reader as a token: <A X=1> for a start, </A>
// for an end and "text" for a run, separated by spaces.
class TraceReader : public CXMLParser {
public:
    std::string trace;

protected:
    void StartElement(std::string_view name, const CXMLAttributes& attributes) override {
        Add("<" + std::string(name));
        for (const auto& [key, value] : attributes.ToMap())
            trace += " " + key + "=" + value;
        trace += ">";
    }
    void EndElement(std::string_view name) override { Add("</" + std::string(name) + ">"); }
    void Characters(std::string_view text) override { Add("\"" + std::string(text) + "\""); }

private:
    void Add(const std::string& token) { trace += (trace.empty() ? "" : " ") + token; }
};

// The trace of reading the whole input.
inline std::string Trace(const std::string& input) {
    std::istringstream in(input);
    TraceReader reader;
    reader.Parse(in);
    return reader.trace;
}
