// Hostile bus traffic: extreme and ill-typed arguments to every host method
// and to every kimpanel signal and method the panel listens to. The panel
// must neither crash nor hang, and must still answer afterwards.
#include "app/hostservice.h"
#include "app/mainprogram.h"
#include "fcitx/kimagent.h"
#include "fcitxstandin.h"
#include "modaldialogs.h"
#include "settings/settings.h"
#include "testenv.h"
#include "toolbar/systraymenu.h"

#include <QApplication>
#include <QMetaMethod>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <climits>

namespace {

// A string of 1 << 20 = 1,048,576 'x' characters. It is used alone as a string value and as the
// single entry of a list, so every string and list parameter meets a payload of that size once.
const QString kHuge = QString(1 << 20, QLatin1Char('x'));

QVariantList string_values()
{
    // The null QString comes first because plain_value takes entry 0 as the ordinary value for a
    // string parameter. The rest are the hostile cases: shell-like text, a relative path, a
    // non-BMP emoji with CJK and a right-to-left mark, and format placeholders.
    return {QString(),
            kHuge,
            QStringLiteral("'; rm -rf / #"),
            QStringLiteral("../../../etc/passwd"),
            QStringLiteral("\U0001F600五笔\u200F"),
            QStringLiteral("%1%2%n")};
}

QVariantList int_values()
{
    // 0 comes first because it is the ordinary value for an int parameter. The rest are small
    // counts and the sign and range limits of int.
    return {0, 1, 2, 3, 5, 7, -1, INT_MIN, INT_MAX};
}

QStringList big_list()
{
    QStringList l;
    l.reserve(10000);
    // Fills entries "0" to "9999". The lookup-table spy later waits for a list of exactly this
    // size.
    for (int i = 0; i < 10000; ++i)
        l << QString::number(i);
    return l;
}

QVariantList list_values()
{
    // Holds the empty list (the ordinary value), the 10000-entry list, and a one-entry list
    // holding kHuge.
    return {QVariant::fromValue(QStringList()), QVariant::fromValue(big_list()),
            QVariant::fromValue(QStringList{kHuge})};
}

QVariantList values_for(int type)
{
    switch (type) {
    case QMetaType::QString:
        return string_values();
    case QMetaType::Int:
        return int_values();
    case QMetaType::Bool:
        return {true, false};
    case QMetaType::QStringList:
        return list_values();
    default:
        // Any other type gets no values. argument_sets then varies nothing at that parameter, and
        // plain_value returns an invalid QVariant for it.
        return {};
    }
}

QVariant plain_value(int type)
{
    // QList::value returns a default-constructed QVariant when the list is empty, so an unhandled
    // type yields an invalid argument rather than an out-of-range access.
    return values_for(type).value(0);
}

// Argument lists that vary one parameter at a time over its extreme
// values, plus wrongly typed, missing and surplus arguments.
QList<QVariantList> argument_sets(const QList<int> &types)
{
    QList<QVariantList> sets;
    QVariantList base;
    for (int t : types)
        base << plain_value(t);
    // The base set gives each parameter its first value, e.g. {Int, Int} becomes [0, 0].
    sets << base;
    // Each varied set changes one position of the base. For {Bool} there are 1 + 2 sets here and
    // then wrong, empty and surplus: 6 sets in all. For {Int, Int} there are 1 + 2 * 9 + 3 = 22.
    for (int i = 0; i < types.size(); ++i) {
        for (const QVariant &v : values_for(types.at(i))) {
            QVariantList args = base;
            args[i] = v;
            sets << args;
        }
    }
    QVariantList wrong;
    for (int t : types)
        wrong << (t == QMetaType::QString ? QVariant(42) : QVariant(QStringLiteral("42")));
    sets << wrong;
    sets << QVariantList{};
    // The surplus set is the base followed by a string and an int that no signature asks for.
    sets << (base + QVariantList{QStringLiteral("surplus"), 1});
    return sets;
}

} // namespace

