// The settings window as a user drives it, for tst_settingwin: reading and
// setting each kind of control of settingcontrols.h, reaching its page,
// answering the dialogs its buttons open, and config.ini as the test
// prepares and reads it. Stand-ins for the browser and the desktop's URL
// handler that the help button meets.
#pragma once

#include "common/datadir.h"
#include "keyboard/keybutton.h"
#include "keyboard/keypad.h"
#include "modaldialogs.h"
#include "settingcontrols.h"
#include "settings/settings.h"
#include "settingwin/customkeydialog.h"
#include "settingwin/settingwin.h"
#include "testenv.h"
#include "typetext.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaMethod>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QUrl>
#include <QtTest>

#include <functional>

namespace settingwindriver {

inline const QString kYes = QStringLiteral("是(&Y)");
inline const QString kNo = QStringLiteral("否(&N)");

inline QStringList row_texts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

inline QStringList item_texts(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// What a click on an item of the open list does: the index changes, then
// activated() reaches the window's handler.
inline void choose(QComboBox *box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

inline void choose_text(QComboBox *box, const QString &text)
{
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    choose(box, index);
}

inline bool activate(QWidget *window)
{
    return testenv::wait_until([window] {
        if (!window->isActiveWindow())
            window->activateWindow();
        return window->isActiveWindow();
    });
}

inline void write_skin(const QString &id)
{
    QVERIFY(testenv::write_file(tarnel_data_path("skin/" + id + "/skin.ini"),
                                "[ToolBar]\nlogoIco=tb_logo.png\n"));
}

inline QMap<QString, QVariant> ini_values()
{
    QSettings ini(config_ini_path(), QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    QMap<QString, QVariant> out;
    for (const QString &key : ini.allKeys())
        out.insert(key, ini.value(key));
    return out;
}

// A config.ini value as text, so that a value read back compares with the
// one a row expects whatever type QSettings gives it.
inline QString ini_text(const QVariant &v)
{
    if (v.userType() == QMetaType::QColor)
        return v.value<QColor>().name(QColor::HexArgb);
    if (v.userType() == QMetaType::QStringList)
        return v.toStringList().join('|');
    return v.toString();
}

// Whether a control shows the value of a row.
inline bool shows_value(const QVariant &shown, const QVariant &value)
{
    if (value.userType() == QMetaType::QFont) {
        const QFont a = shown.value<QFont>(), b = value.value<QFont>();
        return a.family() == b.family() && a.pointSize() == b.pointSize();
    }
    if (value.userType() == QMetaType::QColor)
        return shown.value<QColor>().rgba() == value.value<QColor>().rgba();
    return ini_text(shown) == ini_text(value);
}

inline void write_ini(const QVariantMap &values)
{
    QSettings ini(config_ini_path(), QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    for (auto it = values.begin(); it != values.end(); ++it)
        ini.setValue(it.key(), it.value());
    ini.sync();
}

// The stored symbol list with the two pieces of one key replaced.
inline QString with_key_symbols(const QString &list, int key, const QStringList &symbols)
{
    QStringList pieces = list.split(' ');
    pieces[2 * key] = symbols.value(0);
    pieces[2 * key + 1] = symbols.value(1);
    return pieces.join(' ');
}

// Reads how many receivers a signal has; the count is protected in QObject.
// It is reached through a member pointer taken here, which applies to any
// QObject: casting the sender to this class would be undefined behaviour.
class ReceiverCount : public QObject
{
public:
    static int of(QObject *sender, const QMetaMethod &signal)
    {
        int (QObject::*count)(const char *) const = &ReceiverCount::receivers;
        return (sender->*count)(QByteArray('2' + signal.methodSignature()).constData());
    }
};

// Receives the URLs the window hands to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

// While it lives, PATH starts with a directory that holds a stand-in firefox
// recording its arguments, one a line, or (without a browser) PATH holds no
// browser at all. File URLs handed to the desktop are caught either way.
class BrowserStandIn
{
public:
    explicit BrowserStandIn(bool withBrowser) : m_path(qgetenv("PATH"))
    {
        const QString bin =
            testenv::scratch_dir() + (withBrowser ? "/browser-bin" : "/no-browser-bin");
        QDir().mkpath(bin);
        QFile::remove(m_record);
        if (withBrowser) {
            const QByteArray record = m_record.toUtf8();
            testenv::write_file(bin + "/firefox", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record +
                                                      ".tmp' && mv '" + record + ".tmp' '" +
                                                      record + "'\n");
            QFile::setPermissions(bin + "/firefox",
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv("PATH", bin.toUtf8() + ":" + m_path);
        } else {
            qputenv("PATH", bin.toUtf8());
        }
        QDesktopServices::setUrlHandler("file", &m_desktop, "open");
    }
    ~BrowserStandIn()
    {
        QDesktopServices::unsetUrlHandler("file");
        qputenv("PATH", m_path);
    }
    BrowserStandIn(const BrowserStandIn &) = delete;
    BrowserStandIn &operator=(const BrowserStandIn &) = delete;

    // What the browser was started with; empty when it was not within 10 s.
    QByteArray arguments() const
    {
        if (!testenv::wait_until([&] { return QFile::exists(m_record); }, 10000))
            return QByteArray();
        return testenv::read_file(m_record);
    }
    QList<QUrl> desktop_urls() const { return m_desktop.urls; }

private:
    const QByteArray m_path;
    const QString m_record = testenv::scratch_dir() + "/firefox-args";
    UrlCatcher m_desktop;
};

// The window under test and the ways a user reaches its controls; the test
// class derives from it, so its cases call these as their own.
class SettingWinDriver
{
protected:
    SettingWin *m_win = nullptr;
    const Ui_SettingWin &ui() const { return m_win->form(); }
    // A control that only the binding table reaches: the form keeps no
    // pointer to it, so it is found by its object name.
    template <typename W> W *bound_control(const char *name) const
    {
        W *found = m_win->findChild<W *>(QLatin1String(name));
        if (!found)
            qFatal("settings control %s does not exist", name);
        return found;
    }

    void select_page(const QString &text)
    {
        const auto items = ui().listWidget->findItems(text, Qt::MatchExactly);
        QVERIFY2(items.size() == 1, qPrintable(text));
        ui().listWidget->setCurrentItem(items.first());
    }

    // Clicks a key of an embedded picker and answers the dialog that opens.
    void edit_custom_key(KeyPad *keyboard, SymbolKeyIdx idx,
                         const std::function<void(const Ui_CustomKeyDialog &)> &act)
    {
        ModalScript step([&](QWidget *modal) {
            if (modal != m_win->custom_key_dialog())
                return false;
            act(m_win->custom_key_dialog()->form());
            return true;
        });
        QTest::mouseClick(keyboard->key(int(idx)), Qt::LeftButton);
        QVERIFY(step.done());
        QVERIFY(!m_win->custom_key_dialog()->isVisible());
    }

    // ---- the control table (settingcontrols.h) ----
    using Row = settingcontrols::Row;
    using Kind = settingcontrols::Kind;
    using Way = settingcontrols::Way;

    QWidget *control_of(const Row &row) const
    {
        if (row.kind == Kind::CustomKey)
            return row.control == "customCharKeyboard" ? m_win->custom_char_keyboard()
                                                       : m_win->custom_mark_keyboard();
        return m_win->findChild<QWidget *>(row.control);
    }

    // Shows the page that holds the control, as a user would reach it.
    void show_page_of(QWidget *control)
    {
        const QHash<QWidget *, QString> pages = {
            {ui().pageCommon, "常用选项"},           {ui().pageAdvance, "高级选项"},
            {ui().pageOthers, "其他设置"},           {ui().pageUi, "界面设置"},
            {ui().pageCandidateWinUi, "候选窗界面"}, {ui().pageCandidateWinOption, "候选窗选项"},
            {ui().pageShortcutKey, "设置快捷键"},    {ui().pageCustomKeyChar, "定义软键盘"},
            {ui().pageCustomKeyMark, "自定义标点"}};
        QWidget *page = control;
        while (page && page->parentWidget() != ui().stackedWidget)
            page = page->parentWidget();
        if (!page)
            return; // the window frame
        QVERIFY2(pages.contains(page), qPrintable(page->objectName()));
        if (!Settings::is_show_all_group())
            QTest::mouseClick(ui().btnSettingOption, Qt::LeftButton);
        select_page(pages.value(page));
        QCOMPARE(ui().stackedWidget->currentWidget(), page);
    }

    // Writes config.ini as given on top of the defaults and opens the window
    // on it, as a start of the panel would.
    void open_with(const QVariantMap &values)
    {
        write_ini(values);
        Settings::load_all_setting_data_from_file();
        m_win->slot_open_win();
    }

    // Clicks the control and answers the dialog of type D it opens with `act`.
    template <typename D> void answer_dialog(QWidget *control, const std::function<void(D *)> &act)
    {
        ModalScript step([&](QWidget *modal) {
            auto *dialog = qobject_cast<D *>(modal);
            if (!dialog)
                return false;
            act(dialog);
            return true;
        });
        QTest::mouseClick(control, Qt::LeftButton);
        QVERIFY2(step.done(), D::staticMetaObject.className());
    }

    // What the dialog that the control opens starts at (it is cancelled).
    template <typename D, typename V>
    QVariant dialog_start(QWidget *control, V (D::*current)() const)
    {
        V start;
        show_page_of(control);
        answer_dialog<D>(control, [&](D *d) {
            start = (d->*current)();
            d->reject();
        });
        return start;
    }

    // What the control shows of its value.
    QVariant shown_value(const Row &row)
    {
        QWidget *control = control_of(row);
        switch (row.kind) {
        case Kind::Check:
            return qobject_cast<QCheckBox *>(control)->isChecked();
        case Kind::Spin:
            return qobject_cast<QSpinBox *>(control)->value();
        case Kind::ComboIndex:
            return qobject_cast<QComboBox *>(control)->currentIndex();
        case Kind::ComboText:
            return qobject_cast<QComboBox *>(control)->currentText();
        case Kind::LineText:
            return qobject_cast<QLineEdit *>(control)->text();
        case Kind::ColourButton:
            return dialog_start(control, &QColorDialog::currentColor);
        case Kind::FontButton:
            return dialog_start(control, &QFontDialog::currentFont);
        case Kind::ImageButton: {
            // The picture of the preview.
            const QString style = ui().framCandidateWin->styleSheet();
            return style.contains("url(" + row.value.toString() + ")") ? row.value
                                                                       : QVariant(style);
        }
        case Kind::FunctionKey:
            choose(ui().cmbFunction, row.index);
            return ui().cmbShortcutKey->currentText();
        case Kind::CustomKey: {
            show_page_of(control);
            const KeyButton *key = static_cast<KeyPad *>(control)->key(row.index);
            return QStringList{key->normal_symbol(), key->shift_symbol()};
        }
        case Kind::Button:
            break;
        }
        return QVariant();
    }

    // Sets the control to the row's value the way a user does; a control the
    // user cannot reach (hidden) is set the way the window's own code would.
    void set_control(const Row &row)
    {
        QWidget *control = control_of(row);
        const bool reachable = !control->isHidden();
        if (reachable) {
            show_page_of(control);
            QVERIFY2(control->isVisible() && control->isEnabled(),
                     qPrintable(row.control + " cannot be reached"));
        }
        const QVariant value = row.value;
        switch (row.kind) {
        case Kind::Check: {
            auto *box = qobject_cast<QCheckBox *>(control);
            if (reachable)
                box->click();
            else
                box->setChecked(value.toBool());
            QCOMPARE(box->isChecked(), value.toBool());
            break;
        }
        case Kind::Spin: {
            auto *spin = qobject_cast<QSpinBox *>(control);
            spin->selectAll();
            QTest::keyClicks(spin, value.toString());
            QCOMPARE(spin->value(), value.toInt());
            break;
        }
        case Kind::ComboIndex:
            choose(qobject_cast<QComboBox *>(control), value.toInt());
            break;
        case Kind::ComboText:
            choose_text(qobject_cast<QComboBox *>(control), value.toString());
            break;
        case Kind::LineText: {
            auto *edit = qobject_cast<QLineEdit *>(control);
            if (reachable) {
                edit->clear();
                type_text(edit, value.toString());
            } else {
                edit->setText(value.toString());
            }
            break;
        }
        case Kind::ColourButton:
            answer_dialog<QColorDialog>(control, [&](QColorDialog *d) {
                d->setCurrentColor(value.value<QColor>());
                d->accept();
            });
            break;
        case Kind::FontButton:
            answer_dialog<QFontDialog>(control, [&](QFontDialog *d) {
                d->setCurrentFont(value.value<QFont>());
                d->accept();
            });
            break;
        case Kind::ImageButton: {
            QImage picture(8, 8, QImage::Format_ARGB32);
            picture.fill(Qt::green);
            QVERIFY(QDir().mkpath(QFileInfo(value.toString()).path()));
            QVERIFY(picture.save(value.toString()));
            ModalScript script({ModalScript::choose_file(value.toString())});
            QTest::mouseClick(control, Qt::LeftButton);
            QVERIFY(script.done());
            break;
        }
        case Kind::FunctionKey:
            choose(ui().cmbFunction, row.index);
            choose_text(ui().cmbShortcutKey, value.toString());
            break;
        case Kind::CustomKey: {
            const QStringList symbols = value.toStringList();
            edit_custom_key(static_cast<KeyPad *>(control), SymbolKeyIdx(row.index),
                            [&](const Ui_CustomKeyDialog &d) {
                                d.ledtComm->clear();
                                type_text(d.ledtComm, symbols.value(0));
                                d.ledtShift->clear();
                                type_text(d.ledtShift, symbols.value(1));
                                QTest::mouseClick(d.btnOk, Qt::LeftButton);
                            });
            break;
        }
        case Kind::Button: {
            ModalScript yes(QStringList{kYes});
            QTest::mouseClick(control, Qt::LeftButton);
            break;
        }
        }
    }
};

} // namespace settingwindriver
