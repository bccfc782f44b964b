// The candidate window against a real X server: what it shows for each
// kimpanel update, how it sizes and places itself, and the mouse.
#include "candidate/candidateitem.h"
#include "candidate/inputwin.h"
#include "common/datadir.h"
#include "settings/settings.h"
#include "skin/skin.h"
#include "status/panelstatus.h"
#include "testenv.h"
#include "toolbar/systraymenu.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTextDocument>
#include <QtTest>

namespace {

// Builds n candidate labels numbered from 1, where the tenth is "0." and later ones wrap around: n
// = 12 gives "1." … "9.", "0.", "1.", "2.".
QStringList labels(int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << QStringLiteral("%1.").arg((i + 1) % 10);
    return l;
}

// Builds n candidates in the "word:code" form the window splits on the first colon. Word i is "词i"
// and each code is "abc", so candidate_item(9) later reads back "词9".
QStringList words(int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << QStringLiteral("词%1:abc").arg(i);
    return l;
}

// Counts the events of one type a widget gets.
class EventCounter : public QObject
{
public:
    // Installs itself as an event filter on the widget, so it must not outlive that widget.
    // Destroying the counter first removes the filter, as QObject does for any destroyed filter.
    // The count is public so tests read it directly after driving the window.
    EventCounter(QWidget *w, QEvent::Type type) : m_type(type) { w->installEventFilter(this); }
    int count = 0;

protected:
    // Returning false lets every event go on to the widget, so counting never changes what the
    // window does.
    bool eventFilter(QObject *, QEvent *e) override
    {
        // Only the one type given at construction is counted.
        if (e->type() == m_type)
            ++count;
        return false;
    }

private:
    QEvent::Type m_type;
};

// One update from the input method, replayed by type_keystroke. A count of 0 sends empty label and
// candidate lists.
struct Keystroke
{
    QString preedit;
    int count;   // candidates
    int wordLen; // characters per word
};

// What fcitx sends for one keystroke.
void type_keystroke(InputWin *w, const Keystroke &k, int spotX)
{
    // Candidate i is wordLen copies of the CJK character U+4E00 + i, followed by the code "ab". So
    // the words differ per index and their width grows with wordLen.
    QStringList ws;
    for (int i = 0; i < k.count; ++i)
        ws << QString(k.wordLen, QChar(0x4e00 + i)) + ":ab";
    // Sent in the order the input method sends them: text, then the caret at its end, then the
    // table, showing it, and last the spot. The window must end up the same whatever it had
    // measured before.
    w->slot_kim_UpdatePreeditText(k.preedit, "");
    w->slot_kim_UpdatePreeditCaret(k.preedit.size());
    // There is a previous page only when more than three candidates are sent, and always a next
    // page. The run therefore also switches the paging buttons on and off.
    w->slot_kim_UpdateLookupTable(labels(k.count), ws, {}, k.count > 3, true);
    w->slot_kim_ShowLookupTable(true);
    // The spot's y is fixed at 300 and only x varies between calls, so only the horizontal
    // placement changes from keystroke to keystroke.
    w->slot_kim_UpdateSpotLocation(spotX, 300);
}

QLabel *preedit_of(InputWin *w)
{
    // The window defers layout, so pending updates are applied before the label is read. Otherwise
    // its text could still be the previous keystroke's.
    w->flush_layout();
    return w->findChild<QLabel *>(QStringLiteral("labelPreEdit"));
}

// The caret markup the window puts into the preedit label, a space and a bar. Its colour is the
// same 0x377EEC that cell_colours_and_hover uses as the highlight.
const QString kMark = QStringLiteral("<font color=\"#377EEC\"> |</font>");

} // namespace

// Drives one long-lived InputWin through its kimpanel slots. Each test starts from the defaults
// that init() restores.
class TestInputWin : public QObject
{
    Q_OBJECT

    InputWin *m_win = nullptr;

    // The window lays out what an update changed once per keystroke: the
    // parts are read as laid out.
    QTableWidget *table() const
    {
        // Every accessor flushes before finding the child. A test then reads state that includes
        // all updates sent so far, not a layout one event-loop pass behind.
        m_win->flush_layout();
        return m_win->findChild<QTableWidget *>("tableWidget");
    }
    QLabel *label(const char *name) const
    {
        m_win->flush_layout();
        return m_win->findChild<QLabel *>(name);
    }
    QPushButton *button(const char *name) const
    {
        m_win->flush_layout();
        return m_win->findChild<QPushButton *>(name);
    }
    // The characters the preedit label draws, as the label itself reads its text.
    QString preedit_shown() const
    {
        // Reads through the same accessor, so the label has been laid out first.
        QLabel *l = label("labelPreEdit");
        // Mirrors QLabel's own choice for AutoText: rich only if Qt::mightBeRichText says so. A
        // plain "a<b" is then compared as typed and not parsed as a tag.
        const bool rich = l->textFormat() == Qt::RichText ||
                          (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
        if (!rich)
            return l->text();
        QTextDocument doc;
        doc.setHtml(l->text());
        // toPlainText turns &nbsp; into U+00A0. Mapping it back to a space lets expectations be
        // written with plain spaces, e.g. kMark reads as " |".
        return doc.toPlainText().replace(QChar::Nbsp, QLatin1Char(' '));
    }
    // The primary monitor's available size, where the window starts.
    static QSize screen_size()
    {
        // Uses the available geometry, which excludes panels, because placement tests expect the
        // window kept inside that area.
        return QGuiApplication::primaryScreen()->availableGeometry().size();
    }
    int row_height() const
    {
        // Row height as the tests expect it: the candidate font's line height plus 10. A font 17
        // px high gives rows of 27.
        return QFontMetrics(Settings::get_candidate_text_font()).height() + 10;
    }

    // Whether the widget draws pixels of about this colour (the solid parts
    // of its glyphs).
    static bool painted_in(QWidget *w, const QColor &c)
    {
        // grab() renders the widget off-screen, so this works without the window being exposed.
        const QImage image = w->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                // Each channel must be within 29 of the target. A pixel of (210, 10, 5) counts as
                // (200, 0, 0), while antialiased edges blended with the background usually do not.
                if (qAbs(p.red() - c.red()) < 30 && qAbs(p.green() - c.green()) < 30 &&
                    qAbs(p.blue() - c.blue()) < 30)
                    return true;
            }
        return false;
    }

    // The paging picture a button draws: the test skin's pictures are
    // squares of one colour each.
    static QString page_picture(QPushButton *b)
    {
        // QMap iterates in key order n0, n1, p0, p1. A button drawing two pictures would give e.g.
        // "n0p0", and a button drawing none gives an empty string.
        QString drawn;
        for (auto it = pagePictures().cbegin(); it != pagePictures().cend(); ++it) {
            if (painted_in(b, it.value()))
                drawn += it.key();
        }
        return drawn;
    }
    static const QMap<QString, QColor> &pagePictures()
    {
        // Each pair of colours differs by at least 160 in some channel, far beyond the tolerance
        // of 30. No square can be mistaken for another.
        static const QMap<QString, QColor> pictures = {{"p0", QColor(200, 0, 0)},
                                                       {"p1", QColor(0, 160, 0)},
                                                       {"n0", QColor(0, 0, 200)},
                                                       {"n1", QColor(200, 160, 0)}};
        return pictures;
    }