class TestBusFuzz : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Settings::init_const_data_member();
        Settings::load_all_setting_data_from_file();
        m_main = new MainProgram(nullptr);
        m_engine = new FcitxStandIn(QStringLiteral("engine"));
        QVERIFY(m_engine->is_connected());
    }
    void cleanupTestCase()
    {
        // Objects are deleted in reverse order of creation.
        delete m_engine;
        delete m_main;
    }

    void kimpanel_traffic_is_survived()
    {
        // Switching with 0 is expected to leave the panel out of the extern-IM state. The next
        // line checks this before any kimpanel traffic.
        m_engine->call_host(QStringLiteral("slot_dbus_switch_tarnel"), {0});
        QVERIFY(!SysTrayMenu::is_extern_im());
        // The spy records every UpdateLookupTable the agent passes on. It is scanned at the end to
        // prove the largest table arrived.
        QSignalSpy lookup(m_main->kim_agent(), &KimAgent::signal_UpdateLookupTable);

        // Each entry pairs a kimpanel signal name with the parameter types that argument_sets
        // expands into argument lists.
        const QList<QPair<QString, QList<int>>> signalsIn{
            {"Enable", {QMetaType::Bool}},
            {"ShowPreedit", {QMetaType::Bool}},
            {"ShowAux", {QMetaType::Bool}},
            {"ShowLookupTable", {QMetaType::Bool}},
            {"UpdateLookupTableCursor", {QMetaType::Int}},
            {"UpdateLookupTable",
             {QMetaType::QStringList, QMetaType::QStringList, QMetaType::QStringList,
              QMetaType::Bool, QMetaType::Bool}},
            {"UpdatePreeditCaret", {QMetaType::Int}},
            {"UpdatePreeditText", {QMetaType::QString, QMetaType::QString}},
            {"UpdateAux", {QMetaType::QString, QMetaType::QString}},
            {"UpdateSpotLocation", {QMetaType::Int, QMetaType::Int}},
            {"UpdateScreen", {QMetaType::Int}},
            {"UpdateProperty", {QMetaType::QString}},
            {"RegisterProperties", {QMetaType::QStringList}},
            {"ExecDialog", {QMetaType::QString}},
            {"ExecMenu", {QMetaType::QStringList}},
        };
        // Signals are only sent here. Whether the panel processed them is checked afterwards,
        // through the spy and the final round trip.
        for (const auto &sig : signalsIn)
            for (const QVariantList &args : argument_sets(sig.second))
                QVERIFY(m_engine->emit_kimpanel(sig.first, args));

        const QList<int> tableTypes{
            QMetaType::QStringList, QMetaType::QStringList, QMetaType::QStringList, QMetaType::Bool,
            QMetaType::Bool,        QMetaType::Int,         QMetaType::Int};
        for (const QVariantList &args : argument_sets(tableTypes)) {
            // These sets carry the 10000-entry and one-mebibyte lists, hence the explicit 10000 ms
            // limit.
            const QDBusMessage reply =
                m_engine->call_impanel2(QStringLiteral("SetLookupTable"), args, 10000);
            // An error reply is accepted. Refusing ill-typed or missing arguments counts as
            // surviving them.
            QVERIFY(reply.type() == QDBusMessage::ReplyMessage ||
                    reply.type() == QDBusMessage::ErrorMessage);
        }
        const QList<int> rectTypes{QMetaType::Int, QMetaType::Int, QMetaType::Int, QMetaType::Int};
        for (const QVariantList &args : argument_sets(rectTypes)) {
            const QDBusMessage reply = m_engine->call_impanel2(QStringLiteral("SetSpotRect"), args);
            QVERIFY(reply.type() == QDBusMessage::ReplyMessage ||
                    reply.type() == QDBusMessage::ErrorMessage);
        }

        // Everything above was delivered (the 10 000-entry table included)
        // and the panel still answers.
        QVERIFY(testenv::wait_until(
            [&] {
                // Only the set that puts big_list first in UpdateLookupTable matches, because the
                // spy's first argument is that first list. The wait gives it 20000 ms.
                for (const QList<QVariant> &call : lookup)
                    if (call.at(0).toStringList().size() == 10000)
                        return true;
                return false;
            },
            20000));
        // slot_dbus_test echoes its argument. Getting "alive" back shows the panel still answers
        // after all the traffic.
        QCOMPARE(m_engine->call_host(QStringLiteral("slot_dbus_test"), {QStringLiteral("alive")})
                     .arguments()
                     .value(0)
                     .toString(),
                 QStringLiteral("alive"));
    }

    void host_traffic_is_survived()
    {
        ModalGuard closer; // every box the traffic opens
        const QMetaObject &mo = MainProgram::staticMetaObject;
        int methods = 0;
        // Starting at methodOffset skips every method inherited from superclasses, so only slots
        // declared by MainProgram are driven.
        for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
            const QMetaMethod m = mo.method(i);
            if (m.methodType() != QMetaMethod::Slot || m.access() != QMetaMethod::Public)
                continue;
            // Slots are called by name, so overloads share one name here.
            const QString name = QString::fromLatin1(m.name());
            // Quitting is what it should do; opening a file manager only
            // starts programs. Neither says anything about robustness.
            if (name == QLatin1String("slot_dbus_panel_exit") ||
                name == QLatin1String("slot_dbus_open_tarnel_dir"))
                continue;
            // Counts only the slots actually exercised, for the lower bound checked after the
            // loop.
            ++methods;
            QList<int> types;
            // Parameter types are QMetaType ids. Ids that values_for does not handle leave an
            // invalid value in the base set.
            for (int p = 0; p < m.parameterCount(); ++p)
                types << m.parameterType(p);
            for (const QVariantList &args : argument_sets(types)) {
                const QDBusMessage reply = m_engine->call_host(name, args, 20000);
                QVERIFY2(reply.type() == QDBusMessage::ReplyMessage ||
                             reply.type() == QDBusMessage::ErrorMessage,
                         qPrintable(name));
            }
        }
        // Fails if the filter or the meta-object lookup leaves far fewer slots than the host
        // declares, instead of passing on a near-empty loop.
        QVERIFY(methods >= 29);
        QCOMPARE(m_engine->call_host(QStringLiteral("slot_dbus_test"), {QStringLiteral("alive")})
                     .arguments()
                     .value(0)
                     .toString(),
                 QStringLiteral("alive"));
    }

private:
    MainProgram *m_main = nullptr;
    // Both pointers are owned here and deleted in cleanupTestCase.
    FcitxStandIn *m_engine = nullptr;
};

QTEST_MAIN(TestBusFuzz)
#include "tst_busfuzz.moc"
