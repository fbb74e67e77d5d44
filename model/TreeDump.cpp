#include "model/TreeDump.h"

#include "model/ContainerScreen.h"

#include <string>

namespace {

void DumpElement(CScreen& element, int depth, std::ostream& out) {
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << element.GetClassName();
    for (const auto& [key, value] : element.GetAttributes()) {
        if (!value.empty())
            out << ' ' << key << "=\"" << value << '"';
    }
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
