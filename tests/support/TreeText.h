#pragma once

#include "model/DataLoader.h"
#include "model/Screen.h"
#include "model/TreeDump.h"

#include <sstream>
#include <string>

inline std::string TreeText(CScreen& root) {
    std::ostringstream out;
    DumpTree(root, out);
    return out.str();
}

// Loads XML text with a fresh loader; "(null)" when it gives no element.
inline std::string LoadedTreeText(const std::string& xml) {
    std::istringstream in(xml);
    CDataLoader loader;
    const std::unique_ptr<CScreen> root = loader.Read(in);
    return root ? TreeText(*root) : "(null)";
}

// Counts "constructed." and "destructed." lines of the log, so that a test
// can see every element that was made was also freed.
inline int LiveElements(const std::string& log) {
    int live = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" at ") == std::string::npos || line.rfind("CContainerScreen", 0) == 0)
            continue;
        if (line.size() > 13 && line.compare(line.size() - 13, 13, " constructed.") == 0)
            ++live;
        if (line.size() > 12 && line.compare(line.size() - 12, 12, " destructed.") == 0)
            --live;
    }
    return live;
}
