#pragma once

#include "model/XMLParser.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CScreen;

// Turns a page, layout or data file into a tree of elements. The caller owns
// what Load returns. Four structural faults abandon the load with
// CLoadError; everything created up to then is freed.
class CDataLoader : public CXMLParser {
public:
    // The most elements that may lie inside one another; a layout sheet read
    // while an element is made counts below that element. The program's own
    // pages nest a dozen deep, and every walk over a tree recurses once a
    // level, so a deeper file is a damaged one.
    static constexpr std::size_t kMostNesting = 256;

    CDataLoader() = default;
    ~CDataLoader() override;
    CDataLoader(const CDataLoader&) = delete;
    CDataLoader& operator=(const CDataLoader&) = delete;

    // path is absolute or relative to the current directory; a relative path
    // that is not found there is tried in the layouts folder. What it gives
    // may be a shared element, such as a navigation bar file's own bar, or
    // the site's bar that a page holds already: destroy it with
    // DestroyUnlessStatic.
    std::unique_ptr<CScreen> Load(const std::string& path);
    // The same for text already open, such as a file read by the caller.
    std::unique_ptr<CScreen> Read(std::istream& in);
    std::unique_ptr<CScreen> Read(std::string_view bytes);

protected:
    void StartElement(std::string_view name, const CXMLAttributes& attributes) override;
    void EndElement(std::string_view name) override;
    void Characters(std::string_view text) override;

private:
    // Reads through parse and hands back the root, as Read does.
    std::unique_ptr<CScreen> Run(const std::function<void()>& parse);
    void FreeStack();
    // Abandons the load when a shared element that a creator handed back
    // would make the tree unsound.
    void RefuseSharedLoop(CScreen& element);
    // A shared element of element's tree that lies already inside the
    // outermost open shared element, or null. That one destroys its whole
    // tree, each element in it once.
    const CScreen* SharedHeldTwice(const CScreen& element) const;
    // Whether element is open in this load or in one it runs inside: what is
    // added now ends up below it.
    bool IsOpen(const CScreen& element) const;
    // Tells the user and gives up the load.
    [[noreturn]] static void Abandon(const std::string& reason);

    int row_ = -1;
    int column_ = -1;
    std::deque<CScreen*> stack_;         // the back is the top; each entry is owned
    const CDataLoader* outer_ = nullptr; // the load this one runs inside, if any
    std::size_t outerNesting_ = 0;       // elements open in the loads this one runs inside
};
