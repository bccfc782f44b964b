#include "a11y/accessibility.h"

#include "status/panelstatus.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVariant>

namespace accessibility {
namespace {

// The name a panel button had when it last changed its look: its icon (a
// style sheet) is how the panel shows a new state, so a style change whose
// name differs is a change of state to announce.
const char *const kLastNameProperty = "tarnelAccessibleName";

QString panel_name(const QObject *button)
{
    return panel_button_name(button->objectName(), current_button_state());
}

// A panel button whose name follows the panel's state. Pressing it from a
// screen reader clicks it, as a mouse would.
class PanelButtonAccessible : public QAccessibleWidget
{
public:
    explicit PanelButtonAccessible(QPushButton *button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString own = widget()->accessibleName();
            return own.isEmpty() ? panel_name(widget()) : own;
        }
        return QAccessibleWidget::text(t);
    }

    // The candidate window's paging buttons sit in its candidate table's
    // viewport, which its list interface leaves out: they are the list's
    // children.
    QAccessibleInterface *parent() const override
    {
        QWidget *p = widget()->parentWidget();
        if (p) {
            if (auto *area = qobject_cast<QAbstractScrollArea *>(p->parentWidget());
                area && area->viewport() == p)
                return QAccessible::queryAccessibleInterface(area);
        }
        return QAccessibleWidget::parent();
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString &action) override
    {
        if (action == pressAction() && widget()->isEnabled())
            static_cast<QPushButton *>(widget())->click();
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

QAccessibleInterface *state_announcer_factory(const QString &className, QObject *object);

QAccessibleInterface *panel_factory(const QString &className, QObject *object)
{
    if (QAccessibleInterface *announcer = state_announcer_factory(className, object))
        return announcer;
    if (className != QLatin1String("QPushButton"))
        return nullptr;
    auto *button = qobject_cast<QPushButton *>(object);
    if (!button || panel_name(button).isEmpty())
        return nullptr;
    return new PanelButtonAccessible(button);
}

bool wants_label_name(const QWidget *w)
{
    if (!w->accessibleName().isEmpty() || !w->parentWidget())
        return false;
    // The editor inside a spin box or combo box is named through its owner.
    if (qobject_cast<QAbstractSpinBox *>(w->parentWidget()) ||
        qobject_cast<QComboBox *>(w->parentWidget()))
        return false;
    if (qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w) ||
        qobject_cast<const QLineEdit *>(w))
        return true;
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text().isEmpty() && panel_name(b).isEmpty();
    return false;
}

// The label beside the control names it, and becomes its buddy: Qt's
// bridge tells a screen reader that the label labels the control (a combo
// box's name is its current choice on Linux, its label comes this way).
void name_by_label(QWidget *w)
{
    QLabel *label = label_beside(w);
    if (!label)
        return;
    const QString name = name_from_label_text(label->text());
    if (name.isEmpty())
        return;
    w->setAccessibleName(name);
    if (!label->buddy())
        label->setBuddy(w);
}

// Says the panel's new states as a notification: screen readers follow a
// button's new name only while the focus is on it, and the panel's windows
// never take the focus; a notification they say wherever it shows. The
// changes of one event-loop pass (the toolbar's and the candidate window's
// width buttons change together) are said once, together.
class StateAnnouncer : public QObject
{
    Q_OBJECT

public:
    explicit StateAnnouncer(QObject *parent) : QObject(parent)
    {
        setObjectName(QStringLiteral("stateAnnouncer"));
        m_timer.setSingleShot(true);
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, &StateAnnouncer::announce);
    }

    void say(const QString &text)
    {
        if (!m_pending.contains(text))
            m_pending << text;
        m_timer.start();
    }

    QString text() const { return m_text; }

private:
    void announce()
    {
        m_text = m_pending.join(QStringLiteral("，"));
        m_pending.clear();
        // Renamed first: screen readers keep the names they read until told.
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }

    QTimer m_timer;
    QStringList m_pending;
    QString m_text;
};

class StateAnnouncementAccessible : public QAccessibleObject
{
public:
    explicit StateAnnouncementAccessible(StateAnnouncer *announcer) : QAccessibleObject(announcer)
    {
    }

    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(qApp);
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return QAccessible::State(); }

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<StateAnnouncer *>(object())->text() : QString();
    }
};

class Hub : public QObject
{
public:
    explicit Hub(QObject *parent) : QObject(parent), m_announcer(new StateAnnouncer(this)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Polish:
            if (watched->isWidgetType()) {
                auto *w = static_cast<QWidget *>(watched);
                if (wants_label_name(w))
                    name_by_label(w);
            }
            break;
        case QEvent::StyleChange:
            // A state button shows its new state by a new icon (a sheet) ...
            if (auto *b = qobject_cast<QPushButton *>(watched))
                announce_if_renamed(b);
            break;
        case QEvent::Paint:
            // ... or by a new text, which leaves no other trace on the button.
            if (QAccessible::isActive())
                if (auto *b = qobject_cast<QPushButton *>(watched))
                    announce_if_renamed(b);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void announce_if_renamed(QPushButton *b)
    {
        if (!b->accessibleName().isEmpty())
            return;
        const QString name = panel_name(b);
        if (name.isEmpty())
            return;
        const QVariant last = b->property(kLastNameProperty);
        if (last.toString() == name)
            return;
        b->setProperty(kLastNameProperty, name);
        if (!last.isValid())
            return; // the first look is the start, not a change
        QAccessibleEvent changed(b, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
        if (QAccessible::isActive())
            m_announcer->say(name);
    }

    StateAnnouncer *m_announcer;
};

QAccessibleInterface *state_announcer_factory(const QString &, QObject *object)
{
    auto *announcer = qobject_cast<StateAnnouncer *>(object);
    return announcer ? new StateAnnouncementAccessible(announcer) : nullptr;
}

} // namespace

void install()
{
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    QAccessible::installFactory(panel_factory);
    qApp->installEventFilter(new Hub(qApp));
}

PanelButtonState current_button_state()
{
    PanelButtonState s;
    s.inputMode = PanelStatus::get_input_mode();
    s.capsFlg = PanelStatus::get_caps_flg();
    s.charFont = PanelStatus::get_char_font_mode();
    s.charWidth = PanelStatus::get_char_width_mode();
    s.mark = PanelStatus::get_mark_mode();
    s.charSet = PanelStatus::get_char_set_mode();
    return s;
}

QLabel *label_beside(const QWidget *w)
{
    const QWidget *parent = w->parentWidget();
    if (!parent)
        return nullptr;
    QVector<QRect> rects;
    QVector<QLabel *> labels;
    for (QObject *o : parent->children()) {
        auto *l = qobject_cast<QLabel *>(o);
        if (!l || l->isWindow() || l->text().trimmed().isEmpty())
            continue;
        labels << l;
        rects << l->geometry();
    }
    const int i = ::label_beside(w->geometry(), rects);
    return i < 0 ? nullptr : labels.at(i);
}

} // namespace accessibility

#include "accessibility.moc"
