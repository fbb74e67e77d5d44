// Feeds arbitrary bytes to the reader and the loader: nothing may crash, hang
// or leak, whatever the file holds.
#include "model/AppServices.h"
#include "model/CreatorTable.h"
#include "model/DataLoader.h"
#include "model/LoadError.h"
#include "model/Screen.h"
#include "model/StandardCreators.h"
#include "platform/ScriptedModalDriver.h"

#include <cstddef>
#include <cstdint>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::ScriptedModalDriver* modal = [] {
        RegisterStandardCreators(CreatorTable());
        return new platform::ScriptedModalDriver;
    }();
    modal->ClearMessages();

    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    CDataLoader loader;
    try {
        std::unique_ptr<CScreen> root = loader.Read(in);
    } catch (const CLoadError&) {
    }
    App().ForgetStaticObjects();
    return 0;
}
