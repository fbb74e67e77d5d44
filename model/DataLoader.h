#pragma once

#include "model/XMLParser.h"

#include <deque>
#include <memory>
#include <string>

class CScreen;

// Turns a page, layout or data file into a tree of elements. The caller owns
// what Load returns. Two structural faults abandon the load with CLoadError;
// everything created up to then is freed.
class CDataLoader : public CXMLParser {
public:
    CDataLoader() = default;
    ~CDataLoader() override;
    CDataLoader(const CDataLoader&) = delete;
    CDataLoader& operator=(const CDataLoader&) = delete;

    // path is absolute or relative to the current directory; a relative path
    // that is not found there is tried in the layouts folder.
    std::unique_ptr<CScreen> Load(const std::string& path);
    // The same for text already open, such as a file read by the caller.
    std::unique_ptr<CScreen> Read(std::istream& in);

protected:
    void StartElement(std::string name, const AttributeMap& attributes) override;
    void EndElement(std::string name) override;
    void Characters(std::string text) override;

private:
    void FreeStack();

    int row_ = -1;
    int column_ = -1;
    std::deque<CScreen*> stack_; // the back is the top; each entry is owned
};
