/*
 * Prints an element and its descendants by recursion, with depth setting the indentation. Text
 * content is escaped so that its line breaks cannot split an element's line.
 */
#include "model/TreeDump.h"

#include "model/CellScreen.h"

#include <string>

namespace {

// Escapes the backslash as well, so a real line feed (written as backslash n) stays distinct from
// a backslash followed by an n in the text.
std::string Escaped(const std::string& text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '"':
            escaped += "\\\"";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        case '\t':
            escaped += "\\t";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

void DumpElement(CScreen& element, int depth, std::ostream& out) {
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << element.GetClassName();
    for (const auto& [key, value] : element.GetAttributes()) {
        // Looking up a missing attribute adds it as empty, so skipping empty values keeps earlier
        // lookups out of the dump.
        if (!value.empty())
            out << ' ' << key << "=\"" << value << '"';
    }
    // An element with empty text still prints text="", while one that carries no text prints
    // nothing.
    if (const std::optional<std::string> text = element.GetTextContent())
        out << " text=\"" << Escaped(*text) << '"';
    if (const auto* cell = dynamic_cast<const CCellScreen*>(&element))
        out << " row=" << cell->GetRow() << " column=" << cell->GetColumn();
    out << '\n';
    if (auto* container = dynamic_cast<CContainerScreen*>(&element)) {
        for (CScreen* child : container->GetChildren().DocumentOrder())
            DumpElement(*child, depth + 1, out);
    }
}

} // namespace

void DumpTree(CScreen& root, std::ostream& out) {
    DumpElement(root, 0, out);
}
