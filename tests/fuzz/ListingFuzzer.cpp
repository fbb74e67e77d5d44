// Feeds arbitrary bytes to the readers of what a server lists (FTP's MLSD
// and MLST, SFTP's "ls -l" lines). Nothing may crash, hang or leak, and no
// entry may name anything outside the folder listed; what is refused must be
// exactly what the rule refuses.
#include "shop/RemoteListing.h"
#include "tests/fuzz/NameRule.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>

namespace {

void Check(const char* reader, const std::vector<RemoteEntry>& entries,
           const std::vector<std::string>& refused) {
    for (const RemoteEntry& entry : entries) {
        if (!StaysInFolder(entry.name)) {
            std::cerr << reader << " listed a name that leaves the folder: \"" << entry.name << "\""
                      << std::endl;
            std::abort();
        }
    }
    for (const std::string& name : refused) {
        if (StaysInFolder(name)) {
            std::cerr << reader << " refused a plain name: \"" << name << "\"" << std::endl;
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> refused;
    const std::vector<RemoteEntry> mlsd = ParseMlsdListing(text, &refused);
    Check("MLSD", mlsd, refused);
    refused.clear();
    const std::vector<RemoteEntry> sftp = ParseSftpListing(text, &refused);
    Check("SFTP", sftp, refused);
    if (const std::optional<MlstFacts> facts = ParseMlstReply(text)) {
        Check("MLST", {facts->entry}, {});
        if (facts->entry.name.find('/') != std::string::npos) {
            std::cerr << "MLST gave a path, not a name: \"" << facts->entry.name << "\""
                      << std::endl;
            std::abort();
        }
    }
    return 0;
}
