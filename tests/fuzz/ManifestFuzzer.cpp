// Feeds arbitrary bytes to the reader of the publish manifest, as the server
// or the site folder could hold them. Nothing may crash, hang or leak; no
// name that could lead outside the site's folder may come out among the
// files, and what was read must come back whole from the text it writes.
#include "shop/PublishManifest.h"
#include "tests/fuzz/NameRule.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<CPublishManifest> read = CPublishManifest::Parse(text);
    if (!read)
        return 0;
    for (const auto& [name, entry] : read->Files()) {
        if (!StaysInFolder(name) || read->Refused().count(name)) {
            std::cerr << "a name that leaves the folder was read: \"" << name << "\"" << std::endl;
            std::abort();
        }
    }
    for (const std::string& name : read->Refused()) {
        if (StaysInFolder(name)) {
            std::cerr << "a plain name was refused: \"" << name << "\"" << std::endl;
            std::abort();
        }
    }
    const std::optional<CPublishManifest> again = CPublishManifest::Parse(read->Text());
    if (!again || again->Files() != read->Files() || again->Destination() != read->Destination() ||
        again->IsComplete() != read->IsComplete() || !(again->ServerCopy() == read->ServerCopy()) ||
        !again->Refused().empty()) {
        std::cerr << "the manifest written does not read back as it was read:\n"
                  << read->Text() << std::endl;
        std::abort();
    }
    return 0;
}
