// How dictionary explanations are stored: the text's UTF-16 code units in
// little-endian order, each XOR-ed with one 16-bit constant, no terminator.
// The database writer (tools/dictgen) and the panel share this header, so
// the constant lives here and nowhere else: a database written with one
// constant can only be read with the same one.
#pragma once

#include <QByteArray>
#include <QString>

namespace dictcodec {

constexpr quint16 kScrambleKey = 0x5A3C;

inline QByteArray encode(const QString &text)
{
    QByteArray blob;
    blob.resize(text.size() * 2);
    for (int i = 0; i < text.size(); ++i) {
        const quint16 unit = text.at(i).unicode() ^ kScrambleKey;
        blob[2 * i] = static_cast<char>(unit & 0xff);
        blob[2 * i + 1] = static_cast<char>(unit >> 8);
    }
    return blob;
}

// Decodes a stored blob; the text ends at the first unit that decodes to
// zero. A trailing odd byte cannot be a unit and is ignored.
inline QString decode(const void *data, int bytes)
{
    QString text;
    if (!data || bytes < 2)
        return text;
    const auto *p = static_cast<const unsigned char *>(data);
    const int units = bytes / 2;
    text.reserve(units);
    for (int i = 0; i < units; ++i) {
        const quint16 unit = static_cast<quint16>(p[2 * i] | (p[2 * i + 1] << 8)) ^ kScrambleKey;
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

} // namespace dictcodec
