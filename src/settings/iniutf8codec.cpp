#include "settings/iniutf8codec.h"

namespace {

QTextCodec *utf8()
{
    static QTextCodec *const codec = QTextCodec::codecForName("UTF-8");
    return codec;
}

} // namespace

QTextCodec *IniUtf8Codec::instance()
{
    static QTextCodec *const codec = new IniUtf8Codec;
    return codec;
}

QByteArray IniUtf8Codec::name() const
{
    return QByteArrayLiteral("tarnel-ini-UTF-8");
}

int IniUtf8Codec::mibEnum() const
{
    // Outside the IANA numbers, so that no lookup by number finds this one
    // instead of Qt's own UTF-8 codec.
    return -106;
}

QString IniUtf8Codec::convertToUnicode(const char *in, int length, ConverterState *state) const
{
    return utf8()->toUnicode(in, length, state);
}

QByteArray IniUtf8Codec::convertFromUnicode(const QChar *in, int length,
                                            ConverterState *state) const
{
    if (state)
        return utf8()->fromUnicode(in, length, state);
    // Per thread: settings may be written from a worker thread too. The held
    // half joins only its own low half; anything else goes to the stock
    // codec as it came.
    thread_local ushort pendingHigh = 0;
    QString units;
    units.reserve(length + 1);
    if (pendingHigh != 0 && length > 0 && in[0].isLowSurrogate())
        units += QChar(pendingHigh);
    pendingHigh = 0;
    units.append(in, length);
    if (!units.isEmpty() && units.at(units.size() - 1).isHighSurrogate()) {
        pendingHigh = units.at(units.size() - 1).unicode();
        units.chop(1);
    }
    return utf8()->fromUnicode(units.constData(), units.size());
}
