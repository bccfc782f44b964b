// The check config.ini passes before QSettings reads it.
//
// QSettings turns a value "@Variant(...)" (and "@DateTime(...)") into a
// QVariant by running Qt's stream readers over the bytes in the brackets, for
// every key of every group it parses, known to the panel or not. Those
// readers trust the sizes they find: a hand-edited pen with an impossible dash
// count makes Qt ask for SIZE_MAX bytes and throw std::bad_alloc out of
// QSettings, which would end the panel at start-up. The panel itself stores
// only two such forms, a colour and a character; every other one is refused
// before QSettings sees the file.
#pragma once

#include <QByteArray>
#include <QStringList>

namespace configini {

// A written config.ini is a few KB; a file far beyond that is no settings
// file the panel or a person made.
constexpr qint64 kMaxFileSize = 1024 * 1024;

struct CheckResult
{
    // The file's text without the lines whose value was refused and without
    // comments that hold a variant marker; the very bytes given when nothing
    // was taken out.
    QByteArray text;
    // "Group/key" of each line taken out, in file order.
    QStringList refusedKeys;
    // How many comments were taken out.
    int removedComments = 0;
    // Set when the text holds variant markers that no value accounts for
    // (in a key or a group name, or split in a way the value reader did not
    // foresee): no line can be trusted then, the file is unusable as a whole.
    bool unusable = false;
};

CheckResult check(const QByteArray &text);

} // namespace configini
