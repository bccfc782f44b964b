// Opens the settings window on a few pages and saves a screenshot of each,
// taken from the X server's screen (what a user would see):
//   settingwin_screenshot OUTDIR
// Run by scripts/screenshots-settings.sh under a private Xvfb with a HOME
// that holds the user-data skeleton.
#include "resources/resources.h"
#include "settings/settings.h"
#include "settingwin/settingwin.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QListWidget>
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
    if (argc != 2) {
        fprintf(stderr, "usage: settingwin_screenshot OUTDIR\n");
        return 2;
    }
    tarnel_init_resources();
    Settings::init_const_data_member();
    Settings::load_all_setting_data_from_file();

    const QString outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outDir);
    SettingWin win;
    win.slot_open_win();
    if (!Settings::is_show_all_group()) {
        Settings::switch_group_mode();
        win.update_listwidget_item();
    }
    QDeadlineTimer exposed(5000);
    while (!(win.windowHandle() && win.windowHandle()->isExposed()) && !exposed.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    const struct
    {
        const char *page;
        const char *file;
    } shots[] = {
        {"常用选项", "settings-common"},
        {"候选窗界面", "settings-candidate-window"},
        {"定义软键盘", "settings-soft-keyboard"},
    };
    int rc = 0;
    for (const auto &s : shots) {
        const auto items =
            win.form().listWidget->findItems(QString::fromUtf8(s.page), Qt::MatchExactly);
        if (items.isEmpty()) {
            fprintf(stderr, "no page %s\n", s.page);
            rc = 1;
            continue;
        }
        win.form().listWidget->setCurrentItem(items.first());
        settle(400); // let the server draw the new page
        const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(
            0, win.x(), win.y(), win.width(), win.height());
        const QString path = outDir + QLatin1Char('/') + QLatin1String(s.file) + ".png";
        if (!shot.save(path)) {
            fprintf(stderr, "cannot save %s\n", qPrintable(path));
            rc = 1;
        }
    }
    return rc;
}
