/*
 * Makes the candidate window readable by screen readers. A factory registered with QAccessible
 * gives the candidate table a list interface, each CandidateItem a list-item interface, the
 * preedit label a text interface, the auxWin popup a notification interface, and the
 * CandidateAnnouncer object a notification interface of its own. The announcer watches the
 * window's show and hide events and its content-changed signal, and folds them through a
 * zero-interval single-shot timer into one announce() per event-loop pass. announce() compares the
 * preedit and a key of the shown candidates with what it last sent, and emits events only when
 * they differ; hiding the window clears that memory.
 */
#include "candidate/candidateaccessible.h"

#include "a11y/accessibletexts.h"
#include "candidate/candidateitem.h"
#include "candidate/candidatelogic.h"
#include "candidate/inputwin.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocumentFragment>
#include <QTimer>

namespace {

// Caps what the interfaces expose: shown_candidates clamps candidate_count to 0..10, so a count of
// 14 exposes 10 and a negative count exposes none.
constexpr int kMaxShown = 10;

// Null for a null widget or a widget whose top-level window is not an InputWin; the factory uses
// this to leave same-named widgets in other windows alone.
InputWin *input_win_of(const QWidget *w)
{
    return w ? qobject_cast<InputWin *>(w->window()) : nullptr;
}

int shown_candidates(const InputWin *win)
{
    return qBound(0, win->candidate_count(), kMaxShown);
}

// The candidate the window draws highlighted, the one Space commits: the
// first, unless fcitx 5 moved its cursor. -1 when none is shown.
int highlighted_index(const InputWin *win)
{
    // highlighted_candidate is only consulted with a positive count.
    const int shown = shown_candidates(win);
    return shown > 0 ? highlighted_candidate(win->highlighted(), shown) : -1;
}

// The candidate's place in the list, -1 when it is not shown.
int index_of_candidate(const InputWin *win, const QWidget *item)
{
    // Linear search over the shown range only, so an item past it gives -1.
    for (int i = 0, n = shown_candidates(win); i < n; ++i)
        if (win->candidate_item(i) == item)
            return i;
    return -1;
}

AccessibleText candidate_text(const CandidateItem *item)
{
    return candidate_accessible_text(item->label_text(), item->get_word_text(), item->hint_text());
}

// Gives the candidate table the List role; its children are rebuilt from the window on every call
// rather than taken from the table's cells.
class CandidateListAccessible : public QAccessibleWidget
{
public:
    explicit CandidateListAccessible(QTableWidget *table)
        : QAccessibleWidget(table, QAccessible::List)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return QStringLiteral("候选词");
        return QAccessibleWidget::text(t);
    }

    // childCount, child and indexOfChild all use the same children() list, so their indices agree:
    // candidates first at 0..n-1, then the buttons.
    int childCount() const override { return children().size(); }

