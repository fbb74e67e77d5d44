#include "ReelboxHost.h"

#include <QApplication>
#include <QStringList>

// reelbox-example [clip]: with a clip, opens and plays it at once.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    CReelboxHost host;
    host.show();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1)
        host.play(arguments.at(1));
    return QApplication::exec();
}
