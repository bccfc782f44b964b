// What fcitx sends while a Wubi typist types, replayed from the shipped code
// table: words are typed code letter by letter, and each prefix shows the
// table's first ten entries for it, each with the code still to type as its
// hint. Now and then the typist pages forward before picking. So the number
// of candidates (1 to 10) and their lengths change from keystroke to
// keystroke, as they do in real typing.
#pragma once

#include <QFile>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVector>
#include <algorithm>

namespace bench {

struct Keystroke
{
    QString preedit;        // the code typed so far
    QStringList labels;     // "1." .. "0."
    QStringList candidates; // "word:hint", as the engine sends them
    bool hasPrev = false;
    bool hasNext = false;
};

class WubiTyping
{
public:
    // Reads "code word word ..." lines, sorted by code. False when the table
    // cannot be read or holds no entry.
    bool load(const QString &tablePath)
    {
        QFile f(tablePath);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        QTextStream in(&f);
        in.setCodec("UTF-8");
        while (!in.atEnd()) {
            const QStringList fields = in.readLine().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (int i = 1; i < fields.size(); ++i)
                m_entries.append({fields.at(0), fields.at(i)});
        }
        return !m_entries.isEmpty();
    }

    // `count` keystrokes of typing, the same sequence on every call.
    QVector<Keystroke> keystrokes(int count) const
    {
        QVector<Keystroke> out;
        quint32 seed = 20261217;
        int words = 0;
        while (out.size() < count) {
            seed = seed * 1103515245u + 12345u;
            const QString code = m_entries.at(int((seed >> 8) % quint32(m_entries.size()))).first;
            for (int n = 1; n <= code.size() && out.size() < count; ++n)
                out.append(page(code.left(n), 0));
            // About one word in six is picked from the second page.
            if (++words % 6 == 0 && out.size() < count && out.constLast().hasNext)
                out.append(page(code, 1));
        }
        return out;
    }

private:
    static constexpr int kPageSize = 10;

    Keystroke page(const QString &prefix, int pageIndex) const
    {
        Keystroke k;
        k.preedit = prefix;
        auto it = std::lower_bound(
            m_entries.cbegin(), m_entries.cend(), prefix,
            [](const QPair<QString, QString> &e, const QString &p) { return e.first < p; });
        it += std::min<qsizetype>(pageIndex * kPageSize, m_entries.cend() - it);
        k.hasPrev = pageIndex > 0;
        for (; it != m_entries.cend() && it->first.startsWith(prefix); ++it) {
            if (k.candidates.size() == kPageSize) {
                k.hasNext = true;
                break;
            }
            k.labels << QStringLiteral("%1.").arg((k.candidates.size() + 1) % 10);
            k.candidates << it->second + QLatin1Char(':') + it->first.mid(prefix.size());
        }
        return k;
    }

    QVector<QPair<QString, QString>> m_entries; // (code, word), sorted by code
};

} // namespace bench
