// The dictionary window and the backup dialog as the running panel reaches
// them: the engine's host method, the toolbar's look-up button, the context
// menu's two entries and the reload request after a restore.
#include "app/mainprogram.h"
#include "backup/backupdialog.h"
#include "dict/dictquerywin.h"
#include "dict/dictquerywin_form.h"
#include "fcitx/kimagent.h"
#include "fcitxstandin.h"
#include "settings/settings.h"
#include "testenv.h"
#include "toolbar/contextmenu.h"
#include "toolbar/toolbarwin.h"

#include <QFileDialog>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

template <typename T> T *top_level()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *t = qobject_cast<T *>(w))
            return t;
    return nullptr;
}

// Cancels the next file dialog and reports its caption.
void cancel_file_dialog(QString *caption)
{
    QTimer::singleShot(10, [caption] {
        auto *fd = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!fd) {
            cancel_file_dialog(caption);
            return;
        }
        *caption = fd->windowTitle();
        fd->reject();
    });
}

} // namespace

class TestWiring : public QObject
{
    Q_OBJECT

    MainProgram *m_main = nullptr;

private slots:
    void initTestCase()
    {
        Settings::init_const_data_member();
        Settings::load_all_setting_data_from_file();
        m_main = new MainProgram(nullptr);
    }
    void cleanupTestCase() { delete m_main; }

    void host_method_and_toolbar_open_the_dictionary()
    {
        FcitxStandIn engine(QStringLiteral("engine"));
        QVERIFY(engine.is_connected());
        const QDBusMessage reply =
            engine.call_host(QStringLiteral("slot_dbus_dict_query"), {QStringLiteral("中国")});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        auto *win = top_level<DictQueryWin>();
        QVERIFY(win);
        QTRY_VERIFY(win->isVisible());
        QCOMPARE(win->form()->ledtFind->text(), QStringLiteral("中国"));

        win->hide();
        auto *toolbar = top_level<ToolbarWin>();
        QVERIFY(toolbar);
        QVERIFY(QMetaObject::invokeMethod(toolbar, "signal_open_dict_query_win",
                                          Q_ARG(QString, QString())));
        QVERIFY(win->isVisible());
        QCOMPARE(win->form()->ledtFind->text(), QStringLiteral("中国")); // kept
    }

    void context_menu_entries_reach_the_backup_dialog_data()
    {
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<QString>("caption");
        QTest::newRow("backup") << QByteArray("signal_backup_lexicon_and_settings")
                                << "生成备份文件";
        QTest::newRow("restore") << QByteArray("signal_restore_lexicon_and_settings")
                                 << "选择备份文件";
    }
    void context_menu_entries_reach_the_backup_dialog()
    {
        QFETCH(QByteArray, signal);
        QFETCH(QString, caption);
        auto *menu = top_level<ContextMenu>();
        QVERIFY(menu);
        QString seen;
        cancel_file_dialog(&seen);
        QVERIFY(QMetaObject::invokeMethod(menu, signal.constData()));
        QCOMPARE(seen, caption);
    }

    void restore_ok_asks_fcitx_to_reload()
    {
        auto *dialog = top_level<BackupDialog>();
        QVERIFY(dialog);
        QSignalSpy reload(m_main->kim_agent(), &KimAgent::ReloadConfig);
        QVERIFY(QMetaObject::invokeMethod(dialog, "signal_restore_lexicon_and_settings_ok"));
        QCOMPARE(reload.count(), 1);
    }
};

QTEST_MAIN(TestWiring)
#include "tst_wiring.moc"
