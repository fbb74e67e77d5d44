/*
 * Serves reads from the innermost living object's map, or straight from disk when none is alive.
 * Objects form a stack through outer_, so they must be destroyed in reverse order of construction.
 */
#include "model/FilesKept.h"

#include "platform/WholeFile.h"

namespace {

// The innermost one alive, or null.
CFilesKept*& Innermost() {
    static CFilesKept* innermost = nullptr;
    return innermost;
}

} // namespace

CFilesKept::CFilesKept() : outer_(Innermost()) {
    Innermost() = this;
}

CFilesKept::~CFilesKept() {
    Innermost() = outer_;
}

std::optional<std::string> CFilesKept::Read(const QString& path) {
    CFilesKept* const kept = Innermost();
    if (!kept)
        return platform::ReadWholeFile(path);
    const auto found = kept->files_.find(path);
    if (found != kept->files_.end())
        return found->second;
    // A missing file is kept as an empty optional, so it is not looked for again.
    return kept->files_.emplace(path, platform::ReadWholeFile(path)).first->second;
}