    void apply_mode(CandiWinDispMode mode)
    {
        // The window reads settings only when told to, so the mode is set and then reloaded.
        Settings::set_candidate_win_disp_mode(mode);
        m_win->slot_load_setting_data();
    }

private slots:
    void initTestCase()
    {
        // Skins are written to disk before the window is created, so its first load already finds
        // the default skin's files.
        Settings::init_const_data_member();
        Settings::slot_restore_default_all_config();
        SysTrayMenu::set_extern_im(false);
        const QString dir = skin_dir_for("default");
        // The default skin names border pieces and icons. plain_colour_and_skins expects the
        // border sizes to be ignored for this skin while the icons are taken.
        testenv::write_file(dir + "skin.ini",
                            "[CandidateWin]\nbgTopImgHeight=12\nbgLeftImgWidth=7\n"
                            "bgTopImg=top.png\nfullIco=full.png\nhalfIco=half.png\n"
                            "cnMarkIco=cn.png\nenMarkIco=en.png\n"
                            "prev0PageIco=p0.png\nprev1PageIco=p1.png\n"
                            "next0PageIco=n0.png\nnext1PageIco=n1.png\n");
        // One 12×12 square of a single colour per paging picture, saved under the names skin.ini
        // gives. page_picture then tells the pictures apart by colour alone.
        for (auto it = pagePictures().cbegin(); it != pagePictures().cend(); ++it) {
            QImage square(12, 12, QImage::Format_RGB32);
            square.fill(it.value());
            // A failed save would make every paging test compare against missing pictures, so it
            // stops the suite here.
            QVERIFY(square.save(dir + it.key() + ".png"));
        }
        // An image skin with a centre piece and its own full-width icon but no paging pictures.
        testenv::write_file(
            skin_dir_for("blue") + "skin.ini",
            "[CandidateWin]\nbgTopImgHeight=12\nbgLeftImgWidth=7\nbgTopImg=top.png\n"
            "bgCenterImg=center.png\nfullIco=bfull.png\n");
        // A skin with a huge height, a negative width, a rect-typed value, a list value and
        // control bytes. plain_colour_and_skins checks the frame stays within bounds when it
        // loads.
        testenv::write_file(
            skin_dir_for("junk") + "skin.ini",
            "[CandidateWin]\nbgTopImgHeight=999999999\nbgLeftImgWidth=-5\n"
            "bgBottomImgHeight=@Rect(1 2 3 4)\nfullIco=a,b,c\n\x01\x02garbage=[[\n");
        // Shared by most tests; starts_hidden_and_centred and the coalescing test make their own
        // windows instead.
        m_win = new InputWin();
    }

    void cleanupTestCase() { delete m_win; }

    void init()
    {
        // Tests switch to "another input method" and change settings freely; this reset and reload
        // undoes both before the next test.
        SysTrayMenu::set_extern_im(false);
        Settings::slot_restore_default_all_config();
        m_win->slot_load_setting_data();
        // Clears any preedit a previous test left, so layouts start without it.
        m_win->slot_kim_UpdatePreeditText(QString(), QString());
    }

    void starts_hidden_and_centred()
    {
        // A separate new window, because m_win may already have been shown or reskinned.
        InputWin w;
        QVERIFY(w.isHidden());
        QCOMPARE(w.cur_skin_id(), QStringLiteral("default"));
        QCOMPARE(w.skin().fullIco, skin_dir_for("default") + "full.png");
    }

    void empty_table()
    {
        // A table with both paging flags comes first. The test shows the empty one clears cells
        // and buttons instead of keeping the last state.
        m_win->slot_kim_UpdateLookupTable(labels(3), words(3), {}, true, true);
        m_win->slot_kim_UpdateLookupTable({}, {}, {}, false, false);
        // The window has ten candidate columns, and all must hide for an empty table.
        for (int c = 0; c < 10; ++c)
            QVERIFY2(table()->isColumnHidden(c), qPrintable(QString::number(c)));
        QVERIFY(!button("btnPrevPage")->isEnabled());
        QVERIFY(!button("btnNextPage")->isEnabled());
        // One page: no paging pictures.
        QCOMPARE(page_picture(button("btnPrevPage")), QString());
        QCOMPARE(page_picture(button("btnNextPage")), QString());
        QCOMPARE(m_win->candidate_count(), 0);
        // Cell 0 exists even with no candidates, so the item is safe to ask for; its word is
        // empty.
        QCOMPARE(m_win->candidate_item(0)->get_word_text(), QString());
    }

    // The candidate in the highlight colour: fcitx 5's cursor, the first one
    // for fcitx 4 (which keeps its cursor at 0) and for a cursor off the page.
    void highlight_follows_the_cursor_data()
    {
        // The cursor column is what fcitx sends; highlighted is the index expected in the
        // highlight colour.
        QTest::addColumn<bool>("fcitx5");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("highlighted");
        QTest::newRow("fcitx 5, third") << true << 2 << 2;
        QTest::newRow("fcitx 5, no cursor") << true << -1 << 0;
        QTest::newRow("fcitx 5, past the page") << true << 7 << 0;
        QTest::newRow("fcitx 4 keeps the first") << false << 2 << 0;
    }
    void highlight_follows_the_cursor()
    {
        QFETCH(bool, fcitx5);
        QFETCH(int, cursor);
        QFETCH(int, highlighted);
        // The flag is cleared right after the tables so that later tests run as fcitx 4. The
        // highlight set here must persist past that change.
        PanelStatus::set_fcitx5(fcitx5);
        // A first table with cursor 1 means any stale highlight on cell 1 would show when the
        // cursor moves elsewhere.
        m_win->slot_kim_SetLookupTable(labels(5), words(5), {}, false, false, 1);
        m_win->slot_kim_SetLookupTable(labels(5), words(5), {}, false, false, cursor);
        PanelStatus::set_fcitx5(false);
        QCOMPARE(m_win->highlighted(), highlighted);
        // Exactly one cell is drawn in the highlight colour, the one named.
        const QString sheet = m_win->candidate_item(highlighted)->word_label()->styleSheet();
        for (int i = 0; i < 5; ++i) {
            const QString other = m_win->candidate_item(i)->word_label()->styleSheet();
            QVERIFY2((other == sheet) == (i == highlighted), qPrintable(QString::number(i)));
        }
    }

    // fcitx 5 asks for a row or a column with each table (its clipboard
    // wants a column): the window takes it when the user chose to follow
    // the input method, and keeps the user's own row or column otherwise.
    void layout_hint_applies_when_following_data()
    {
        // The hint values are what fcitx 5 sends: 1 asks for a column, 2 for a row, 0 for nothing.
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("hint");
        QTest::addColumn<bool>("column");
        QTest::newRow("follow, column asked") << int(CANDIWIN_FOLLOW_FRAMEWORK) << 1 << true;
        QTest::newRow("follow, row asked") << int(CANDIWIN_FOLLOW_FRAMEWORK) << 2 << false;
        QTest::newRow("follow, nothing asked") << int(CANDIWIN_FOLLOW_FRAMEWORK) << 0 << false;
        QTest::newRow("row chosen") << int(CANDIWIN_HORIZONTAL) << 1 << false;
        QTest::newRow("column chosen") << int(CANDIWIN_VERTICAL) << 2 << true;
    }
    void layout_hint_applies_when_following()
    {
        QFETCH(int, chosen);
        QFETCH(int, hint);
        QFETCH(bool, column);
        apply_mode(CandiWinDispMode(chosen));
        // The hint is sent before the table it belongs to and applies only once that table
        // arrives.
        m_win->slot_kim_SetLookupTableLayout(hint);
        m_win->slot_kim_SetLookupTable(labels(3), words(3), {}, false, false, 0);
        m_win->flush_layout();
        // In a row the candidates fill columns and row 1 hides; in a column they fill rows and
        // column 1 hides.
        QCOMPARE(table()->isRowHidden(1), !column);
        QCOMPARE(table()->isColumnHidden(1), column);
        // In a column the third candidate sits at row 2, column 0, so candidate_item(2) must be
        // that cell exactly when a column was asked for.
        QCOMPARE(m_win->candidate_item(2) == m_win->cell(2, 0), column);
        // The next table without a hint goes back to the user's layout.
        m_win->slot_kim_SetLookupTableLayout(0);
        m_win->slot_kim_SetLookupTable(labels(3), words(3), {}, false, false, 0);
        // Following the input method with no hint falls back to a row, so only a user-chosen
        // column stays vertical.
        const bool chosenColumn = chosen == CANDIWIN_VERTICAL;
        QCOMPARE(table()->isRowHidden(1), !chosenColumn);
        // Back to a row, so later tests in the same run see the default layout even before init
        // runs.
        apply_mode(CANDIWIN_HORIZONTAL);
    }

