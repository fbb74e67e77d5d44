// Makes soft buttons from the installed library: directly, through a form
// compiled by uic and through the installed Designer plugin; exits 0 when all
// of them are running buttons.
#include "ui_Menu.h"

#include <SoftButton.h>

#include <QApplication>
#include <QPluginLoader>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: consumer PLUGIN\n");
        return 2;
    }
    SoftButton button;
    QPixmap off(30, 10);
    off.fill(Qt::gray);
    button.setMouseOffPicture(off);
    if (button.size() != QSize(30, 10) || button.designMode()) {
        std::fprintf(stderr, "the installed button does not work\n");
        return 1;
    }

    QWidget form;
    Ui::Menu menu;
    menu.setupUi(&form);
    if (menu.homeButton->designMode()) {
        std::fprintf(stderr, "the compiled form makes no running button\n");
        return 1;
    }

    QPluginLoader loader(QString::fromLocal8Bit(argv[1]));
    auto* plugin = qobject_cast<QDesignerCustomWidgetInterface*>(loader.instance());
    if (!plugin) {
        std::fprintf(stderr, "%s\n", qPrintable(loader.errorString()));
        return 1;
    }
    QWidget host;
    auto* made = qobject_cast<SoftButton*>(plugin->createWidget(&host));
    if (!made || made->designMode()) {
        std::fprintf(stderr, "the installed plugin makes no running button\n");
        return 1;
    }
    return 0;
}
