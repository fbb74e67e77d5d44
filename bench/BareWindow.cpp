// bare_window: a bare Qt main window, shown and ended after its first paint
// as webloom_start_probe ends: the peer of the program's start-up.
#include "bench/StartWatcher.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CStartWatcher watcher(0);
    QMainWindow window;
    window.show();
    return app.exec();
}