    // fcitx 4 (or the engine) sends its tables without a hint: a column
    // fcitx 5 asked for before it was replaced does not outlive it.
    void table_without_hint_forgets_the_last_one()
    {
        apply_mode(CANDIWIN_FOLLOW_FRAMEWORK);
        m_win->slot_kim_SetLookupTableLayout(1);
        // The column hint is taken because the mode follows the framework.
        m_win->slot_kim_SetLookupTable(labels(3), words(3), {}, false, false, 0);
        QCOMPARE(m_win->display_mode(), CANDIWIN_VERTICAL);
        // UpdateLookupTable takes no layout hint at all. The test expects it to drop the hinted
        // column and return to the row layout.
        m_win->slot_kim_UpdateLookupTable(labels(3), words(3), {}, false, false);
        m_win->flush_layout();
        QCOMPARE(m_win->display_mode(), CANDIWIN_HORIZONTAL);
        QVERIFY(table()->isRowHidden(1));
        apply_mode(CANDIWIN_HORIZONTAL);
    }

    void cell_text_data()
    {
        // The shown text is a space, the label with its trailing character replaced by the
        // separator setting, two spaces, then the word before the first colon. The hint is the
        // next field only.
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("hint");
        QTest::newRow("word and code")
            << "1." << QString::fromUtf8("一团:f") << '.' << QString::fromUtf8(" 1.  一团") << "f";
        QTest::newRow("colon only") << "1."
                                    << ":" << '.' << " 1.  "
                                    << "";
        QTest::newRow("no code") << "2."
                                 << "ab" << '.' << " 2.  ab"
                                 << "";
        // "x:y:z" shows word "x" and hint "y"; the trailing "z" appears nowhere, and ')' replaces
        // the label's '.'.
        QTest::newRow("separator") << "3."
                                   << "x:y:z" << ')' << " 3)  x"
                                   << "y";
    }
    void cell_text()
    {
        QFETCH(QString, label);
        QFETCH(QString, candidate);
        QFETCH(char, separator);
        QFETCH(QString, shown);
        QFETCH(QString, hint);
        // The separator is a setting, so it is set and reloaded before the table that uses it.
        Settings::set_separate_char(separator);
        m_win->slot_load_setting_data();
        m_win->slot_kim_UpdateLookupTable({label}, {candidate}, {}, false, false);
        CandidateItem *item = m_win->candidate_item(0);
        QCOMPARE(item->word_label()->text(), shown);
        QCOMPARE(item->prompt_label()->text(), hint);
        // get_word_text is exactly the text before the first colon, without label or spacing.
        QCOMPARE(item->get_word_text(), candidate.section(':', 0, 0));
    }

    // The cells measure their text once; the sizes must be what a label
    // measuring it the usual way gets.
    void cells_measure_as_plain_labels()
    {
        // A wider table and a shorter one come first, so the cells checked below are reused ones
        // that last held other text. A size kept from before would fail.
        m_win->slot_kim_UpdateLookupTable(
            labels(4), {"词0:abc", "<b>x:y&z", QString(20, QChar(0x4e00)) + ":zz", "w"}, {}, false,
            false);
        m_win->slot_kim_UpdateLookupTable(labels(3), words(3), {}, false, false);
        // Fallback fonts, spaces at either end, right-to-left and combining
        // text, an emoji.
        const QStringList odd = {"词0:abc",
                                 "<b>x:y&z",
                                 QString(20, QChar(0x4e00)) + ":zz",
                                 "w",
                                 QString::fromUtf8("中文English混排:  lead"),
                                 QString::fromUtf8("trail  :x y"),
                                 QString::fromUtf8("ثلاث:é́x"),
                                 QString::fromUtf8("😀ok:…"),
                                 QString::fromUtf8("　全角ⅰⅱ:a b")};
        // Nine candidates, more than any table before. Some cells are used for the first time
        // here, and the others are reused.
        m_win->slot_kim_UpdateLookupTable(labels(odd.size()), odd, {}, false, false);
        for (int i = 0; i < odd.size(); ++i) {
            CandidateItem *item = m_win->candidate_item(i);
            for (QLabel *l : {item->word_label(), item->prompt_label()}) {
                // A fresh label with the same font, style sheet and alignment, showing the cell's
                // text as plain text, is the reference for how that text measures.
                QLabel probe;
                probe.setFont(l->font());
                probe.setStyleSheet(l->styleSheet());
                probe.setAlignment(l->alignment());
                probe.setTextFormat(Qt::PlainText);
                // An empty cell is compared to a probe that was never given text.
                if (!l->text().isEmpty())
                    probe.setText(l->text());
                // Both hints must match, since layouts use either one.
                QCOMPARE(l->sizeHint(), probe.sizeHint());
                QCOMPARE(l->minimumSizeHint(), probe.minimumSizeHint());
            }
        }
    }

    void paging_buttons_data()
    {
        // The pictures expected: p1 when there is a previous page and p0 otherwise, n1 when there
        // is a next page and n0 otherwise, and neither picture for a single page.
        QTest::addColumn<bool>("hasPrev");
        QTest::addColumn<bool>("hasNext");
        QTest::addColumn<QString>("prevIcon");
        QTest::addColumn<QString>("nextIcon");
        QTest::newRow("prev only") << true << false << "p1"
                                   << "n0";
        QTest::newRow("both") << true << true << "p1"
                              << "n1";
        QTest::newRow("next only") << false << true << "p0"
                                   << "n1";
        QTest::newRow("one page") << false << false << ""
                                  << "";
    }
    void paging_buttons()
    {
        QFETCH(bool, hasPrev);
        QFETCH(bool, hasNext);
        QFETCH(QString, prevIcon);
        QFETCH(QString, nextIcon);
        // From every other state: what shows depends on this table alone.
        for (int from = 0; from < 4; ++from) {
            m_win->slot_kim_UpdateLookupTable(labels(2), words(2), {}, from & 1, from & 2);
            m_win->slot_kim_UpdateLookupTable(labels(2), words(2), {}, hasPrev, hasNext);
            QCOMPARE(page_picture(button("btnPrevPage")), prevIcon);
            QCOMPARE(page_picture(button("btnNextPage")), nextIcon);
        }
        // Enabled exactly when that page exists.
        QCOMPARE(button("btnPrevPage")->isEnabled(), hasPrev);
        QCOMPARE(button("btnNextPage")->isEnabled(), hasNext);

        QSignalSpy up(m_win, &InputWin::signal_candidate_page_up);
        QSignalSpy down(m_win, &InputWin::signal_candidate_page_down);
        // QPushButton::click does nothing on a disabled button, so a signal is expected only when
        // the matching page exists.
        button("btnPrevPage")->click();
        button("btnNextPage")->click();
        QCOMPARE(up.count(), hasPrev ? 1 : 0);
        QCOMPARE(down.count(), hasNext ? 1 : 0);
    }

    // Paging that comes and goes (most words have one page, their first
    // letters many) never restyles the buttons: only the skin does.
    void paging_never_restyles_the_buttons()
    {
        // StyleChange is what a new style sheet sends; a count of 0 proves the paging changes went
        // through other means.
        EventCounter prev(button("btnPrevPage"), QEvent::StyleChange);
        EventCounter next(button("btnNextPage"), QEvent::StyleChange);
        // The pairs are (previous, next) and cover turning each flag on and off from several
        // starting states.
        for (const auto &paging :
             {qMakePair(false, true), qMakePair(false, false), qMakePair(true, true),
              qMakePair(true, false), qMakePair(false, false), qMakePair(false, true)})
            m_win->slot_kim_UpdateLookupTable(labels(3), words(3), {}, paging.first, paging.second);
        QCOMPARE(prev.count, 0);
        QCOMPARE(next.count, 0);
    }

