// The config.ini key table against real files: each row's absent value is
// what a file without the key gives, its restore value what "restore
// defaults" gives, its field survives a save and a load, and hand-written
// values out of range are brought back as the row's form says. Every row is
// covered by walking the table, so a new row is tested without a new case.
#include "settings/settingkeys.h"
#include "settingsprobe.h"
#include "testenv.h"

#include <QtTest>

namespace {

class KeysProbe : public SettingsProbe
{
public:
    static void mark() { mark_notify(); }
};

const SettingKey *row_named(const QString &path)
{
    for (const SettingKey &row : setting_keys())
        if (row.path() == path)
            return &row;
    return nullptr;
}

// Rows that hold a field of their own; a lexicon table is derived from the
// lexicon and has none.
bool has_field(const SettingKey &row)
{
    return row.get && row.set;
}

// Values as text, so that a colour, a font and an int compare and print alike.
QString text_of(const QVariant &v)
{
    if (v.userType() == QMetaType::QFont) {
        const QFont font = v.value<QFont>();
        return font.family() + QLatin1Char(' ') + QString::number(font.pointSize());
    }
    if (v.userType() == QMetaType::QColor) {
        const QColor c = v.value<QColor>();
        return c.isValid() ? c.name(QColor::HexArgb) : QStringLiteral("invalid colour");
    }
    return v.toString();
}

// A value the row's form can store that is neither its restore nor its
// absent value, so that a round trip that loses it cannot pass by chance.
QVariant sample_of(const SettingKey &row)
{
    switch (row.form) {
    case SettingForm::Bool:
        return !row.restore.toBool();
    case SettingForm::Int:
    case SettingForm::Enum: {
        const int last = row.form == SettingForm::Int ? row.hi : row.hi - 1;
        for (int n = last; n >= row.lo; --n)
            if (n != row.restore.toInt() && n != row.absent.toInt())
                return n;
        return QVariant();
    }
    case SettingForm::String:
        return QStringLiteral("a, b c");
    case SettingForm::SkinChoice:
    case SettingForm::Lexicon:
        return QStringLiteral("mine");
    case SettingForm::Colour:
        return QVariant::fromValue(QColor(1, 2, 3, 4));
    case SettingForm::Char:
        return 0xe9;
    case SettingForm::Font: {
        QFont font;
        font.setFamily(QStringLiteral("Foo Bar"));
        font.setPointSize(9);
        return QVariant::fromValue(font);
    }
    case SettingForm::CtrlShortcut:
        return int(KEY_F5);
    case SettingForm::SingleShortcut:
        return int(SKEY_Z);
    case SettingForm::SwitchShortcut:
        return int(KEY_RIGHT_CTRL);
    case SettingForm::SymbolList: {
        SettingCustomKey keys[SYMBOL_KEY_COUNT];
        for (int k = 0; k < SYMBOL_KEY_COUNT; ++k) {
            keys[k].charNormal = QString::number(k);
            keys[k].charShift = k % 2 ? QStringLiteral("§") : QString();
        }
        return symbol_list(keys, &SettingCustomKey::charNormal, &SettingCustomKey::charShift);
    }
    case SettingForm::NotStored:
        return row.restore.type() == QVariant::Bool ? QVariant(!row.restore.toBool())
                                                    : QVariant(row.restore.toString() + "!");
    case SettingForm::LexiconTable:
        break;
    }
    return QVariant();
}

// Every row with a field takes its sample into the working copy; the save
// then writes a file with every key set to something other than its default.
void save_samples()
{
    Settings::slot_restore_default_all_config();
    for (const SettingKey &row : setting_keys())
        if (has_field(row) && row.stored())
            row.set(SettingCopy::Working, sample_of(row));
    KeysProbe::mark();
    Settings::save_all_setting_data_to_file();
}

// The file with one key's line replaced (written is null) or dropped.
QByteArray with_key(const QByteArray &text, const SettingKey &row, const QByteArray &written)
{
    QByteArray out;
    QByteArray section;
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith('[')) {
            section = line.mid(1, line.indexOf(']') - 1);
        } else if (section == row.group && line.startsWith(QByteArray(row.key) + '=')) {
            if (!written.isNull())
                out += QByteArray(row.key) + '=' + written + '\n';
            continue;
        }
        out += line + '\n';
    }
    return out;
}

// Writes config.ini behind the store's back. Qt keeps parsed INI files in a
// cache that it trusts while size and modification time stay the same, and
// a value replaced by one of the same length within the same millisecond
// would be missed; every hand-written file gets a time of its own.
void write_by_hand(const QByteArray &text)
{
    static int written = 0;
    QVERIFY(testenv::write_file(config_ini(), text));
    QFile file(config_ini());
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-1000 - ++written),
                             QFileDevice::FileModificationTime));
}

void add_stored_rows(bool (*wanted)(const SettingKey &))
{
    QTest::addColumn<QString>("path");
    for (const SettingKey &row : setting_keys())
        if (row.stored() && has_field(row) && wanted(row))
            QTest::newRow(qPrintable(row.path())) << row.path();
}

