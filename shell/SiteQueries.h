#pragma once

#include <string>

class CScreen;

// What the dialogs that name pages need to know about the open site.
class ISiteQueries {
public:
    virtual ~ISiteQueries() = default;

    virtual int GetDocCount() const = 0;
    // Whether some open page's NAME is name, letter case aside: on many
    // disks and web hosts About.xml and about.xml are one file.
    virtual bool PageExists(const std::string& name) const = 0;
    // The first element of that NAME on any open page, newest page first.
    virtual CScreen* FindInSite(const std::string& name) const = 0;
};
