// webloom_start_probe [SITE.qor]: starts the program exactly as webloom does,
// with the index file on its command line, and ends once every page is
// initialised and the program stands shown (CStartWatcher). The benchmarks
// time it as a whole process; the program itself knows nothing of it.
#include "bench/StartWatcher.h"
#include "model/IndexFileReader.h"
#include "shell/LumoApp.h"

#include <QApplication>
#include <QCoreApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const int pages =
        arguments.isEmpty()
            ? 0
            : static_cast<int>(CIndexFileReader::Read(arguments.first()).lines.size());
    CStartWatcher watcher(pages);
    CLumoApp lumo;
    if (!lumo.InitInstance(arguments))
        return 1;
    return app.exec();
}