    // The page buttons are made before the table has a row height; once the
    // window is shown each must sit in, and fill the height of, its cell.
    void shown_page_buttons_fill_their_cells()
    {
        m_win->slot_kim_UpdatePreeditText("abc", "");
        m_win->slot_kim_UpdateLookupTable(labels(3), words(3), {}, true, true);
        // Shown through ShowPreedit after a spot is set; this needs a real X server, and
        // qWaitForWindowExposed waits for it.
        m_win->slot_kim_UpdateSpotLocation(200, 200);
        m_win->slot_kim_ShowPreedit(true);
        QVERIFY(QTest::qWaitForWindowExposed(m_win));
        for (const char *name : {"btnPrevPage", "btnNextPage"}) {
            QPushButton *b = button(name);
            QVERIFY(b->isVisible());
            int column = -1;
            // The buttons are cell widgets in row 0, and their column is looked up rather than
            // assumed.
            for (int c = 0; c < table()->columnCount(); ++c) {
                if (table()->cellWidget(0, c) == b)
                    column = c;
            }
            QVERIFY(column >= 0);
            const QRect cell = table()->visualRect(table()->model()->index(0, column));
            // QTRY because the row height, and with it the button's, settles in the event loop
            // after the window is shown.
            QTRY_COMPARE(b->height(), cell.height());
            QVERIFY2(cell.contains(b->geometry()), name);
            // The buttons are a fixed 20 wide whatever the row height.
            QCOMPARE(b->width(), 20);
        }
        m_win->slot_kim_ShowPreedit(false);
        // Hiding the preedit hides the whole window here, so later tests start hidden.
        QVERIFY(m_win->isHidden());
    }

    void vertical_reserves_configured_rows()
    {
        // Five configured candidates but only four sent: the fifth row is reserved but hidden.
        Settings::set_candidate_word_count(5);
        apply_mode(CANDIWIN_VERTICAL);
        m_win->slot_kim_UpdatePreeditText("abc", "");
        m_win->slot_kim_UpdateLookupTable(labels(4), words(4), {}, false, false);
        QCOMPARE(m_win->candidate_count(), 4);
        // shown_count is the number of rows reserved for layout, not the number of candidates.
        QCOMPARE(m_win->shown_count(), 5);
        for (int r = 0; r < 4; ++r)
            QVERIFY(!table()->isRowHidden(r));
        for (int r = 4; r < 10; ++r)
            QVERIFY(table()->isRowHidden(r));
        for (int c = 1; c < 10; ++c)
            QVERIFY(table()->isColumnHidden(c));
        // The vertical layout shows the prompt line under the table.
        QVERIFY(!label("labelPrompt")->isHidden());
        const int h = row_height();
        m_win->flush_layout();
        // Five reserved rows give 5·h; the first term never drops below 20. With h = 27 the window
        // is 27 + 135 + 27 + 15 = 204 high; with h = 15 it is 20 + 75 + 15 + 15 = 125.
        QCOMPARE(m_win->height(), qMax(h, 20) + 5 * h + h + 15);
        // The hidden fifth row has no place in the view: nothing there to click.
        QVERIFY(table()->visualRect(table()->model()->index(4, 0)).isEmpty());

        // Another input method: only the real count is reserved.
        SysTrayMenu::set_extern_im(true);
        // With another input method the window reserves only as many rows as were sent, 4 here.
        m_win->slot_kim_UpdateLookupTable(labels(4), words(4), {}, false, false);
        QCOMPARE(m_win->shown_count(), 4);
    }

    // What the window keeps measured of the table follows the table's style
    // with no other update: a sheet that widens its empty items widens the
    // columns and the window, and taking it back narrows them again.
    void table_style_change_remeasures()
    {
        m_win->slot_kim_UpdatePreeditText("abc", "");
        m_win->slot_kim_UpdateLookupTable(labels(3), words(3), {}, false, false);
        m_win->slot_kim_UpdateSpotLocation(200, 200);
        m_win->slot_kim_ShowPreedit(true);
        QVERIFY(QTest::qWaitForWindowExposed(m_win));
        // Typing restyles the cells inside, never the table itself: its
        // measures are not thrown away on every keystroke.
        EventCounter styles(table(), QEvent::StyleChange);
        EventCounter fonts(table(), QEvent::FontChange);
        for (int i = 0; i < 12; ++i) {
            // i = 0 sends "g" with 10 one-character words; i = 8 sends "g" with 2 words of 3
            // characters. Each run is followed by a four-candidate table with a moving cursor and
            // alternating previous page.
            type_keystroke(m_win, {QString(i % 4 + 1, 'g'), 10 - i % 9, 1 + i % 3}, 200);
            m_win->slot_kim_SetLookupTable(labels(4), words(4), {}, i % 2, true, i % 4);
        }
        QCOMPARE(styles.count + fonts.count, 0);
        m_win->slot_kim_UpdateLookupTable(labels(3), words(3), {}, false, false);
        // The baseline measures taken after the plain three-candidate table, restored at the end.
        const int column = table()->columnWidth(0);
        const int width = m_win->width();
        const QString sheet = table()->styleSheet();
        table()->setStyleSheet(
            "QTableWidget{background: transparent;} QTableWidget::item{padding-left: 400px;}");
        QTRY_VERIFY(table()->columnWidth(0) >= 400);
        // The window must grow at least as much as the column did: a column of 60 in a 300 wide
        // window means at least 640.
        QVERIFY(m_win->width() >= width + 400 - column);
        table()->setStyleSheet(sheet);
        // Putting the old sheet back must return both to their exact earlier sizes, so no measure
        // from the wide style is kept.
        QTRY_COMPARE(table()->columnWidth(0), column);
        QCOMPARE(m_win->width(), width);
    }

