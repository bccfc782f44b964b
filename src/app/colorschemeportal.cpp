/*
 * Follows the desktop's color-scheme setting over D-Bus. start() subscribes to SettingChanged and
 * then reads the current value asynchronously. Both the reply and later signals pass through
 * unwrapped() into take(), which stores a changed scheme in DesktopColorScheme. take() emits
 * signal_load_skin only when the current skin choice follows the desktop. Every failure goes to
 * log_unavailable(), which prints just the first one.
 */
#include "app/colorschemeportal.h"

#include "settings/settings.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDebug>

namespace {

const char *const kPortalService = "org.freedesktop.portal.Desktop";
const char *const kPortalPath = "/org/freedesktop/portal/desktop";
const char *const kSettingsInterface = "org.freedesktop.portal.Settings";
const char *const kAppearanceNamespace = "org.freedesktop.appearance";
const char *const kColorSchemeKey = "color-scheme";

// Read answers with the value inside a second variant (kept so by newer
// portals for old clients), ReadOne with one: unwrap as many as there are.
QVariant unwrapped(QVariant value)
{
    // Loops so that a value nested in any number of QDBusVariant layers reaches the converter
    // plain; an unwrapped value is returned as is.
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

} // namespace

ColorSchemePortal::ColorSchemePortal(const QDBusConnection &bus, QObject *parent,
                                     int replyTimeoutMs)
    : QObject(parent), m_bus(bus), m_replyTimeoutMs(replyTimeoutMs)
{
}

void ColorSchemePortal::start()
{
    // Subscribed before the read, so that no change falls between the two.
    if (!m_bus.connect(QLatin1String(kPortalService), QLatin1String(kPortalPath),
                       QLatin1String(kSettingsInterface), QStringLiteral("SettingChanged"), this,
                       SLOT(slot_setting_changed(QString, QString, QDBusVariant))))
        log_unavailable(QStringLiteral("cannot subscribe to SettingChanged: ") +
                        m_bus.lastError().message());
    // A failed subscription is logged, but the read still runs, so the current value can be taken
    // without later signals.
    read(QStringLiteral("ReadOne"));
}

void ColorSchemePortal::read(const QString &method)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(QLatin1String(kPortalService), QLatin1String(kPortalPath),
                                       QLatin1String(kSettingsInterface), method);
    call << QLatin1String(kAppearanceNamespace) << QLatin1String(kColorSchemeKey);
    // The watcher is a child of this object, and the timeout given at construction bounds the wait
    // for an answer.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, m_replyTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, method](QDBusPendingCallWatcher *done) {
                // deleteLater rather than delete, because the watcher is still emitting finished
                // while this lambda runs.
                done->deleteLater();
                const QDBusMessage reply = done->reply();
                // Errors and timeouts end here. Only UnknownMethod for ReadOne retries, once, with
                // Read; the retry's method is Read, so it cannot repeat.
                if (reply.type() != QDBusMessage::ReplyMessage) {
                    // ReadOne came with portal 1.17; Debian 12's 1.16 has
                    // only Read.
                    if (method == QLatin1String("ReadOne") &&
                        reply.errorName() ==
                            QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")) {
                        read(QStringLiteral("Read"));
                        return;
                    }
                    log_unavailable(reply.errorName() + QLatin1String(": ") + reply.errorMessage());
                    return;
                }
                // A reply carrying other than exactly one argument is reported, not interpreted.
                if (reply.arguments().size() != 1) {
                    log_unavailable(method + QLatin1String(" answered with ") +
                                    QString::number(reply.arguments().size()) +
                                    QLatin1String(" values"));
                    return;
                }
                take(unwrapped(reply.arguments().at(0)));
            });
}

void ColorSchemePortal::slot_setting_changed(const QString &nameSpace, const QString &key,
                                             const QDBusVariant &value)
{
    // The signal carries every portal setting change; only the appearance namespace's color-scheme
    // key is taken.
    if (nameSpace != QLatin1String(kAppearanceNamespace) || key != QLatin1String(kColorSchemeKey))
        return;
    take(unwrapped(value.variant()));
}

void ColorSchemePortal::take(const QVariant &value)
{
    const ColorScheme scheme = color_scheme_from_portal(value);
    // An unchanged scheme stops here, so a repeated signal, or a read matching the stored scheme,
    // neither logs nor reloads a skin.
    if (scheme == DesktopColorScheme::current())
        return;
    qInfo() << "desktop color scheme:" << int(scheme);
    DesktopColorScheme::set(scheme);
    // The scheme is stored even when the current choice does not follow the desktop.
    const QString choice = Settings::get_cur_skin_id();
    if (is_follow_desktop_skin(choice))
        emit signal_load_skin(choice);
}

void ColorSchemePortal::log_unavailable(const QString &why)
{
    // One note per object: when the subscription and then the read both fail, only the
    // subscription's reason is printed.
    if (m_unavailableLogged)
        return;
    m_unavailableLogged = true;
    qInfo().noquote() << "desktop portal gives no color scheme (" + why +
                             "); skins stay as chosen, light when following the desktop";
}