void load_fresh()
{
    SettingsProbe::reset_all();
    Settings::load_all_setting_data_from_file();
}

} // namespace

class TestSettingKeys : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Settings::init_const_data_member(); }

    void init()
    {
        QDir(QFileInfo(config_ini()).absolutePath()).removeRecursively();
        QDir(fcitx_dir()).removeRecursively();
        SettingsProbe::reset_all();
    }

    // Each group's rows follow each other: a group split in two would be
    // opened twice by the writer.
    void groups_are_contiguous()
    {
        QStringList seen;
        QString current;
        for (const SettingKey &row : setting_keys()) {
            if (!row.stored() || current == row.group)
                continue;
            current = row.group;
            QVERIFY2(!seen.contains(current), qPrintable(current));
            seen << current;
        }
    }

    void every_stored_row_has_a_sample()
    {
        for (const SettingKey &row : setting_keys())
            if (row.stored() && has_field(row))
                QVERIFY2(sample_of(row).isValid(), qPrintable(row.path()));
    }

    void absent_data()
    {
        add_stored_rows([](const SettingKey &) { return true; });
    }
    void absent()
    {
        QFETCH(QString, path);
        const SettingKey &row = *row_named(path);
        save_samples();
        const QByteArray full = testenv::read_file(config_ini());
        const QByteArray cut = with_key(full, row, QByteArray());
        QVERIFY(cut != full);
        write_by_hand(cut);

        SettingsProbe::reset_all();
        // A row without an absent value keeps what it held before the load.
        const QVariant before = row.restore;
        row.set(SettingCopy::Committed, before);
        Settings::load_all_setting_data_from_file();
        const QVariant expected = row.absent.isValid() ? row.absent : before;
        QCOMPARE(text_of(row.get(SettingCopy::Working)), text_of(expected));
    }

    void restore_data()
    {
        QTest::addColumn<QString>("path");
        for (const SettingKey &row : setting_keys())
            if (has_field(row) && row.restore.isValid())
                QTest::newRow(qPrintable(row.path())) << row.path();
    }
    void restore()
    {
        QFETCH(QString, path);
        const SettingKey &row = *row_named(path);
        row.set(SettingCopy::Working, sample_of(row));
        QCOMPARE(text_of(row.get(SettingCopy::Working)), text_of(sample_of(row)));
        Settings::slot_restore_default_all_config();
        QCOMPARE(text_of(row.get(SettingCopy::Working)), text_of(row.restore));
    }

    void round_trip_data()
    {
        add_stored_rows([](const SettingKey &row) { return !row.readOnly; });
    }
    void round_trip()
    {
        QFETCH(QString, path);
        const SettingKey &row = *row_named(path);
        save_samples();
        load_fresh();
        QCOMPARE(text_of(row.get(SettingCopy::Working)), text_of(sample_of(row)));
    }

    // A key the panel reads but never writes: a full save leaves the file's
    // value, and a fresh file has none.
    void read_only_rows_are_not_written()
    {
        int checked = 0;
        for (const SettingKey &row : setting_keys()) {
            if (!row.readOnly)
                continue;
            init();
            save_samples();
            QVERIFY2(!testenv::read_file(config_ini()).contains(QByteArray(row.key) + '='),
                     qPrintable(row.path()));
            ++checked;
        }
        QVERIFY(checked > 0);
    }

    // Hand-written values: numbers out of range go to the nearest bound,
    // enumerations and flags that mean nothing read as absent.
    void out_of_range_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QVariant>("expected");
        for (const SettingKey &row : setting_keys()) {
            const QString p = row.path();
            const QByteArray name = p.toUtf8();
            switch (row.form) {
            case SettingForm::Int:
                QTest::newRow(name + " above")
                    << p << QString::number(row.hi + 1) << QVariant(row.hi);
                QTest::newRow(name + " below")
                    << p << QString::number(row.lo - 1) << QVariant(row.lo);
                QTest::newRow(name + " text") << p << "many" << row.absent;
                break;
            case SettingForm::Enum:
                QTest::newRow(name + " count") << p << QString::number(row.hi) << row.absent;
                QTest::newRow(name + " negative") << p << "-1" << row.absent;
                break;
            case SettingForm::Bool:
                QTest::newRow(name + " maybe") << p << "maybe" << row.absent;
                break;
            default:
                break;
            }
        }
    }
    void out_of_range()
    {
        QFETCH(QString, path);
        QFETCH(QString, written);
        QFETCH(QVariant, expected);
        const SettingKey &row = *row_named(path);
        save_samples();
        const QByteArray full = testenv::read_file(config_ini());
        const QByteArray text = with_key(full, row, written.toUtf8());
        QVERIFY(text != full);
        write_by_hand(text);
        load_fresh();
        QCOMPARE(text_of(row.get(SettingCopy::Working)), text_of(expected));
    }
};

QTEST_GUILESS_MAIN(TestSettingKeys)
#include "tst_settingkeys.moc"
