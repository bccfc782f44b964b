// Shows the on-screen keyboard on the layouts given and saves a screenshot
// of each, taken from the X server's screen (so what a user would see):
//   vk_screenshot OUTDIR NAME=LAYOUT [NAME=LAYOUT...]
// Run by scripts/screenshots-keyboard.sh under a private Xvfb.
#include "keyboard/keyboard.h"
#include "resources/resources.h"
#include "settings/settings.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

static void settle(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        fprintf(stderr, "usage: vk_screenshot OUTDIR NAME=LAYOUT...\n");
        return 2;
    }
    tarnel_init_resources();
    Settings::init_const_data_member();
    Settings::load_all_setting_data_from_file();

    const QString outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outDir);
    Keyboard kb(VK_PC, nullptr);
    int rc = 0;
    for (int i = 2; i < argc; ++i) {
        const QStringList request = QString::fromLocal8Bit(argv[i]).split(QLatin1Char('='));
        bool ok = false;
        const int layout = request.value(1).toInt(&ok);
        if (request.size() != 2 || !ok || layout < VK_PC || layout > VK_USER) {
            fprintf(stderr, "bad argument: %s\n", argv[i]);
            rc = 2;
            continue;
        }
        kb.slot_open_win(VirtualKeyboardMode(layout));
        QDeadlineTimer exposed(5000);
        while (!(kb.windowHandle() && kb.windowHandle()->isExposed()) && !exposed.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        settle(300); // let the server draw the repainted keys
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(
            0, kb.x(), kb.y(), kb.width(), kb.height());
        const QString path = outDir + QLatin1Char('/') + request.at(0) + QStringLiteral(".png");
        if (!shot.save(path)) {
            fprintf(stderr, "cannot save %s\n", qPrintable(path));
            rc = 1;
        }
    }
    return rc;
}
