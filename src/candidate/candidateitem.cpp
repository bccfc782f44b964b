#include "candidate/candidateitem.h"

#include "candidate/candidatelogic.h"
#include "candidate/linelabels.h"
#include "common/csscolor.h"
#include "common/stylesheet.h"
#include "status/panelstatus.h"

#include <QEvent>
#include <QLabel>
#include <QStyle>
#include <QTimer>

namespace {
// Labels and hints are a few characters; these caps only keep absurd input
// from producing an absurd window.
constexpr int kMaxLabelUnits = 32;
constexpr int kMaxHintUnits = 64;
constexpr int kMaxWordUnits = 256;
} // namespace

CandidateItem::CandidateItem(int row, int column, QWidget *parent)
    : QWidget(parent), m_row(row), m_column(column),
      m_rightMargin(style()->pixelMetric(QStyle::PM_LayoutRightMargin))
{
    setObjectName(QStringLiteral("CandidateItem"));
    m_labelWord = new OneLineLabel(this);
    m_labelWord->setObjectName(QStringLiteral("labelWord"));
    m_labelPrompt = new OneLineLabel(this);
    m_labelPrompt->setObjectName(QStringLiteral("labelPrompt"));
    // Candidate words are plain text: a word such as "<b>" must show as typed.
    m_labelWord->setTextFormat(Qt::PlainText);
    m_labelPrompt->setTextFormat(Qt::PlainText);
    // A screen reader hears the cell as one item (candidate/
    // candidateaccessible.h); named, the labels inside do not report each
    // new text of theirs, which would be a dozen messages a keystroke.
    m_labelWord->setAccessibleName(QStringLiteral("候选词"));
    m_labelPrompt->setAccessibleName(QStringLiteral("编码"));
    // The word's line box is taller (CJK fallback font) than the Latin code
    // hint's; aligning both to the bottom keeps their baselines together.
    m_labelWord->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_labelPrompt->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_labelWord->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_labelPrompt->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
}

QSize CandidateItem::sizeHint() const
{
    const QSize word = m_labelWord->sizeHint();
    const QSize hint = m_labelPrompt->sizeHint();
    return QSize(word.width() + hint.width() + m_rightMargin, qMax(word.height(), hint.height()));
}

void CandidateItem::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place_labels();
}

void CandidateItem::fit_text()
{
    const QSize before = size();
    adjustSize();
    if (size() == before) // else the resize placed them
        place_labels();
}

void CandidateItem::place_labels()
{
    // The word, then the hint, each as wide as its text and as high as the
    // cell, the rest of the cell left empty: what a box layout of the two
    // and a stretch gives, without a layout pass for every changed cell on
    // every keystroke.
    const int h = height();
    const int wordWidth = m_labelWord->sizeHint().width();
    m_labelWord->setGeometry(0, 0, wordWidth, h);
    m_labelPrompt->setGeometry(wordWidth, 0, m_labelPrompt->sizeHint().width(), h);
}

void CandidateItem::set_word_text_cursor()
{
    m_labelWord->setCursor(Qt::PointingHandCursor);
    m_hoverTimer = new QTimer(this);
    m_hoverTimer->setSingleShot(true);
    m_hoverTimer->setInterval(300);
    m_labelWord->installEventFilter(this);
    connect(m_hoverTimer, &QTimer::timeout, this, &CandidateItem::slot_cursor_hover_timeout);
}

bool CandidateItem::set_text(const QString &label, const QString &word, const QString &hint)
{
    m_word = word;
    m_label = label;
    m_hint = hint;
    QString shown = word;
    const int limit = PanelStatus::is_extern_im() ? kMaxWordUnits : m_maxCharCount;
    if (limit > 0) {
        const int cut = codepoint_pos_to_utf16(word, limit);
        if (cut < word.size())
            shown = word.left(cut) + QStringLiteral("...");
    }
    const QString wordText = cut_text(label, kMaxLabelUnits) + cut_text(shown, kMaxWordUnits + 3);
    const QString hintText = cut_text(hint, kMaxHintUnits);
    // Most keystrokes keep some cells as they were (the same labels, often
    // the same words): a label given its own text again would still be laid
    // out, measured and drawn again.
    if (wordText == m_labelWord->text() && hintText == m_labelPrompt->text())
        return false;
    m_labelWord->setText(wordText);
    m_labelPrompt->setText(hintText);
    fit_text();
    return true;
}

bool CandidateItem::clear_text()
{
    m_word.clear();
    m_label.clear();
    m_hint.clear();
    if (m_labelWord->text().isEmpty() && m_labelPrompt->text().isEmpty())
        return false;
    m_labelWord->clear();
    m_labelPrompt->clear();
    fit_text();
    return true;
}

void CandidateItem::set_text_font(const QFont &font)
{
    m_labelWord->setFont(font);
    m_labelPrompt->setFont(font);
}

void CandidateItem::set_hover_color(const QColor &color)
{
    set_word_colors(m_wordColor, color);
}

void CandidateItem::set_word_text_color(const QColor &color)
{
    set_word_colors(color, m_hoverColor);
}

void CandidateItem::set_word_colors(const QColor &word, const QColor &hover)
{
    m_wordColor = word;
    m_hoverColor = hover;
    set_style_sheet_if_changed(m_labelWord, QStringLiteral("QLabel{color:%1}QLabel:hover{color:%2}")
                                                .arg(css_rgb(m_wordColor), css_rgb(m_hoverColor)));
    static_cast<OneLineLabel *>(m_labelWord)->set_hover_color(m_hoverColor);
}

void CandidateItem::set_prompt_text_color(const QColor &color)
{
    set_style_sheet_if_changed(m_labelPrompt, QStringLiteral("color:%1").arg(css_rgb(color)));
    // No ":hover" rule: the hint keeps its colour under the mouse.
    static_cast<OneLineLabel *>(m_labelPrompt)->set_hover_color(color);
}

void CandidateItem::set_disp_max_char_count(int count)
{
    m_maxCharCount = count;
}

void CandidateItem::slot_cursor_hover_timeout()
{
    if (m_hovering)
        emit signal_cursor_hover(m_word);
}

bool CandidateItem::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_labelWord && m_hoverTimer) {
        if (event->type() == QEvent::Enter) {
            m_hovering = true;
            m_hoverTimer->start(300);
        } else if (event->type() == QEvent::Leave) {
            m_hovering = false;
            m_hoverTimer->stop();
        }
    }
    return QWidget::eventFilter(watched, event);
}
