/*
 * Two frameless, always-on-top popups that show without taking activation, plus the text builder
 * for one of them. AuxPopup is a label moved to a point and hidden again by a single-shot timer.
 * DictPopup asks its own DictQuery about a word and passes the answer to dict_popup_html(). It
 * shows the resulting rich text beside the mouse, and does nothing when that text is empty.
 */
#include "candidate/candidatepopups.h"

#include "common/placement.h"
#include "common/screens.h"
#include "dict/dictquery.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QTimer>

namespace {
constexpr Qt::WindowFlags kPopupFlags =
    Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
} // namespace

// The popup starts hidden, and only show_at() starts the hide timer. So text set with
// set_aux_text() stays unseen until the next show_at().
AuxPopup::AuxPopup() : QLabel(nullptr, kPopupFlags)
{
    setObjectName(QStringLiteral("auxWin"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setStyleSheet(QStringLiteral("color:rgb(136, 138, 133);"));
    hide();
    m_hideTimer = new QTimer(this);
    m_hideTimer->setSingleShot(true);
    m_hideTimer->setInterval(500);
    connect(m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
}

void AuxPopup::set_aux_text(const QString &text)
{
    setText(text);
    // Resizing here lets the next show_at() place a label that already fits the new text.
    adjustSize();
}

void AuxPopup::show_at(const QPoint &pos)
{
    move(pos);
    show();
    // start() restarts a running timer, so each call pushes the hide back to 500 ms after the
    // latest show.
    m_hideTimer->start();
}

DictPopup::DictPopup() : QWidget(nullptr, kPopupFlags)
{
    setObjectName(QStringLiteral("dictFindWin"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("labelDictFind"));
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::RichText);
    m_label->setStyleSheet(
        QStringLiteral("color: rgb(56, 56, 56);font: 12pt \"Ubuntu\";padding: 10px;"
                       "background-color: rgb(254, 255, 226);border-radius: 5px;border-width: 2px;"
                       "border-style: solid;border-color: rgb(10, 120, 203);"));
    layout->addWidget(m_label);
    // The query object is a child of the popup and is deleted with it.
    m_dict = new DictQuery(this);
}

void DictPopup::show_word(const QString &word)
{
    // Character codes are looked up only when there is no explanation, because dict_popup_html()
    // ignores them otherwise.
    const QString explanation = m_dict->dict_query_word_paraphrase(word);
    const QString text =
        dict_popup_html(word, explanation,
                        explanation.isEmpty() ? m_dict->dict_query_character_codes(word)
                                              : QVector<CharacterCodes>());
    // With nothing to show, the popup keeps whatever state it had. It is not hidden here.
    if (text.isEmpty())
        return;
    m_label->setText(text);
    // The label is sized before the window so that the window's adjustSize() sees the label's new
    // size.
    m_label->adjustSize();
    adjustSize();
    const QPoint mouse = QCursor::pos();
    move(tip_pos(mouse, size(), screens::monitor_at(mouse), 15));
    show();
}

QString dict_popup_html(const QString &word, const QString &explanation,
                        const QVector<CharacterCodes> &characters)
{
    QString text;
    if (!explanation.isEmpty()) {
        text = QStringLiteral("<p><font color='#ef2929'>【 %1 】</font></p>\n")
                   .arg(word.toHtmlEscaped()) +
               explanation;
    } else {
        for (const CharacterCodes &c : characters) {
            if (c.hasReadings) {
                text +=
                    QStringLiteral(
                        "<p><font color='#ef2929'>〔 %1  〕</font></p>\n  编码：%2\n  拼音：%3\n")
                        .arg(c.character.toHtmlEscaped(), c.codes, c.readings);
            } else {
                text += QStringLiteral("<p><font color='#ef2929'>〔 %1 〕</font></p>\n  编码：%2\n")
                            .arg(c.character.toHtmlEscaped(), c.codes);
            }
        }
    }
    // Rich text treats a newline as a space, so each one becomes an empty paragraph to keep the
    // line breaks.
    return text.replace(QLatin1Char('\n'), QStringLiteral("<p></p>"));
}
