/*
 * Loads one site file with a console driver standing in for message boxes, prints the resulting
 * tree and turns the outcome into an exit status.
 */
#include "shell/SiteFileDump.h"

#include "model/AppServices.h"
#include "model/CreatorTable.h"
#include "model/DataLoader.h"
#include "model/LoadError.h"
#include "model/Screen.h"
#include "model/TreeDump.h"
#include "shell/ConsoleModalDriver.h"
#include "shop/StandardCreators.h"

int DumpSiteFile(const std::string& path, std::ostream& out, std::ostream& err) {
    CConsoleModalDriver messages(err);
    platform::InstallModalDriver(&messages);
    // Registers only into an empty table, so a second call does not register the creators again.
    if (CreatorTable().IsEmpty())
        RegisterStandardCreators(CreatorTable());
    int status = 0;
    try {
        CDataLoader loader;
        // A navigation bar file's bar is shared: it goes with the others.
        const std::unique_ptr<CScreen, void (*)(CScreen*)> root(loader.Load(path).release(),
                                                                &DestroyUnlessStatic);
        if (root)
            DumpTree(*root, out);
        else
            status = 1;
    } catch (const CLoadError& error) {
        err << "error: " << error.what() << std::endl;
        status = 2;
    }
    // Comes after the try block, at whose end root has already been released.
    App().DestroyStaticObjects();
    // The driver is a local object, so it must not stay installed past the return.
    platform::InstallModalDriver(nullptr);
    return status;
}
