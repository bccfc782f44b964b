// The candidate window in the whole panel against a real fcitx 4 with its
// Wubi table and an xterm client: typed keys show up as preedit and
// candidates at the client's cursor, and a mouse click on a cell commits that
// word into the client.
#include "app/mainprogram.h"
#include "candidate/candidateitem.h"
#include "candidate/inputwin.h"
#include "fcitxsession.h"
#include "settings/settings.h"
#include "testenv.h"
#include "toolbar/systraymenu.h"

#include <QLabel>
#include <QRegularExpression>
#include <QtTest>

class TestInputWinFcitx : public QObject
{
    Q_OBJECT

    FcitxSession *m_fcitx = nullptr;
    MainProgram *m_main = nullptr;

private slots:
    void initTestCase()
    {
        if (!FcitxSession::available())
            QSKIP("fcitx 4, xterm or xdotool not installed");
        Settings::init_const_data_member();
        Settings::load_all_setting_data_from_file();
        m_fcitx = new FcitxSession;
        QVERIFY2(m_fcitx->start(), qPrintable(m_fcitx->error()));
        m_main = new MainProgram(nullptr);
    }

    void cleanupTestCase()
    {
        delete m_main;
        delete m_fcitx;
    }

    void typing_shows_candidates_and_a_click_commits()
    {
        m_main->slot_dbus_switch_tarnel(0);
        QVERIFY(!SysTrayMenu::is_extern_im());
        QVERIFY2(m_fcitx->activate(), qPrintable(m_fcitx->error()));
        QVERIFY(m_fcitx->type(QStringLiteral("gl")));

        InputWin *win = m_main->input_win();
        QLabel *preedit = win->findChild<QLabel *>(QStringLiteral("labelPreEdit"));
        QVERIFY2(testenv::wait_until(
                     [&] {
                         return win->isVisible() && win->candidate_count() >= 2 &&
                                preedit->text().startsWith(QStringLiteral("gl"));
                     },
                     10000),
                 qPrintable(m_fcitx->fcitx_log()));
        // The window sits at the client's text cursor (the xterm is at 100,100).
        QVERIFY2(win->x() >= 90 && win->y() >= 100 && win->y() < 400,
                 qPrintable(QStringLiteral("window at %1,%2").arg(win->x()).arg(win->y())));

        // fcitx's table puts the remaining code after the word: "画工aa".
        CandidateItem *second = win->candidate_item(1);
        QString word = second->get_word_text();
        word.remove(QRegularExpression(QStringLiteral("[A-Za-z ]+$")));
        QVERIFY(!word.isEmpty());
        QVERIFY(QTest::qWaitForWindowExposed(win));
        QTest::mouseClick(second->word_label(), Qt::LeftButton);
        QVERIFY2(testenv::wait_until([&] { return m_fcitx->client_text().endsWith(word); }, 10000),
                 qPrintable(QStringLiteral("client got \"%1\", expected \"%2\"")
                                .arg(m_fcitx->client_text(), word)));
        // The engine hides the window once the word is committed.
        QVERIFY(testenv::wait_until([&] { return win->isHidden(); }, 10000));
    }
};

QTEST_MAIN(TestInputWinFcitx)
#include "tst_inputwin_fcitx.moc"
