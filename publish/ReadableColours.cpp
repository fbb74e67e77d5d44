#include "publish/ReadableColours.h"

#include "model/ColourText.h"
#include "platform/Contrast.h"

#include <map>

namespace publish {

namespace {

// "links 1.8:1, visited links 1.8:1": what is hard to read on the page.
std::string WhatIsHardToRead(const Page& page) {
    const platform::ColourRef background = ParseColourText(page.colours[0]);
    static const char* const kNames[] = {"text", "links", "visited links"};
    std::string found;
    for (int i = 0; i < 3; ++i) {
        const double ratio =
            platform::ContrastRatio(ParseColourText(page.colours[i + 1]), background);
        if (ratio >= platform::kReadableContrast)
            continue;
        if (!found.empty())
            found += ", ";
        found += std::string(kNames[i]) + " " + platform::ContrastText(ratio).toStdString() + ":1";
    }
    return found;
}

} // namespace

std::string HardToReadColours(const Site& site) {
    // The pages of a site mostly share their colours: each finding once.
    std::map<std::string, std::string> pagesByFinding;
    std::vector<std::string> findings; // in the order of the first page of each
    for (const Page& page : site.pages) {
        const std::string finding = WhatIsHardToRead(page);
        if (finding.empty())
            continue;
        std::string& pages = pagesByFinding[finding];
        if (pages.empty())
            findings.push_back(finding);
        else
            pages += ", ";
        pages += page.name;
    }
    if (findings.empty())
        return {};
    std::string warning = kHardToReadColours;
    for (const std::string& finding : findings)
        warning += "\n  " + pagesByFinding[finding] + ": " + finding;
    return warning;
}

} // namespace publish
