/*
 * Picks one of four ways to run from the first argument: dump a site file, render a site to a
 * folder, serve a preview, or open the editor. The command modes want an exact number of arguments
 * and answer 64 with a usage line otherwise; a wrong count does not fall through to the editor.
 */
#include "shell/LumoApp.h"
#include "shell/PreviewCommand.h"
#include "shell/SiteFileDump.h"
#include "shell/SiteRender.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstring>
#include <iostream>

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--dump") == 0) {
        if (argc != 3) {
            std::cerr << "usage: webloom --dump FILE" << std::endl;
            return 64;
        }
        // A core application is enough here: no window is opened, so no display is needed.
        QCoreApplication app(argc, argv);
        return DumpSiteFile(argv[2], std::cout, std::cerr);
    }
    if (argc >= 2 && std::strcmp(argv[1], "--render") == 0) {
        if (argc != 4) {
            std::cerr << "usage: webloom --render SITE.qor OUTDIR" << std::endl;
            return 64;
        }
        QCoreApplication app(argc, argv);
        return RenderSiteFolder(argv[2], argv[3], std::cerr);
    }
    if (argc >= 2 && std::strcmp(argv[1], "--preview") == 0) {
        if (argc != 3) {
            std::cerr << "usage: webloom --preview SITE.qor" << std::endl;
            return 64;
        }
        QCoreApplication app(argc, argv);
        return RunPreviewCommand(QString::fromLocal8Bit(argv[2]), std::cout, std::cerr);
    }
    // Declared before lumo, so Qt is up before the editor's object is made and goes down after it.
    QApplication app(argc, argv);
    CLumoApp lumo;
    // The first entry, the program's own name, is cut off.
    if (!lumo.InitInstance(QCoreApplication::arguments().mid(1)))
        return 1;
    return lumo.Run();
}
