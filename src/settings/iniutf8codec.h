// The text codec config.ini is written with: UTF-8, as the engine reads it.
//
// Qt 5's QSettings encodes an INI value one UTF-16 unit at a time, without
// converter state, so the stock UTF-8 codec sees each half of a surrogate
// pair alone and drops both: a character outside the Basic Multilingual
// Plane (a custom key symbol such as "𠀀") vanished from the file at the next
// write. This codec keeps a high surrogate until its low half arrives.
#pragma once

#include <QTextCodec>

class IniUtf8Codec : public QTextCodec
{
public:
    // The one instance; Qt owns registered codecs and deletes them at exit.
    static QTextCodec *instance();

    QByteArray name() const override;
    int mibEnum() const override;

protected:
    QString convertToUnicode(const char *in, int length, ConverterState *state) const override;
    QByteArray convertFromUnicode(const QChar *in, int length,
                                  ConverterState *state) const override;

private:
    IniUtf8Codec() = default;
};
