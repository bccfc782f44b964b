// The least a panel-like program does: a Widgets application that claims a
// name on the session bus, exports an object and waits for a quit call.
// With --detach it first leaves its terminal exactly as the panel does (two
// forks after the libraries are loaded), which shows what that part of the
// panel's start-up costs on its own.
#include "app/process.h"

#include <QApplication>
#include <QDBusConnection>
#include <QObject>

#include <cstring>

class Baseline : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.tarnel.bench.baseline")
public slots:
    void quit() { QCoreApplication::quit(); }
};

int main(int argc, char *argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--detach") == 0)
        detach_from_terminal();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    Baseline baseline;
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "baseline");
    bus.registerObject("/", &baseline, QDBusConnection::ExportAllSlots);
    if (!bus.registerService("com.tarnel.bench.baseline"))
        return 1;
    return app.exec();
}

#include "baseline_panel.moc"
