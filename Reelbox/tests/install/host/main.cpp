#include <Reelbox/ReelboxCtrl.h>

#include <QApplication>

// Exits 0 when the installed control can be made and answers, with no clip open.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    Reelbox player;
    return player.frameCount() == 0 && !player.loop() ? 0 : 1;
}