    void caret_escaping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pos");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("caret");
        // The caret index counts characters of the escaped text: "a&lt;b" is 6 long, and
        // "a&nbsp;b" is 8, so the caret after them is 6 and 8.
        QTest::newRow("lt in the middle") << "a<b" << 3 << "a&lt;b" + kMark << 6;
        QTest::newRow("space in the middle") << "a b" << 3 << "a&nbsp;b" + kMark << 8;
        QTest::newRow("caret before the end") << "wq" << 1 << "w" + kMark + "q" << 1;
        // Out-of-range carets clamp to the text: 1000 becomes 2, the end of "wq", and −3 becomes
        // 0, the start.
        QTest::newRow("caret far outside") << "wq" << 1000 << "wq" + kMark << 2;
        QTest::newRow("negative caret") << "wq" << -3 << kMark + "wq" << 0;
        // A caret of 1 never splits the surrogate pair. The mark goes after both halves of the
        // astral character, at UTF-16 index 2.
        QTest::newRow("astral character")
            << QString::fromUtf8("𠀀b") << 1 << QString::fromUtf8("𠀀") + kMark + "b" << 2;
    }
    void caret_escaping()
    {
        QFETCH(QString, text);
        QFETCH(int, pos);
        QFETCH(QString, shown);
        QFETCH(int, caret);
        m_win->slot_kim_UpdatePreeditText(text, "");
        m_win->slot_kim_UpdatePreeditCaret(pos);
        QCOMPARE(label("labelPreEdit")->text(), shown);
        QCOMPARE(m_win->caret_pos(), caret);
        // Every caret update shows the mark and starts the blink timer.
        QVERIFY(m_win->caret_visible());
        QVERIFY(m_win->caret_timer_active());
    }

    void preedit_shown_as_sent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // Markup, entities and repeated spaces are drawn as the characters sent, never
        // interpreted.
        QTest::newRow("tag") << "<b>x</b>"
                             << "<b>x</b>";
        QTest::newRow("unclosed tag") << "a<i>b"
                                      << "a<i>b";
        QTest::newRow("entity") << "&lt;"
                                << "&lt;";
        QTest::newRow("lt") << "a<b"
                            << "a<b";
        QTest::newRow("two spaces") << "a  b"
                                    << "a  b";
        // A leading '#' is dropped from what is shown, and the rest is still shown literally.
        QTest::newRow("hash prefix with tag") << "#<u>v"
                                              << "<u>v";
    }
    // From the text update on, not only once the caret has come.
    void preedit_shown_as_sent()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        m_win->slot_kim_UpdatePreeditText(text, "");
        // Checked right after the text update, before any caret update.
        QCOMPARE(preedit_shown(), shown);
        m_win->slot_kim_UpdatePreeditCaret(text.size());
        // With a caret the mark draws as " |" after the text; for "#" text caret_pos stays −1 and
        // nothing is added.
        if (m_win->caret_pos() >= 0)
            QCOMPARE(preedit_shown(), shown + " |");
        else
            QCOMPARE(preedit_shown(), shown);
    }

    // The preedit line lays its rich text out once per change; it must be
    // measured and drawn exactly as a QLabel with the same text.
    void preedit_label_draws_as_qlabel_data()
    {
        QTest::addColumn<QString>("preedit");
        QTest::addColumn<int>("caret");
        QTest::newRow("code, caret at the end") << "gl" << 2;
        QTest::newRow("caret first") << "gl" << 0;
        QTest::newRow("caret inside, spaces") << "ab cd  e" << 3;
        QTest::newRow("markup and entities") << "<b>&amp;</b>" << 5;
        QTest::newRow("CJK and Latin") << QString::fromUtf8("画工aa") << 2;
        QTest::newRow("long") << QString(80, 'w') << 40;
        QTest::newRow("no caret") << "abc" << -1;
    }
    void preedit_label_draws_as_qlabel()
    {
        QFETCH(QString, preedit);
        QFETCH(int, caret);
        m_win->slot_kim_UpdatePreeditText(preedit, "");
        if (caret >= 0)
            m_win->slot_kim_UpdatePreeditCaret(caret);
        QLabel *shown = label("labelPreEdit");
        QLabel probe;
        // A QLabel given the same font, sheet, rich text and size limits is the reference. Any
        // difference in how the window lays the text out shows up in the hints or pixels.
        probe.setFont(shown->font());
        probe.setStyleSheet(shown->styleSheet());
        probe.setTextFormat(Qt::RichText);
        probe.setText(shown->text());
        probe.setMinimumSize(shown->minimumSize());
        probe.setMaximumSize(shown->maximumSize());
        QCOMPARE(shown->sizeHint(), probe.sizeHint());
        QCOMPARE(shown->minimumSizeHint(), probe.minimumSizeHint());
        const QImage drawn = shown->grab().toImage();
        // Same size before grabbing, so the images are compared pixel for pixel at the same
        // geometry.
        probe.resize(shown->size());
        QCOMPARE(drawn, probe.grab().toImage());
    }

    void hash_preedit_has_no_caret()
    {
        m_win->slot_kim_UpdatePreeditText("#abc", "");
        // Even with a caret sent, "#" text shows no mark: caret_pos is −1.
        m_win->slot_kim_UpdatePreeditCaret(2);
        QCOMPARE(label("labelPreEdit")->text(), QStringLiteral("abc"));
        QCOMPARE(m_win->caret_pos(), -1);
        // A blink on caret-less text leaves the text unchanged.
        m_win->slot_caret_blink();
        QCOMPARE(label("labelPreEdit")->text(), QStringLiteral("abc"));
    }

    void caret_blinks_only_its_mark()
    {
        // The text contains its own '|', so a blink must toggle only the inserted mark and never
        // that character.
        m_win->slot_kim_UpdatePreeditText("a|b", "");
        m_win->slot_kim_UpdatePreeditCaret(1);
        const QString visible = label("labelPreEdit")->text();
        QCOMPARE(visible, "a" + kMark + "|b");
        m_win->slot_caret_blink();
        QVERIFY(!m_win->caret_visible());
        const QString hidden = label("labelPreEdit")->text();
        // The hidden form still wraps something in a font tag at the mark's place and keeps the
        // text's own "|b" after it.
        QVERIFY(hidden.startsWith("a<font") && hidden.endsWith("</font>|b"));
        QVERIFY(hidden != visible);
        // The hidden mark keeps the label's width: the text after it never moves.
        QCOMPARE(label("labelPreEdit")->sizeHint().width(), [&] {
            QLabel probe;
            probe.setFont(label("labelPreEdit")->font());
            probe.setText(visible);
            return probe.sizeHint().width();
        }());
        m_win->slot_caret_blink();
        QCOMPARE(label("labelPreEdit")->text(), visible);
        // New text without a caret update yet: a blink never brings old text back.
        m_win->slot_kim_UpdatePreeditText("xyz", "");
        // The blink after new text must not restore the previous visible text.
        m_win->slot_caret_blink();
        QCOMPARE(label("labelPreEdit")->text(), QStringLiteral("xyz"));
        m_win->slot_kim_UpdatePreeditCaret(1);
        // The timer drives it.
        QTRY_VERIFY_WITH_TIMEOUT(!m_win->caret_visible(), 3000);
    }

    void spot_bottom_right()
    {
        m_win->slot_kim_UpdatePreeditText("abc", "");
        m_win->slot_kim_UpdateLookupTable(labels(5), words(5), {}, false, true);
        m_win->flush_layout();
        const QSize screen = screen_size();
        // W and H are measured first; the placements below are derived from them.
        const int W = m_win->width(), H = m_win->height();
        m_win->slot_kim_UpdateSpotLocation(screen.width() - 10, screen.height() - 10);
        // Near the bottom-right corner x is clamped so the right edge meets the screen, and the
        // window goes above the spot. On a 1920×1080 area with W = 300 and H = 100 it lands at
        // (1620, 940).
        QCOMPARE(m_win->pos(), QPoint(screen.width() - W, screen.height() - 10 - H - 30));
        // A cursor 20 high whose top is 30 above the bottom; the window sits 10 above that top.
        // With the same numbers that is (1620, 940) again.
        m_win->slot_kim_SetSpotLocation(screen.width() - 10, screen.height() - 30, 5, 20);
        QCOMPARE(m_win->pos(), QPoint(screen.width() - W, screen.height() - 30 - H - 10));
        // The spot recorded is the cursor's bottom: y + height = (height − 30) + 20.
        QCOMPARE(m_win->spot(), QPoint(screen.width() - 10, screen.height() - 10));
        m_win->slot_kim_UpdateSpotLocation(100, 100);
        // With room below, the window sits 10 under the spot.
        QCOMPARE(m_win->pos(), QPoint(100, 110));

        // Not following the cursor: the spot is recorded, the window stays.
        Settings::set_candiWin_follow_flg(false);
        m_win->slot_load_setting_data();
        m_win->slot_kim_UpdateSpotLocation(300, 300);
        // Following off: the window stays where it was while the spot is still recorded.
        QCOMPARE(m_win->pos(), QPoint(100, 110));
        QCOMPARE(m_win->spot(), QPoint(300, 300));
    }

    // fcitx redraws the preedit on every key without announcing the spot
    // again: the window must not walk away from the caret on each update.
    void repeated_updates_keep_the_place()
    {
        // Follow is turned on explicitly before the placement checks.
        Settings::set_candiWin_follow_flg(true);
        m_win->slot_load_setting_data();
        m_win->slot_kim_UpdatePreeditText("abc", "");
        m_win->slot_kim_UpdateLookupTable(labels(5), words(5), {}, false, true);
        m_win->flush_layout();
        const int bottom = screen_size().height();
        const int H = m_win->height();
        // A tall cursor whose top just lets the window go below it: the
        // window overhangs the bottom by the cursor's height and 10.
        m_win->slot_kim_SetSpotLocation(100, bottom - H, 2, 50);
        QVector<QPoint> seen;
        for (int i = 0; i < 3; ++i) {
            m_win->slot_kim_UpdatePreeditText("abc", "");
            m_win->flush_layout();
            seen << m_win->pos();
        }
        // Three redraws without a new spot all keep the same place, e.g. (100, 920) when bottom is
        // 1040 and H is 120.
        QCOMPARE(seen, QVector<QPoint>(3, QPoint(100, bottom - H)));

        // Moved away by the user, it stays there until the next spot.
        m_win->move(300, 200);
        // Events sent straight to the preedit label. A 10 px move of the pointer moves the window
        // from (300, 200) to (310, 200).
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(305, 205),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(label("labelPreEdit"), &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(15, 5), QPointF(315, 205), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(label("labelPreEdit"), &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(15, 5), QPointF(315, 205),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(label("labelPreEdit"), &release);
        QCOMPARE(m_win->pos(), QPoint(310, 200));
        // A preedit update after the drag keeps the user's place.
        m_win->slot_kim_UpdatePreeditText("abcd", "");
        m_win->flush_layout();
        QCOMPARE(m_win->pos(), QPoint(310, 200));
        // Only a new spot moves the window again.
        m_win->slot_kim_UpdateSpotLocation(100, 100);
        QCOMPARE(m_win->pos(), QPoint(100, 110));
    }

    void click_selects_and_drag_does_not()
    {
        m_win->slot_kim_UpdatePreeditText("abc", "");
        m_win->slot_kim_UpdateLookupTable(labels(5), words(5), {}, false, false);
        m_win->slot_kim_UpdateSpotLocation(200, 200);
        m_win->slot_kim_ShowPreedit(true);
        QVERIFY(QTest::qWaitForWindowExposed(m_win));
        QSignalSpy select(m_win, &InputWin::signal_candidate_select);

        QLabel *word = m_win->candidate_item(2)->word_label();
        // A plain click on cell 2's word selects index 2, once.
        QTest::mouseClick(word, Qt::LeftButton, {}, word->rect().center());
        QCOMPARE(select.count(), 1);
        QCOMPARE(select.at(0).at(0).toInt(), 2);

        const QPoint before = m_win->pos();
        const QPoint p = word->rect().center();
        QTest::mousePress(word, Qt::LeftButton, {}, p);
        // The move carries the global position too; the window follows by the same (30, 5).
        QMouseEvent move(QEvent::MouseMove, p + QPoint(30, 5), word->mapToGlobal(p + QPoint(30, 5)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(word, &move);
        QCOMPARE(m_win->pos(), before + QPoint(30, 5));
        QTest::mouseRelease(word, Qt::LeftButton, {}, p);
        // A press that became a drag selects nothing on release.
        QCOMPARE(select.count(), 1);

        // Dragged by the next-page button, which stays under the pointer as
        // the window follows it: no page, and the button is not left down.
        m_win->slot_kim_UpdateLookupTable(labels(5), words(5), {}, false, true);
        QPushButton *next = button("btnNextPage");
        QVERIFY(next->isEnabled());
        QSignalSpy pageDown(m_win, &InputWin::signal_candidate_page_down);
        const QPoint from = m_win->pos();
        const QPoint q = next->rect().center();
        QTest::mousePress(next, Qt::LeftButton, {}, q);
        QVERIFY(next->isDown());
        // The local position stays q because the button moves with the window, while the global
        // point moves by (−20, 10).
        QMouseEvent carry(QEvent::MouseMove, q, next->mapToGlobal(q) + QPoint(-20, 10),
                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(next, &carry);
        QCOMPARE(m_win->pos(), from + QPoint(-20, 10));
        QTest::mouseRelease(next, Qt::LeftButton, {}, q);
        QVERIFY(!next->isDown());
        // The release after the drag leaves the button up and sends no page.
        QCOMPARE(pageDown.count(), 0);

        // A click on the window's free space never selects.
        QTest::mouseClick(label("labelPreEdit"), Qt::LeftButton);
        QCOMPARE(select.count(), 1);
        m_win->slot_kim_ShowPreedit(false);
        QVERIFY(m_win->isHidden());
        // Hiding the window also stops the caret timer.
        QVERIFY(!m_win->caret_timer_active());
    }

    void long_word_is_cut_but_hover_reports_it_whole()
    {
        // The window cuts words at this many characters; a 130-character word is 2 over.
        Settings::set_candi_char_count(128);
        m_win->slot_load_setting_data();
        const QString word(130, QChar(0x4e00));
        m_win->slot_kim_UpdateLookupTable({"1."}, {word + ":g"}, {}, false, false);
        CandidateItem *item = m_win->candidate_item(0);
        // The cut word is 128 characters followed by "...", in the usual cell layout.
        QCOMPARE(item->word_label()->text(), " 1.  " + QString(128, QChar(0x4e00)) + "...");
        QSignalSpy hover(item, &CandidateItem::signal_cursor_hover);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(item->word_label(), &enter);
        // The hover report comes after a delay, so the test waits up to 2 s. It carries the whole
        // 130-character word, not the cut one.
        QVERIFY(hover.wait(2000));
        QCOMPARE(hover.at(0).at(0).toString(), word);
    }

    // The cells draw in the colours of the settings, and the word under the
    // mouse in the highlight colour; the hint keeps its own.
    void cell_colours_and_hover()
    {
        // The highlight is the kMark colour. The word and hint colours differ from it and from
        // each other by far more than painted_in's tolerance.
        const QColor word(220, 0, 0), hint(0, 150, 0), highlight(0x37, 0x7E, 0xEC);
        Settings::set_candidate_word_text_color(word);
        Settings::set_candidate_prompt_text_color(hint);
        m_win->slot_load_setting_data();
        m_win->slot_kim_UpdateLookupTable(labels(3), {"一二:ab", "三一:cd", "王:ef"}, {}, false,
                                          false);
        m_win->slot_kim_ShowPreedit(true);
        QVERIFY(QTest::qWaitForWindowExposed(m_win));
        CandidateItem *item = m_win->candidate_item(1);
        QLabel *wordLabel = item->word_label();
        // The pointer is first moved off the window; QTRY waits for the X server's real pointer
        // events.
        QCursor::setPos(m_win->mapToGlobal(QPoint(-50, -50)));
        QTRY_VERIFY(!wordLabel->underMouse());
        QVERIFY(painted_in(wordLabel, word));
        QVERIFY(!painted_in(wordLabel, highlight));
        QVERIFY(painted_in(item->prompt_label(), hint));

        // The pointer placed on the word: the word switches to the highlight colour and loses its
        // own, while the hint keeps its colour.
        QCursor::setPos(wordLabel->mapToGlobal(wordLabel->rect().center()));
        QTRY_VERIFY(wordLabel->underMouse());
        QVERIFY(painted_in(wordLabel, highlight));
        QVERIFY(!painted_in(wordLabel, word));
        QVERIFY(painted_in(item->prompt_label(), hint));
        // The pointer is moved away again so later tests don't start with a hovered cell.
        QCursor::setPos(m_win->mapToGlobal(QPoint(-50, -50)));
        m_win->slot_kim_ShowPreedit(false);
    }

    void leaving_early_reports_nothing()
    {
        m_win->slot_kim_UpdateLookupTable({"1."}, {"abc"}, {}, false, false);
        CandidateItem *item = m_win->candidate_item(0);
        QSignalSpy hover(item, &CandidateItem::signal_cursor_hover);
        QEvent enter(QEvent::Enter), leave(QEvent::Leave);
        QApplication::sendEvent(item->word_label(), &enter);
        QApplication::sendEvent(item->word_label(), &leave);
        // A leave right after the enter cancels the pending report: nothing arrives within 700 ms.
        QVERIFY(!hover.wait(700));
    }

    void default_skin_styles_data()
    {
        QTest::addColumn<bool>("gradient");
        QTest::addColumn<bool>("image");
        QTest::addColumn<bool>("tiled");
        QTest::addColumn<QString>("background");
        // With both flags on, the gradient is used and the image ignored.
        QTest::newRow("gradient wins over image")
            << true << true << false
            << "background-color:qlineargradient(spread:pad,x1:0, y1:0, x2:0, y2:1,stop:0 "
               "rgb(1,2,3),stop:1 rgb(4,5,6));";
        // Not tiled, the image is stretched as a border-image; tiled, it is set as
        // background-image.
        QTest::newRow("stretched image")
            << false << true << false << "border-image:url(/x/bg.png);";
        QTest::newRow("tiled image") << false << true << true << "background-image:url(/x/bg.png);";
    }
    void default_skin_styles()
    {
        QFETCH(bool, gradient);
        QFETCH(bool, image);
        QFETCH(bool, tiled);
        QFETCH(QString, background);
        Settings::set_use_gradient_color_flg(gradient);
        Settings::set_use_bg_image_flg(image);
        Settings::set_bg_image_tiled_flg(tiled);
        Settings::set_bg_image("/x/bg.png");
        Settings::set_gradient_color0(QColor(1, 2, 3));
        Settings::set_gradient_color1(QColor(4, 5, 6));
        Settings::set_border_color(QColor(7, 8, 9));
        Settings::set_radius(4);
        m_win->slot_load_setting_data();
        // The border part is the same in every case: 1 px solid, the radius setting and the border
        // colour.
        QCOMPARE(m_win->findChild<QFrame *>("frameBg")->styleSheet(),
                 "#frameBg{border-width:1px;border-style:solid;border-radius:4px;border-color:rgb("
                 "7,8,9);" +
                     background + "}");
    }

    void plain_colour_and_skins()
    {
        Settings::set_bg_color(QColor(250, 251, 252));
        m_win->slot_load_setting_data();
        QFrame *frameBg = m_win->findChild<QFrame *>("frameBg");
        // After restoring defaults the radius is 5 and the border rgb(164,193,226); only the
        // background colour comes from this test.
        QCOMPARE(frameBg->styleSheet(),
                 QStringLiteral("#frameBg{border-width:1px;border-style:solid;"
                                "border-radius:5px;border-color:rgb(164,193,226);"
                                "background-color:rgb(250,251,252);}"));
        // "default" ignores the border images of its skin.ini but takes its icons.
        QCOMPARE(label("labelTop")->maximumHeight(), 0);
        QCOMPARE(label("labelLeft")->maximumWidth(), 0);
        QCOMPARE(button("btnCharWidth")->styleSheet(),
                 "border-image: url(" + skin_dir_for("default") + "full.png);");
        QCOMPARE(button("btnMark")->styleSheet(),
                 "border-image: url(" + skin_dir_for("default") + "cn.png);");

        // An image skin takes its border pieces.
        Settings::set_cur_skin_id("blue");
        m_win->slot_load_setting_data();
        QCOMPARE(m_win->cur_skin_id(), QStringLiteral("blue"));
        // The top piece is either sized or constrained to the 12 from skin.ini, and the left piece
        // gets 7.
        QCOMPARE(label("labelTop")->height() == 12 || label("labelTop")->minimumHeight() == 12,
                 true);
        QCOMPARE(label("labelLeft")->minimumWidth(), 7);
        // An image skin draws the border pieces and centre image, so the plain-colour sheet on
        // frameBg is cleared.
        QVERIFY(frameBg->styleSheet().isEmpty());
        QCOMPARE(m_win->findChild<QFrame *>("frameText")->styleSheet(),
                 "#frameText{border-image: url(" + skin_dir_for("blue") + "center.png);}");
        QCOMPARE(label("labelTop")->styleSheet(),
                 "#labelTop{border-image: url(" + skin_dir_for("blue") + "top.png);}");

        // Loading the loaded skin again reads nothing, even if it changed.
        testenv::write_file(skin_dir_for("blue") + "skin.ini",
                            "[CandidateWin]\nbgTopImgHeight=30\n");
        // The ini on disk now says 30, but reloading the skin already loaded keeps 12.
        m_win->slot_load_skin("blue");
        QCOMPARE(m_win->skin().bgTopImgHeight, 12);

        // A skin without skin.ini only logs; the window keeps its images.
        QDir().mkpath(skin_dir_for("hollow"));
        // The exact warning is expected, so a silent or different failure would fail the test.
        QTest::ignoreMessage(QtWarningMsg,
                             qPrintable("skin file isn't exist: " + skin_dir_for("hollow")));
        m_win->slot_load_skin("hollow");
        QCOMPARE(m_win->skin().bgTopImgHeight, 12);

        // Garbage values: no absurd frame, window still works.
        m_win->slot_load_skin("junk");
        QVERIFY(label("labelTop")->minimumHeight() <= 200);
        QVERIFY(label("labelLeft")->minimumWidth() >= 0);
        m_win->slot_kim_UpdatePreeditText("abc", "");
        m_win->slot_kim_UpdateLookupTable(labels(3), words(3), {}, false, false);
        m_win->flush_layout();
        QVERIFY(m_win->width() < 1280);
        // The original blue ini is written back, since the one above said 30 and later runs read
        // the same directory.
        testenv::write_file(
            skin_dir_for("blue") + "skin.ini",
            "[CandidateWin]\nbgTopImgHeight=12\nbgLeftImgWidth=7\nbgTopImg=top.png\n"
            "bgCenterImg=center.png\nfullIco=bfull.png\n");
    }

    void transparency_data()
    {
        QTest::addColumn<int>("transparency");
        QTest::addColumn<double>("opacity");
        // Opacity is 1 − transparency / 100: 40 gives 0.6; values over 100 act as fully
        // transparent.
        QTest::newRow("0: opaque") << 0 << 1.0;
        QTest::newRow("100: invisible") << 100 << 0.0;
        QTest::newRow("40") << 40 << 0.6;
        QTest::newRow("out of range") << 250 << 0.0;
    }
    void transparency()
    {
        QFETCH(int, transparency);
        QFETCH(double, opacity);
        Settings::set_candi_win_transparency(transparency);
        m_win->slot_load_setting_data();
        // windowOpacity is compared with a tolerance, not exactly.
        QVERIFY(qAbs(m_win->windowOpacity() - opacity) < 0.01);
    }

    void hint_line()
    {
        apply_mode(CANDIWIN_VERTICAL);
        Settings::set_tmp_english_shortcutkey(QString::fromUtf8("分号( ; )"));
        // An empty table with ";" as preedit and the shortcut set to that key shows the prompt for
        // entering English.
        m_win->slot_kim_UpdateLookupTable({}, {}, {}, false, false);
        m_win->slot_kim_UpdatePreeditText(";", "");
        QCOMPARE(label("labelPrompt")->text(), QString::fromUtf8("[ 按回车输出英文，Esc放弃。 ]"));
        QVERIFY(!label("labelPrompt")->isHidden());
        // Once candidates arrive, the line changes to a short temporary-English tag.
        m_win->slot_kim_UpdateLookupTable(labels(2), words(2), {}, false, false);
        QCOMPARE(label("labelPrompt")->text(), QString::fromUtf8("[ 临时英文 ]"));
        // A random tip for ordinary input: never empty.
        m_win->slot_kim_UpdatePreeditText("ab", "");
        // Random tips all start with 【, so only that prefix is checked.
        QVERIFY(label("labelPrompt")->text().startsWith(QString::fromUtf8("【")));
        // Another input method hides the line.
        SysTrayMenu::set_extern_im(true);
        m_win->slot_kim_UpdatePreeditText("ab", "");
        // Another input method both hides the line and empties it.
        QVERIFY(label("labelPrompt")->isHidden());
        QVERIFY(label("labelPrompt")->text().isEmpty());
    }

    void user_word_prompt()
    {
        m_win->slot_kim_UpdateSpotLocation(320, 240);
        // Mode 1 and mode 0 show different prompts; a word with its code in 『』 replaces the
        // preedit.
        m_win->show_user_word_operation_prompt(1, QString::fromUtf8("青禾"), "gegt");
        QVERIFY(m_win->is_user_word_mode());
        QVERIFY(m_win->isVisible());
        // The prompt window sits exactly at the spot, not 10 under it as a candidate window does.
        QCOMPARE(m_win->pos(), QPoint(320, 240));
        QVERIFY(table()->isHidden());
        QCOMPARE(label("labelPreEdit")->text(), QString::fromUtf8("青禾  『gegt』"));
        QCOMPARE(label("labelPrompt")->text(),
                 QString::fromUtf8("按←和→修改词长，Enter确认，Esc放弃，Ctrl+Enter自定义编码"));
        m_win->show_user_word_operation_prompt(0, "x", "y");
        QCOMPARE(label("labelPrompt")->text(), QString::fromUtf8("按Enter删除词组，Esc放弃"));
        // ShowPreedit(false) closes the prompt.
        m_win->slot_kim_ShowPreedit(false);
        QVERIFY(!m_win->is_user_word_mode());
        QVERIFY(m_win->isHidden());
        // Closing the prompt shows the table again and clears the prompt line.
        QVERIFY(!table()->isHidden());
        QVERIFY(label("labelPrompt")->text().isEmpty());
    }

    void show_rules()
    {
        SysTrayMenu::set_extern_im(true);
        // Another input method: ShowLookupTable does not show the window.
        m_win->slot_kim_ShowLookupTable(true);
        QVERIFY(m_win->isHidden());
        SysTrayMenu::set_extern_im(false);
        Settings::set_hide_candiWin_flg(true);
        m_win->slot_load_setting_data();
        // The hide setting suppresses ShowPreedit too.
        m_win->slot_kim_ShowPreedit(true);
        QVERIFY(m_win->isHidden());
        Settings::set_hide_candiWin_flg(false);
        m_win->slot_load_setting_data();
        m_win->slot_kim_ShowLookupTable(true);
        QVERIFY(m_win->isVisible());
        m_win->slot_kim_ShowPreedit(false);

        m_win->slot_kim_UpdateSpotLocation(50, 60);
        m_win->slot_kim_UpdateAux(QString::fromUtf8("五笔拼音"), "");
        m_win->slot_kim_ShowAux(true);
        QVERIFY(m_win->aux_popup()->isVisible());
        // The aux popup opens at the spot (50, 60).
        QCOMPARE(m_win->aux_popup()->pos(), QPoint(50, 60));
        // The popup hides itself, within 3 s here.
        QTRY_VERIFY_WITH_TIMEOUT(m_win->aux_popup()->isHidden(), 3000);
    }

    void context_menu_request()
    {
        QSignalSpy menu(m_win, &InputWin::signal_open_context_menu);
        QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(1, 1));
        QApplication::sendEvent(label("labelPreEdit"), &ev);
        // One request per context-menu event on the window.
        QCOMPARE(menu.count(), 1);
        SysTrayMenu::set_extern_im(true);
        QApplication::sendEvent(label("labelPreEdit"), &ev);
        // With another input method the event sends no request.
        QCOMPARE(menu.count(), 1);
    }

    void dictionary_popup()
    {
        // No database at all: the compiled character table still answers.
        m_win->slot_dict_find(QString::fromUtf8("一一"));
        QVERIFY(m_win->dict_popup()->isVisible());
        const QString text = m_win->dict_popup_label()->text();
        // The codes are listed on one line, and the character appears once, so each character is
        // looked up only once.
        QVERIFY2(text.contains(QString::fromUtf8("编码：ggll  ggl  g")), qPrintable(text));
        QCOMPARE(text.count(QString::fromUtf8("〔 一")), 1);
        QVERIFY(!text.contains('\n'));
        // Leaving a cell hides it.
        QEvent leave(QEvent::Leave);
        // The leave goes to the candidate item, not its label.
        QApplication::sendEvent(m_win->candidate_item(0), &leave);
        QVERIFY(m_win->dict_popup()->isHidden());

        // A corrupt database file: nothing breaks, the codes still come.
        const QString db = testenv::data_dir() + QString::fromUtf8("/data/dict/青禾汉语词典.db");
        // 4096 filler bytes in place of the database: the lookup still finds codes and shows the
        // popup.
        testenv::write_file(db, QByteArray(4096, '\x5a'));
        m_win->slot_dict_find(QString::fromUtf8("一"));
        QVERIFY(m_win->dict_popup()->isVisible());
        m_win->dict_popup()->hide();
        // Nothing known: no popup.
        m_win->slot_dict_find("zz");
        QVERIFY(m_win->dict_popup()->isHidden());
        SysTrayMenu::set_extern_im(true);
        m_win->slot_dict_find(QString::fromUtf8("一"));
        // With another input method lookups show nothing at all.
        QVERIFY(m_win->dict_popup()->isHidden());
    }

    void coalesced_layout_matches_a_fresh_window_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("horizontal") << int(CANDIWIN_HORIZONTAL);
        QTest::newRow("vertical") << int(CANDIWIN_VERTICAL);
    }
    // A window that has seen a run of keystrokes, laid out once for each,
    // stands where and as large as a new window given only the last one:
    // nothing measured earlier is left over.
    void coalesced_layout_matches_a_fresh_window()
    {
        QFETCH(int, mode);
        // The vertical hint line shows a random tip: left out, the two
        // windows must agree to the pixel.
        Settings::set_show_op_remind_info_flg(false);
        // A 40-character limit, while wordLen reaches 30, so the widest words are drawn uncut.
        Settings::set_candi_char_count(40);
        apply_mode(CandiWinDispMode(mode));
        const QString longPreedit(60, 'w');
        // Each entry is preedit, candidate count and characters per word. The run includes an
        // empty table, 60-character preedits, a single candidate and markup with a space.
        const QVector<Keystroke> run = {
            {"g", 10, 1},     {"gg", 10, 4}, {"ggl", 3, 12},       {longPreedit, 2, 1},
            {"t", 10, 9},     {"tr", 1, 1},  {"trn", 0, 0},        {"w", 7, 30},
            {"a<b c", 10, 2}, {"wq", 10, 2}, {longPreedit, 10, 2}, {"x", 5, 6},
        };
        InputWin win;
        win.slot_load_setting_data();
        // Counts resizes of the window under test only.
        EventCounter resizes(&win, QEvent::Resize);
        for (int i = 0; i < run.size(); ++i) {
            const int before = resizes.count;
            // The spot moves 37 px right per keystroke: the last, i = 11, is at x = 507.
            type_keystroke(&win, run.at(i), 100 + 37 * i);
            // A keystroke's several updates may resize the window once at most, never once per
            // update.
            QVERIFY2(resizes.count - before <= 1, qPrintable(QString::number(i)));
            InputWin fresh;
            fresh.slot_load_setting_data();
            // A new window given only this keystroke, set up with the same settings and spot.
            type_keystroke(&fresh, run.at(i), 100 + 37 * i);
            QCOMPARE(win.geometry(), fresh.geometry());
            QCOMPARE(preedit_of(&win)->text(), preedit_of(&fresh)->text());
        }

        // A lone update is laid out by the end of the event-loop pass.
        const QSize size = win.size();
        win.slot_kim_UpdatePreeditText(longPreedit + longPreedit, "");
        // The update alone is not laid out at once, so the size is unchanged right after the call.
        QCOMPARE(win.size(), size);
        // QTRY lets the event loop run, and then the window widens for the longer text.
        QTRY_VERIFY(win.width() > size.width());
        // Flushed, nothing is left pending.
        win.slot_kim_UpdatePreeditText(run.last().preedit, "");
        win.flush_layout();
        // Back to the last keystroke's text and flushed, the size equals the earlier one exactly.
        QCOMPARE(win.size(), size);
    }

    void bad_input()
    {
        // 10 000 candidates: a warning, the first ten drawn, count kept, and
        // room for the ten (not for the three before them).
        m_win->slot_kim_UpdateLookupTable(labels(3), words(3), {}, false, false);
        QTest::ignoreMessage(QtWarningMsg, "candidate word number is over 10!");
        // With next-page paging; the count keeps all 10 000 while only 10 cells are filled.
        m_win->slot_kim_UpdateLookupTable(labels(10000), words(10000), {}, false, true);
        QCOMPARE(m_win->candidate_count(), 10000);
        QCOMPARE(m_win->shown_count(), 10);
        QCOMPARE(m_win->candidate_item(9)->get_word_text(), QString::fromUtf8("词9"));

        // Lists of different lengths: complete pairs only, and a warning.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("3 labels but 2 candidates"));
        // Three labels and two words give two candidates, so the third column hides.
        m_win->slot_kim_UpdateLookupTable(labels(3), words(2), {}, false, false);
        QCOMPARE(m_win->candidate_count(), 2);
        QVERIFY(table()->isColumnHidden(2));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("1 labels but 4 candidates"));
        m_win->slot_kim_UpdateLookupTable(labels(1), words(4), {}, false, false);
        QCOMPARE(m_win->candidate_count(), 1);

        // A 1 MiB preedit: cut, the window stays on screen and usable.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("preedit text of"));
        // 1 << 20 = 1 048 576 characters, with the caret at the end.
        m_win->slot_kim_UpdatePreeditText(QString(1 << 20, 'a'), "");
        m_win->slot_kim_UpdatePreeditCaret(1 << 20);
        m_win->flush_layout();
        // The cut text keeps the window under twice the screen width, with its right edge still on
        // screen.
        QVERIFY(m_win->width() <= screen_size().width() * 2);
        QVERIFY(m_win->x() + m_win->width() <= screen_size().width());
        m_win->slot_kim_UpdatePreeditText("ok", "");
        m_win->slot_kim_UpdatePreeditCaret(2);
        // Ordinary text afterwards shows normally and the window shrinks back below 600.
        QCOMPARE(label("labelPreEdit")->text(), "ok" + kMark);
        QVERIFY(m_win->width() < 600);
    }
};

// With QtWidgets included, QTEST_MAIN creates a QApplication, which these widget tests need.
QTEST_MAIN(TestInputWin)
#include "tst_inputwin.moc"