    QAccessibleInterface *child(int index) const override
    {
        const QVector<QWidget *> c = children();
        if (index < 0 || index >= c.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(c.at(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        // A child whose object is not a widget casts to null, which indexOf reports as -1.
        return children().indexOf(qobject_cast<QWidget *>(child->object()));
    }

    // x and y are global screen coordinates; each child's rectangle is mapped to global, and the
    // first child that contains the point wins.
    QAccessibleInterface *childAt(int x, int y) const override
    {
        for (QWidget *w : children()) {
            const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
            if (r.contains(x, y))
                return QAccessible::queryAccessibleInterface(w);
        }
        return nullptr;
    }

private:
    // The shown candidates in order, then the two paging buttons.
    QVector<QWidget *> children() const
    {
        QVector<QWidget *> c;
        const InputWin *win = input_win_of(widget());
        if (!win)
            return c;
        for (int i = 0, n = shown_candidates(win); i < n; ++i)
            if (CandidateItem *item = win->candidate_item(i))
                c << item;
        // The paging buttons are found by object name, and a missing one is left out, so the list
        // holds n, n+1 or n+2 entries.
        for (const char *name : {"btnPrevPage", "btnNextPage"})
            if (auto *b = widget()->findChild<QPushButton *>(QLatin1String(name)))
                c << b;
        return c;
    }
};

class CandidateItemAccessible : public QAccessibleWidget
{
public:
    explicit CandidateItemAccessible(CandidateItem *item)
        : QAccessibleWidget(item, QAccessible::ListItem)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return candidate_text(item()).name;
        case QAccessible::Description:
            return candidate_text(item()).description;
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // Always selectable; selected only when this item is among the shown candidates and its index
    // is the highlighted one.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        const InputWin *win = input_win_of(widget());
        const int index = win ? index_of_candidate(win, widget()) : -1;
        s.selected = index >= 0 && index == highlighted_index(win);
        return s;
    }

    // The word and hint labels inside are the item's text, not items.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    // Names the candidate table as parent, matching the table's list of children; falls back to
    // the widget parent when no table named tableWidget is found.
    QAccessibleInterface *parent() const override
    {
        if (const InputWin *win = input_win_of(widget()))
            if (auto *table = win->findChild<QTableWidget *>(QStringLiteral("tableWidget")))
                return QAccessible::queryAccessibleInterface(table);
        return QAccessibleWidget::parent();
    }

    // Pressing a candidate from a screen reader commits it, as a click does.
    QStringList actionNames() const override { return {pressAction()}; }

    // Ignores other action names and items outside the shown range; otherwise commits through the
    // window's cell-click handler, using the item's row and column.
    void doAction(const QString &action) override
    {
        InputWin *win = input_win_of(widget());
        if (action != pressAction() || !win || index_of_candidate(win, widget()) < 0)
            return;
        win->on_tableWidget_cellClicked(item()->row(), item()->column());
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    CandidateItem *item() const { return static_cast<CandidateItem *>(widget()); }
};

// The preedit line: the code as typed, without the caret mark the label
// draws (or the user-word prompt while it shows).
class PreeditAccessible : public QAccessibleWidget
{
public:
    explicit PreeditAccessible(QLabel *label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        // With no InputWin, or while the user-word prompt shows, the label's rich text is reduced
        // to plain text; otherwise the name comes from the preedit as typed.
        if (t == QAccessible::Name) {
            const InputWin *win = input_win_of(widget());
            if (!win || win->is_user_word_mode())
                return QTextDocumentFragment::fromHtml(label()->text()).toPlainText();
            return preedit_display_text(win->preedit_text());
        }
        // Name is taken by the code, so Description returns the fixed accessible name the
        // announcer's constructor gives the label.
        if (t == QAccessible::Description)
            return widget()->accessibleName();
        return QAccessibleWidget::text(t);
    }

private:
    QLabel *label() const { return static_cast<QLabel *>(widget()); }
};

// The short-lived popup with a mode or lexicon name: a screen reader says
// a notification when it shows, without the focus moving to it.
class AuxNotificationAccessible : public QAccessibleWidget
{
public:
    explicit AuxNotificationAccessible(QLabel *label)
        : QAccessibleWidget(label, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<QLabel *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

// The announcer: not a widget, and not among the window's children (a
// screen reader walking the window meets the list instead), but an object
// the events can name.
class AnnouncementAccessible : public QAccessibleObject
{
public:
    explicit AnnouncementAccessible(CandidateAnnouncer *announcer) : QAccessibleObject(announcer) {}

    // Points up to the candidate window so a screen reader can place the notification within it.
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(announcer()->window());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Notification; }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? announcer()->text() : QString();
    }

    // Invisible and offscreen both follow the window's visibility; no other flag is set.
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = !announcer()->window()->isVisible();
        s.offscreen = s.invisible;
        return s;
    }

    // The window's own screen rectangle, so the notification reports itself located over the
    // candidate window.
    QRect rect() const override
    {
        const QWidget *w = announcer()->window();
        return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    }

private:
    CandidateAnnouncer *announcer() const { return static_cast<CandidateAnnouncer *>(object()); }
};

// Each branch checks the class name and then the object itself (its type, object name and window),
// returning null otherwise so that other labels and tables keep Qt's default interfaces.
QAccessibleInterface *candidate_factory(const QString &className, QObject *object)
{
    if (className == QLatin1String("CandidateAnnouncer")) {
        if (auto *announcer = qobject_cast<CandidateAnnouncer *>(object))
            return new AnnouncementAccessible(announcer);
        return nullptr;
    }
    if (className == QLatin1String("CandidateItem")) {
        if (auto *item = qobject_cast<CandidateItem *>(object))
            return new CandidateItemAccessible(item);
        return nullptr;
    }
    if (className == QLatin1String("QTableWidget")) {
        auto *table = qobject_cast<QTableWidget *>(object);
        if (table && table->objectName() == QLatin1String("tableWidget") && input_win_of(table))
            return new CandidateListAccessible(table);
        return nullptr;
    }
    if (className == QLatin1String("QLabel")) {
        auto *label = qobject_cast<QLabel *>(object);
        if (!label)
            return nullptr;
        if (label->objectName() == QLatin1String("labelPreEdit") && input_win_of(label))
            return new PreeditAccessible(label);
        if (label->objectName() == QLatin1String("auxWin") && label->isWindow())
            return new AuxNotificationAccessible(label);
    }
    return nullptr;
}

// Joins each shown candidate's name and description with the control characters 0x1f and 0x1e as
// separators, then appends the highlighted index; for example, candidates a/A and b/B with
// highlight 0 give a, 0x1f, A, 0x1e, b, 0x1f, B, 0x1e, 0.
QString candidates_key(const InputWin *win)
{
    QString key;
    for (int i = 0, n = shown_candidates(win); i < n; ++i) {
        const CandidateItem *item = win->candidate_item(i);
        if (!item)
            continue;
        const AccessibleText t = candidate_text(item);
        key += t.name + QChar(0x1f) + t.description + QChar(0x1e);
    }
    // A cursor moved over the same candidates is news too.
    return key + QString::number(highlighted_index(win));
}

// The event is built on the stack and handed to QAccessible for delivery to any client.
void send(QObject *object, QAccessible::Event type)
{
    QAccessibleEvent event(object, type);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void make_candidate_window_accessible(InputWin *win)
{
    // The factory is registered once per process, however many windows are made accessible.
    static bool installed = false;
    if (!installed) {
        installed = true;
        QAccessible::installFactory(candidate_factory);
    }
    // The announcer is parented to win, so the window owns and deletes it.
    new CandidateAnnouncer(win);
}

CandidateAnnouncer::CandidateAnnouncer(InputWin *win)
    : QObject(win), m_win(win), m_timer(new QTimer(this))
{
    // Zero interval, single shot: fires once control returns to the event loop, after the updates
    // already queued for this keystroke.
    m_timer->setSingleShot(true);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &CandidateAnnouncer::announce);
    win->installEventFilter(this);
    connect(win, &InputWin::signal_shown_content_changed, this, &CandidateAnnouncer::schedule);
    win->setAccessibleName(QStringLiteral("候选窗"));
    // QLabel reports every new text as a new name unless it has a name of
    // its own: the caret's blink would be announced every second. The
    // preedit's name is its code (PreeditAccessible); this is only its
    // description, and its changes are announced here, once a keystroke.
    if (auto *preedit = win->findChild<QLabel *>(QStringLiteral("labelPreEdit")))
        preedit->setAccessibleName(QStringLiteral("编码"));
}

QString CandidateAnnouncer::text() const
{
    // Empty when nothing is highlighted or no item exists at that index; otherwise the name,
    // followed by a fullwidth comma and the description when there is one.
    const int highlighted = highlighted_index(m_win);
    const CandidateItem *item = highlighted < 0 ? nullptr : m_win->candidate_item(highlighted);
    if (!item)
        return QString();
    const AccessibleText t = candidate_text(item);
    return t.description.isEmpty() ? t.name : t.name + QStringLiteral("，") + t.description;
}

void CandidateAnnouncer::schedule()
{
    // Nothing is scheduled while no accessibility client is active, and a pending timer absorbs
    // further calls.
    if (QAccessible::isActive() && !m_timer->isActive())
        m_timer->start();
}

bool CandidateAnnouncer::eventFilter(QObject *watched, QEvent *event)
{
    // Showing schedules an announcement so that the content present when the window appears is
    // said.
    if (watched == m_win && event->type() == QEvent::Show) {
        schedule();
    } else if (watched == m_win && event->type() == QEvent::Hide) {
        // The next typing starts afresh: the same first candidate is said again.
        m_lastCandidates.clear();
        m_lastPreedit.clear();
    }
    // Never consumes the event.
    return QObject::eventFilter(watched, event);
}

void CandidateAnnouncer::announce()
{
    if (!m_win->isVisible())
        return; // said when it shows
    const QString preedit = preedit_display_text(m_win->preedit_text());
    // The preedit is checked apart from the candidates, so the label's NameChanged is sent even
    // when the candidates stay the same.
    if (preedit != m_lastPreedit) {
        m_lastPreedit = preedit;
        if (auto *label = m_win->findChild<QLabel *>(QStringLiteral("labelPreEdit")))
            send(label, QAccessible::NameChanged);
    }
    const QString candidates = candidates_key(m_win);
    // An identical key means nothing is said, for example a keystroke that leaves the candidates
    // and the highlight unchanged.
    if (candidates == m_lastCandidates)
        return;
    m_lastCandidates = candidates;
    // The key is stored before the highlight check, so an empty list is remembered and not
    // announced again on the next pass.
    const int highlighted = highlighted_index(m_win);
    if (highlighted < 0)
        return;
    CandidateItem *item = m_win->candidate_item(highlighted);
    if (!item)
        return;
    // The item's own events come first; the announcer's events follow for readers that ignore an
    // unfocused window.
    send(item, QAccessible::NameChanged);
    send(item, QAccessible::Selection);
    // Renamed first: screen readers keep the names they read, and drop
    // them only when told.
    send(this, QAccessible::NameChanged);
    send(this, QAccessible::ObjectShow);
}
