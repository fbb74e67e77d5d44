// portsens: prints the names of the system's modems, one a line; exits 1 when there is none.
#include <Portsens/Portsensor.h>

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    const QCoreApplication app(argc, argv);
    QStringList names;
    if (!Portsensor().GetAvailableModemNames(names))
        return 1;
    QTextStream out(stdout);
    for (const QString& name : names)
        out << name << '\n';
    return 0;
}
