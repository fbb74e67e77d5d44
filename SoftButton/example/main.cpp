// Shows a menu of soft buttons and prints their events, for trying the button.
#include "ButtonMenu.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ButtonMenu menu;
    menu.show();
    return app.exec();
}
