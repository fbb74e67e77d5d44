// A host program of the installed library: exits 0 with modems, 1 without.
#include <Portsens/Portsensor.h>

#include <QCoreApplication>
#include <QMetaClassInfo>

#include <cstdio>

int main(int argc, char* argv[]) {
    const QCoreApplication app(argc, argv);
    Portsensor sensor;
    const QMetaObject* meta = sensor.metaObject();
    std::printf("%s\n", meta->classInfo(meta->indexOfClassInfo("ClassID")).value());
    QStringList names;
    return sensor.GetAvailableModemNames(names) ? 0 : 1;
}
