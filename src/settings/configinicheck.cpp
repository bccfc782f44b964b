// The values of config.ini as Qt 5's INI reader sees them, and the stored
// variant forms that may pass to it.
//
// The line and value splitting below follows QSettings' reader step by step
// (logical lines with quotes spanning line ends and backslash continuation,
// comments, comma lists, quotes, C escapes with unbounded hex and octal
// runs, trailing blanks chopped), so that every string QSettings would hand
// to its variant decoder is seen here first. As a second, independent guard
// every variant marker in the whole file, read loosely, must belong to one
// of those strings; otherwise the file is unusable as a whole.
#include "settings/configinicheck.h"

#include <QDataStream>
#include <QString>
#include <QTextCodec>
#include <QVector>

namespace configini {
namespace {

const QLatin1String kVariant("@Variant(");
const QLatin1String kDateTime("@DateTime(");

// The type numbers of the two forms the panel writes (QMetaType::QColor and
// QMetaType::QChar; fixed by Qt's stream format).
constexpr quint32 kColorType = 67;
constexpr quint32 kCharType = 7;

bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool is_special(char c)
{
    return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\';
}

struct Line
{
    int start = 0;
    int length = 0;
    int equals = -1;
};

struct Range
{
    int start;
    int end;
};

// The next logical line from pos on; false at the end of the data. The
// comments skipped on the way are added to comments (from ";" to the end of
// their line).
bool next_line(const QByteArray &data, int &pos, Line &line, QVector<Range> &comments)
{
    const int n = data.size();
    bool inQuotes = false;
    line.equals = -1;
    int start = pos;
    while (start < n && is_space(data.at(start)))
        ++start;
    int i = start;
    bool ended = false;
    while (i < n && !ended) {
        char ch = data.at(i);
        while (!is_special(ch)) {
            if (++i == n)
                break;
            ch = data.at(i);
        }
        if (i == n)
            break;
        ++i;
        if (ch == '=') {
            if (!inQuotes && line.equals == -1)
                line.equals = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            if (i == start + 1) {
                ++start;
            } else if (!inQuotes) {
                --i;
                ended = true;
            }
        } else if (ch == '\\') {
            if (i < n) {
                const char escaped = data.at(i++);
                if (i < n) {
                    const char after = data.at(i);
                    if ((escaped == '\n' && after == '\r') || (escaped == '\r' && after == '\n'))
                        ++i;
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else { // ';'
            if (i == start + 1) {
                while (i < n && data.at(i) != '\n' && data.at(i) != '\r')
                    ++i;
                comments.append({start, i});
                while (i < n && is_space(data.at(i)))
                    ++i;
                start = i;
            } else if (!inQuotes) {
                --i;
                ended = true;
            }
        }
    }
    pos = i;
    line.start = start;
    line.length = i - start;
    return line.length > 0;
}

char simple_escape(char c)
{
    switch (c) {
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'v':
        return '\v';
    case '"':
    case '?':
    case '\'':
    case '\\':
        return c;
    default:
        return 0;
    }
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void chop_trailing_blanks(QString &s, int limit)
{
    int n = s.size() - 1;
    while (n >= limit && (s.at(n) == QLatin1Char(' ') || s.at(n) == QLatin1Char('\t')))
        s.truncate(n--);
}

// The strings of the value in [from, to): one for a plain value, one per
// element for a comma list.
QStringList value_strings(const QByteArray &data, int from, int to, QTextCodec *codec)
{
    QString current;
    QStringList list;
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;
    int i = from;
    int chopLimit = 0;

    auto skip_blanks = [&] {
        while (i < to && (data.at(i) == ' ' || data.at(i) == '\t'))
            ++i;
    };
    // An escape run of digits; the code unit is what a QChar keeps of it.
    auto digits = [&](int base) {
        quint32 value = 0;
        while (i < to) {
            const int d = hex_digit(data.at(i));
            if (d < 0 || d >= base)
                break;
            value = value * quint32(base) + quint32(d);
            ++i;
        }
        current += QChar(ushort(value & 0xffff));
    };

    skip_blanks();
    chopLimit = current.size();
    bool endedInEscape = false;
    while (i < to) {
        const char ch = data.at(i);
        if (ch == '\\') {
            ++i;
            if (i >= to) {
                endedInEscape = true;
                break;
            }
            const char c = data.at(i++);
            if (const char s = simple_escape(c)) {
                current += QLatin1Char(s);
                chopLimit = current.size();
                continue;
            }
            if (c == 'x') {
                if (i >= to) {
                    endedInEscape = true;
                    break;
                }
                if (hex_digit(data.at(i)) >= 0) {
                    digits(16);
                    if (i >= to) {
                        endedInEscape = true;
                        break;
                    }
                    chopLimit = current.size();
                    continue;
                }
            } else if (c >= '0' && c <= '7') {
                --i;
                digits(8);
                if (i >= to) {
                    endedInEscape = true;
                    break;
                }
                chopLimit = current.size();
                continue;
            } else if (c == '\n' || c == '\r') {
                if (i < to) {
                    const char after = data.at(i);
                    if ((after == '\n' || after == '\r') && after != c)
                        ++i;
                }
            }
            chopLimit = current.size();
        } else if (ch == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skip_blanks();
                chopLimit = current.size();
            }
        } else if (ch == ',' && !inQuotes) {
            if (!quoted)
                chop_trailing_blanks(current, chopLimit);
            if (!isList) {
                isList = true;
                list.clear();
            }
            list.append(current);
            current.clear();
            quoted = false;
            ++i;
            skip_blanks();
            chopLimit = current.size();
        } else {
            int j = i + 1;
            while (j < to) {
                const char c = data.at(j);
                if (c == '\\' || c == '"' || c == ',')
                    break;
                ++j;
            }
            current += codec->toUnicode(data.constData() + i, j - i);
            i = j;
        }
    }
    if (!endedInEscape && !quoted)
        chop_trailing_blanks(current, chopLimit);
    if (isList) {
        list.append(current);
        return list;
    }
    return {current};
}

// Whether s is one of the forms the panel writes. Qt's variant decoder
// reads the Latin-1 bytes after the marker, the closing bracket included.
bool is_stored_form(const QString &s)
{
    if (!s.startsWith(kVariant) || !s.endsWith(QLatin1Char(')')))
        return false;
    const QByteArray bytes = s.mid(kVariant.size()).toLatin1();
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_0);
    quint32 type = 0;
    in >> type;
    if (type == kColorType) {
        // Colour model, then alpha, red, green, blue and padding.
        qint8 model = 0;
        in >> model;
        return bytes.size() == 4 + 1 + 5 * 2 + 1 && model >= 0 && model <= 5;
    }
    if (type == kCharType)
        return bytes.size() == 4 + 2 + 1;
    return false;
}

bool may_reach_decoder(const QString &s)
{
    int k = 0;
    while (k < s.size() && (s.at(k) == QLatin1Char(' ') || s.at(k) == QLatin1Char('\t')))
        ++k;
    const QStringRef rest = s.midRef(k);
    return rest.startsWith(kVariant) || rest.startsWith(kDateTime);
}

// Variant markers without their "@" in text read loosely: only ASCII is kept,
// quotes and blanks are dropped (Qt drops them between pieces of one string)
// and nothing else is merged, so every marker QSettings could meet in a
// string is counted here too.
int count_markers(const QByteArray &loose)
{
    int count = 0;
    for (const char *marker : {"Variant(", "DateTime("}) {
        int at = 0;
        while ((at = loose.indexOf(marker, at)) >= 0) {
            ++count;
            ++at;
        }
    }
    return count;
}

void keep_loosely(QByteArray &loose, uint code)
{
    if (code < 0x80 && code != '"' && code != ' ' && code != '\t')
        loose += char(code);
}

int markers_in_string(const QString &s)
{
    QByteArray loose;
    for (const QChar c : s)
        keep_loosely(loose, c.unicode());
    return count_markers(loose);
}

// The whole text with escapes resolved the way the value reader resolves
// them; keys and comments are taken as if they were values (that can only
// add markers).
int markers_in_file(const QByteArray &data)
{
    QByteArray loose;
    const int n = data.size();
    int i = 0;
    while (i < n) {
        const char ch = data.at(i++);
        if (ch != '\\') {
            keep_loosely(loose, uchar(ch));
            continue;
        }
        if (i >= n)
            break;
        const char c = data.at(i++);
        if (const char s = simple_escape(c)) {
            keep_loosely(loose, uchar(s));
        } else if (c == 'x' || (c >= '0' && c <= '7')) {
            const int base = c == 'x' ? 16 : 8;
            if (base == 8)
                --i;
            quint32 value = 0;
            bool any = false;
            while (i < n) {
                const int d = hex_digit(data.at(i));
                if (d < 0 || d >= base)
                    break;
                value = value * quint32(base) + quint32(d);
                any = true;
                ++i;
            }
            if (any)
                keep_loosely(loose, value & 0xffff);
        } else if (c == '\n' || c == '\r') {
            if (i < n && (data.at(i) == '\n' || data.at(i) == '\r') && data.at(i) != c)
                ++i;
        }
    }
    return count_markers(loose);
}

// Names go into the log: control characters of a damaged file are shown as
// "?" so that one entry stays one line.
QString printable(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes.trimmed());
    for (QChar &c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char('?');
    return text;
}

QString section_name(const QByteArray &data, const Line &line)
{
    const int close = data.indexOf(']', line.start);
    const int end =
        (close < 0 || close >= line.start + line.length) ? line.start + line.length : close;
    return printable(data.mid(line.start + 1, end - line.start - 1));
}

// One pass: the lines to refuse and the comments to drop, and whether the
// strings of the lines kept account for every marker of what is left.
CheckResult check_once(const QByteArray &data)
{
    QTextCodec *codec = QTextCodec::codecForName("UTF-8");
    CheckResult result;
    QString section;
    int markersKept = 0;
    // The parts taken out, in file order: refused lines, and comments that
    // hold a marker (QSettings drops comments at its next write anyway, and
    // one left would make the whole file unusable below).
    QVector<Range> removed;
    QVector<Range> comments;

    auto take_comments = [&] {
        for (const Range &c : qAsConst(comments)) {
            if (markers_in_file(data.mid(c.start, c.end - c.start)) > 0) {
                removed.append(c);
                ++result.removedComments;
            }
        }
        comments.clear();
    };

    int pos = 0;
    if (data.startsWith("\xef\xbb\xbf"))
        pos = 3;
    Line line;
    while (next_line(data, pos, line, comments)) {
        take_comments();
        if (data.at(line.start) == '[') {
            section = section_name(data, line);
            continue;
        }
        if (line.equals < 0)
            continue;
        const QStringList strings =
            value_strings(data, line.equals + 1, line.start + line.length, codec);
        bool refused = false;
        int markers = 0;
        for (const QString &s : strings) {
            if (may_reach_decoder(s) && !is_stored_form(s))
                refused = true;
            markers += markers_in_string(s);
        }
        if (!refused) {
            markersKept += markers;
            continue;
        }
        const QString key = printable(data.mid(line.start, line.equals - line.start));
        result.refusedKeys << (section.isEmpty() ? key : section + QLatin1Char('/') + key);
        removed.append({line.start, line.start + line.length});
    }
    take_comments();

    if (removed.isEmpty()) {
        result.text = data;
    } else {
        int copiedUpTo = 0;
        for (const Range &r : qAsConst(removed)) {
            result.text += data.mid(copiedUpTo, r.start - copiedUpTo);
            copiedUpTo = r.end;
        }
        result.text += data.mid(copiedUpTo);
    }
    result.unusable = markers_in_file(result.text) != markersKept;
    return result;
}

} // namespace

CheckResult check(const QByteArray &text)
{
    CheckResult result = check_once(text);
    if (result.unusable || result.text == text)
        return result;
    // The text without the parts taken out must pass on its own: a part
    // taken out must not have joined its neighbours into something new.
    const CheckResult again = check_once(result.text);
    if (again.unusable || again.text != result.text)
        result.unusable = true;
    return result;
}

} // namespace configini
