#include "candidate/inputwin.h"

#include "candidate/candidateaccessible.h"
#include "candidate/candidateframe.h"
#include "candidate/candidateitem.h"
#include "candidate/candidatelogic.h"
#include "candidate/framestyle.h"
#include "candidate/linelabels.h"
#include "candidate/skinchoice.h"
#include "common/csscolor.h"
#include "common/datadir.h"
#include "common/globals.h"
#include "common/placement.h"
#include "common/screens.h"
#include "common/stylesheet.h"
#include "dict/dictquery.h"
#include "settings/settings.h"
#include "toolbar/panelstatus.h"

#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpacerItem>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace {

constexpr int kMaxCandidates = 10;
constexpr int kTableRows = 10;
constexpr int kTableColumns = 13;
constexpr int kSpareColumn = 10;
constexpr int kPrevColumn = 11;
constexpr int kNextColumn = 12;
constexpr quint32 kAllColumns = (1u << kTableColumns) - 1;
// A real preedit is a few dozen characters; anything longer is cut so that a
// runaway engine cannot make the window wider than any screen or stall the
// text layout on every keystroke.
constexpr int kMaxPreeditUnits = 200;

const QString kPageIconStyle = QStringLiteral(
    "background-image: url(%1);background-position:center;background-repeat:no-repeat;");

// No picture behind the text: a stretched transparent border image looks
// the same but is scaled and blended over the whole label on every repaint.
QString transparent_label_style(const QColor &color)
{
    return QStringLiteral("background: transparent;color:%1;").arg(css_rgb(color));
}

QString border_image(const QString &path)
{
    return QStringLiteral("border-image: url(%1);").arg(path);
}

void set_fixed_border(QWidget *w, int width, int height)
{
    // -1 leaves that direction free.
    if (width >= 0) {
        w->setFixedWidth(width);
    } else {
        w->setMinimumWidth(0);
        w->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    if (height >= 0) {
        w->setFixedHeight(height);
    } else {
        w->setMinimumHeight(0);
        w->setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

} // namespace

InputWin::InputWin(QWidget *parent) : QWidget(parent)
{
    build_form();
    m_layoutTimer = new QTimer(this);
    m_layoutTimer->setSingleShot(true);
    m_layoutTimer->setInterval(0);
    connect(m_layoutTimer, &QTimer::timeout, this, &InputWin::flush_layout);

    setWindowFlags(Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint |
                   Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);

    const QRect primary = screens::primary_monitor();
    const QPoint startPos = primary.topLeft() + QPoint((primary.width() - width()) / 2,
                                                       (primary.height() - height()) / 2);

    const Qt::WindowFlags popupFlags = Qt::Tool | Qt::X11BypassWindowManagerHint |
                                       Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    m_dictWin = new QWidget(nullptr, popupFlags);
    m_dictWin->setObjectName(QStringLiteral("dictFindWin"));
    m_dictWin->setAttribute(Qt::WA_TranslucentBackground);
    m_dictWin->setAttribute(Qt::WA_ShowWithoutActivating);
    auto *dictLayout = new QHBoxLayout(m_dictWin);
    dictLayout->setContentsMargins(0, 0, 0, 0);
    m_dictLabel = new QLabel(m_dictWin);
    m_dictLabel->setObjectName(QStringLiteral("labelDictFind"));
    m_dictLabel->setWordWrap(true);
    m_dictLabel->setTextFormat(Qt::RichText);
    m_dictLabel->setStyleSheet(
        QStringLiteral("color: rgb(56, 56, 56);font: 12pt \"Ubuntu\";padding: 10px;"
                       "background-color: rgb(254, 255, 226);border-radius: 5px;border-width: 2px;"
                       "border-style: solid;border-color: rgb(10, 120, 203);"));
    dictLayout->addWidget(m_dictLabel);

    m_auxWin = new QLabel(nullptr, popupFlags);
    m_auxWin->setObjectName(QStringLiteral("auxWin"));
    m_auxWin->setAttribute(Qt::WA_TranslucentBackground);
    m_auxWin->setAttribute(Qt::WA_ShowWithoutActivating);
    m_auxWin->setStyleSheet(QStringLiteral("color:rgb(136, 138, 133);"));
    m_auxWin->hide();
    m_auxHideTimer = new QTimer(this);
    m_auxHideTimer->setSingleShot(true);
    m_auxHideTimer->setInterval(500);
    connect(m_auxHideTimer, &QTimer::timeout, m_auxWin, &QWidget::hide);

    m_dict = new DictQuery(this);

    build_candidate_table();

    const QList<QWidget *> children = findChildren<QWidget *>();
    for (QWidget *w : children)
        w->installEventFilter(this);

    slot_load_setting_data();
    // The cells go into the table when the window is first polished or
    // first gets candidates, see place_candidate_items().
    move(startPos);

    m_caretTimer = new QTimer(this);
    m_caretTimer->setInterval(1000);
    connect(m_caretTimer, &QTimer::timeout, this, &InputWin::slot_caret_blink);

    install_candidate_accessibility();
    m_announcer = new CandidateAnnouncer(this);
}

InputWin::~InputWin()
{
    delete m_dictWin;
    delete m_auxWin;
}

void InputWin::build_form()
{
    setObjectName(QStringLiteral("InputWin"));
    // Lets scripts and tests find the window on the display.
    setWindowTitle(QStringLiteral("InputWin"));
    auto *horizontalLayout_2 = new QHBoxLayout(this);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    horizontalLayout_2->setSpacing(0);

    m_frameTop = new QFrame(this);
    m_frameTop->setObjectName(QStringLiteral("frameTop"));
    m_frameTop->setStyleSheet(QStringLiteral("border:none"));
    m_frameTop->setCursor(Qt::OpenHandCursor);
    m_frameTop->setFrameShape(QFrame::NoFrame);
    horizontalLayout_2->addWidget(m_frameTop);

    m_frameBg = new CandidateFrame(m_frameTop);
    m_frameBg->setObjectName(QStringLiteral("frameBg"));
    m_frameBg->setCursor(Qt::OpenHandCursor);
    m_frameBg->setFrameShape(QFrame::NoFrame);
    auto *horizontalLayout_4 = new QHBoxLayout(m_frameBg);
    horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
    horizontalLayout_4->setContentsMargins(0, 0, 0, 0);
    horizontalLayout_4->setSpacing(0);
    auto *horizontalLayout_3 = new QHBoxLayout();
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setSpacing(0);
    horizontalLayout_4->addLayout(horizontalLayout_3);

    auto makeLabel = [this](QWidget *parent, const char *name) {
        auto *l = new QLabel(parent);
        l->setObjectName(QLatin1String(name));
        l->setCursor(Qt::OpenHandCursor);
        return l;
    };
    m_labelLeft = makeLabel(m_frameBg, "labelLeft");
    horizontalLayout_3->addWidget(m_labelLeft);
    auto *verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    horizontalLayout_3->addLayout(verticalLayout);
    m_labelTop = makeLabel(m_frameBg, "labelTop");
    verticalLayout->addWidget(m_labelTop);

    m_frameText = new QFrame(m_frameBg);
    m_frameText->setObjectName(QStringLiteral("frameText"));
    m_frameText->setCursor(Qt::OpenHandCursor);
    m_frameText->setFrameShape(QFrame::NoFrame);
    verticalLayout->addWidget(m_frameText);
    auto *horizontalLayout = new QHBoxLayout(m_frameText);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setContentsMargins(10, 0, 10, 0);
    horizontalLayout->setSpacing(0);
    auto *vLayoutText = new QVBoxLayout();
    vLayoutText->setObjectName(QStringLiteral("vLayoutText"));
    vLayoutText->setSpacing(0);
    horizontalLayout->addLayout(vLayoutText);

    auto *hLayoutPreEdit = new QHBoxLayout();
    hLayoutPreEdit->setObjectName(QStringLiteral("hLayoutPreEdit"));
    hLayoutPreEdit->setContentsMargins(5, 5, 0, 0);
    m_labelPreEdit = new PreeditLabel(m_frameText);
    m_labelPreEdit->setObjectName(QStringLiteral("labelPreEdit"));
    m_labelPreEdit->setCursor(Qt::OpenHandCursor);
    // Always rich text: the preedit is escaped and the caret is a coloured
    // mark. Guessed from the text, a preedit such as "<b>x" would be drawn
    // as markup until the first caret update.
    m_labelPreEdit->setTextFormat(Qt::RichText);
    hLayoutPreEdit->addWidget(m_labelPreEdit);
    m_btnCharWidth = new QPushButton(m_frameText);
    m_btnCharWidth->setObjectName(QStringLiteral("btnCharWidth"));
    m_btnCharWidth->setFixedSize(20, 20);
    m_btnCharWidth->setCursor(Qt::PointingHandCursor);
    m_btnCharWidth->setFocusPolicy(Qt::NoFocus);
    hLayoutPreEdit->addWidget(m_btnCharWidth);
    m_btnMark = new QPushButton(m_frameText);
    m_btnMark->setObjectName(QStringLiteral("btnMark"));
    m_btnMark->setFixedSize(20, 20);
    m_btnMark->setCursor(Qt::PointingHandCursor);
    m_btnMark->setFocusPolicy(Qt::NoFocus);
    hLayoutPreEdit->addWidget(m_btnMark);
    vLayoutText->addLayout(hLayoutPreEdit);

    m_tableWidget = new QTableWidget(m_frameText);
    m_tableWidget->setObjectName(QStringLiteral("tableWidget"));
    m_tableWidget->setMinimumWidth(250);
    vLayoutText->addWidget(m_tableWidget);

    auto *hLayoutPrompt = new QHBoxLayout();
    hLayoutPrompt->setObjectName(QStringLiteral("hLayoutPrompt"));
    m_labelPrompt = makeLabel(m_frameText, "labelPrompt");
    m_labelPrompt->setAlignment(Qt::AlignCenter);
    m_labelPrompt->setWordWrap(false);
    hLayoutPrompt->addWidget(m_labelPrompt);
    vLayoutText->addLayout(hLayoutPrompt);

    m_labelBottom = makeLabel(m_frameBg, "labelBottom");
    verticalLayout->addWidget(m_labelBottom);
    m_labelRight = makeLabel(m_frameBg, "labelRight");
    horizontalLayout_3->addWidget(m_labelRight);

    m_frameBg->set_piece_widgets(m_labelTop, m_labelBottom, m_labelLeft, m_labelRight, m_frameText);

    connect(m_btnCharWidth, &QPushButton::clicked, this, &InputWin::on_btnCharWidth_clicked);
    connect(m_btnMark, &QPushButton::clicked, this, &InputWin::on_btnMark_clicked);
}

namespace {
// The table's cells are widgets over items that hold nothing; drawing those
// empty items through the style sheets on every repaint draws nothing
// visible. Their size still counts in a column's width; being empty, they
// all have the same, until the fonts or the style change.
class EmptyItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *, const QStyleOptionViewItem &, const QModelIndex &) const override {}
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!m_size.isValid())
            m_size = QStyledItemDelegate::sizeHint(option, index);
        return m_size;
    }
    void forget_size() { m_size = QSize(); }

private:
    mutable QSize m_size;
};
} // namespace

void InputWin::build_candidate_table()
{
    QTableWidget *t = m_tableWidget;
    // Headers hidden first: making the columns of a table with a visible
    // header measures the header's font for each.
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->setRowCount(kTableRows);
    t->setColumnCount(kTableColumns);
    t->setShowGrid(false);
    t->setFrameShape(QFrame::NoFrame);
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setFocusPolicy(Qt::NoFocus);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setAutoScroll(false);
    t->setItemDelegate(new EmptyItemDelegate(t));
    // Transparent without an image: a stretched transparent border image
    // cascades to every cell and label of the table and costs a scaled image
    // blend over each of them on every repaint, i.e. on every keystroke.
    // Set after the rows and columns are made: with a sheet on the table,
    // making the header sections goes through the style-sheet style for each.
    t->setStyleSheet(QStringLiteral("background: transparent;"));

    auto addCell = [this, t](int row, int column) {
        auto *item = new CandidateItem(row, column, t->viewport());
        item->set_word_text_cursor();
        connect(item, &CandidateItem::signal_cursor_hover, this, &InputWin::slot_dict_find);
        return item;
    };
    for (int c = 0; c < kMaxCandidates; ++c)
        m_rowCells[c] = addCell(0, c);
    m_columnCells[0] = m_rowCells[0];
    for (int r = 1; r < kMaxCandidates; ++r)
        m_columnCells[r] = addCell(r, 0);

    auto makePageButton = [t](const char *name) {
        auto *b = new QPushButton(t);
        b->setObjectName(QLatin1String(name));
        b->setFixedWidth(20);
        // Given a size before the table shows it: a child shown without one
        // is sized to its size hint, which for a push button lays out sample
        // text and so loads the font's shaping tables long before any text
        // is drawn. The table sets the real geometry from the cell anyway.
        b->resize(20, 20);
        b->setCursor(Qt::PointingHandCursor);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFlat(true);
        return b;
    };
    m_btnPrevPage = makePageButton("btnPrevPage");
    m_btnNextPage = makePageButton("btnNextPage");
    t->setCellWidget(0, kPrevColumn, m_btnPrevPage);
    t->setCellWidget(0, kNextColumn, m_btnNextPage);
    connect(m_btnPrevPage, &QPushButton::clicked, this, &InputWin::slot_btnPrevPage_clicked);
    connect(m_btnNextPage, &QPushButton::clicked, this, &InputWin::slot_btnNextPage_clicked);
    connect(t, &QTableWidget::cellClicked, this, &InputWin::on_tableWidget_cellClicked);
}

void InputWin::place_candidate_items()
{
    // Placing a cell shows and polishes it (its labels' sheets, fonts and
    // layout), the largest part of building this window; done once, when the
    // window is first polished or first gets candidates, and never before
    // the cells' fonts and colours are set, which would polish them again.
    if (m_cellsPlaced)
        return;
    m_cellsPlaced = true;
    for (int c = 0; c < kMaxCandidates; ++c)
        m_tableWidget->setCellWidget(0, c, m_rowCells[c]);
    for (int r = 1; r < kMaxCandidates; ++r)
        m_tableWidget->setCellWidget(r, 0, m_columnCells[r]);
}

CandidateItem *InputWin::cell(int row, int column) const
{
    if (row == 0 && column >= 0 && column < kMaxCandidates)
        return m_rowCells[column];
    if (column == 0 && row >= 0 && row < kMaxCandidates)
        return m_columnCells[row];
    return qobject_cast<CandidateItem *>(m_tableWidget->cellWidget(row, column));
}

CandidateItem *InputWin::candidate_item(int index) const
{
    return m_dispMode == CANDIWIN_VERTICAL ? cell(index, 0) : cell(0, index);
}

bool InputWin::caret_timer_active() const
{
    return m_caretTimer && m_caretTimer->isActive();
}

// ---- kimpanel ----------------------------------------------------------------

void InputWin::slot_kim_Enable(bool) {}

void InputWin::show_for_typing()
{
    flush_layout();
    if (isHidden() && !m_hideWin && !PanelStatus::is_extern_im())
        show();
}

void InputWin::slot_kim_ShowPreedit(bool toShow)
{
    if (toShow) {
        show_for_typing();
        return;
    }
    if (m_userWordMode) {
        close_user_word_operation_prompt();
    } else {
        hide();
        m_caretTimer->stop();
    }
}

void InputWin::slot_kim_ShowAux(bool toShow)
{
    if (!toShow)
        return;
    m_auxWin->move(m_spot);
    m_auxWin->show();
    m_auxHideTimer->start();
}

void InputWin::slot_kim_ShowLookupTable(bool toShow)
{
    if (toShow)
        show_for_typing();
}

void InputWin::slot_kim_UpdateLookupTableCursor(int) {}

void InputWin::slot_kim_UpdateLookupTable(const QStringList &labels, const QStringList &candidates,
                                          const QStringList &, bool hasPrev, bool hasNext)
{
    place_candidate_items();
    int count = labels.size();
    if (candidates.size() != labels.size()) {
        // Only complete pairs can be drawn: a label without a word or a word
        // without a label would shift every candidate after it.
        qWarning() << "lookup table has" << labels.size() << "labels but" << candidates.size()
                   << "candidates, showing the complete pairs only!";
        count = qMin(labels.size(), candidates.size());
    }
    m_candidateCount = count;

    if (count <= kMaxCandidates) {
        const int wanted = Settings::get_candidate_word_count();
        if (count < wanted)
            m_shownCount = PanelStatus::is_extern_im() ? count : qMin(wanted, kMaxCandidates);
        else
            m_shownCount = count;
    } else {
        qWarning().nospace() << "candidate word number is over " << kMaxCandidates << "!";
    }

    const bool vertical = m_dispMode == CANDIWIN_VERTICAL;
    const QChar sep = m_separateChar ? QChar::fromLatin1(m_separateChar) : QLatin1Char('.');
    for (int i = 0; i < kMaxCandidates; ++i) {
        CandidateItem *item = vertical ? cell(i, 0) : cell(0, i);
        const bool used = i < count;
        bool changed;
        if (used) {
            const QStringList parts = candidates.at(i).split(QLatin1Char(':'));
            const QString word = parts.value(0);
            const QString hint = parts.value(1);
            QString label = labels.at(i);
            label.replace(QLatin1Char('.'), sep);
            label = QLatin1Char(' ') + label + QStringLiteral("  ");
            changed = item->set_text(label, word, hint);
        } else {
            changed = item->clear_text();
        }
        if (vertical) {
            if (m_tableWidget->isRowHidden(i) == used) {
                m_tableWidget->setRowHidden(i, !used);
                changed = true;
            }
        } else if (m_tableWidget->isColumnHidden(i) == used) {
            m_tableWidget->setColumnHidden(i, !used);
            changed = true;
        }
        if (changed)
            m_dirtyColumns |= 1u << (vertical ? 0 : i);
    }

    if (hasPrev && !hasNext) {
        set_page_button(m_btnPrevPage, true, m_skin.prev1PageIco);
        set_page_button(m_btnNextPage, false, m_skin.next0PageIco);
    } else if (hasPrev && hasNext) {
        set_page_button(m_btnPrevPage, true, m_skin.prev1PageIco);
        set_page_button(m_btnNextPage, true, m_skin.next1PageIco);
    } else if (!hasPrev && hasNext) {
        set_page_button(m_btnPrevPage, false, m_skin.prev0PageIco);
        set_page_button(m_btnNextPage, true, m_skin.next1PageIco);
    } else {
        m_btnPrevPage->setEnabled(false);
        m_btnNextPage->setEnabled(false);
        set_style_sheet_if_changed(m_btnPrevPage, QString());
        set_style_sheet_if_changed(m_btnNextPage, QString());
    }

    handle_candiwin_op_help_info();
    request_layout();
    m_announcer->schedule();
}

void InputWin::slot_kim_SetLookupTable(const QStringList &labels, const QStringList &candidates,
                                       const QStringList &attrs, bool hasPrev, bool hasNext,
                                       int cursor)
{
    slot_kim_UpdateLookupTable(labels, candidates, attrs, hasPrev, hasNext);
    // fcitx 4 keeps the first candidate in front, as it always was; fcitx 5
    // moves its cursor (arrow keys) and the highlight follows.
    set_highlighted(PanelStatus::is_fcitx5() ? highlighted_candidate(cursor, m_candidateCount) : 0);
}

void InputWin::set_highlighted(int index)
{
    if (index == m_highlighted)
        return;
    const int old = m_highlighted;
    m_highlighted = index;
    // Only the two cells whose colours change get a new sheet.
    apply_word_colors(old);
    apply_word_colors(index);
}

void InputWin::set_page_button(QPushButton *btn, bool enabled, const QString &icon)
{
    btn->setEnabled(enabled);
    set_style_sheet_if_changed(btn, kPageIconStyle.arg(icon));
}

void InputWin::slot_kim_UpdatePreeditText(const QString &text, const QString &)
{
    if (text.size() > kMaxPreeditUnits) {
        qWarning() << "preedit text of" << text.size() << "units is cut to" << kMaxPreeditUnits;
        m_preeditText = cut_text(text, kMaxPreeditUnits);
    } else {
        m_preeditText = text;
    }
    set_preedit_label(preedit_display_html(m_preeditText, PanelStatus::is_extern_im()), true);
    // The caret mark belongs to the previous text: a blink before the next
    // caret update must not bring that text back.
    m_caretPos = -1;
    if (!m_caretTimer->isActive() && !PanelStatus::is_extern_im()) {
        m_caretTimer->start(1000);
        m_caretVisible = false;
    }
    handle_candiwin_op_help_info();
    request_layout();
    m_announcer->schedule();
}

void InputWin::slot_kim_UpdatePreeditCaret(int pos)
{
    const bool externIm = PanelStatus::is_extern_im();
    const PreeditCaretText r = escape_preedit_caret(m_preeditText, pos, externIm);
    if (r.caretPos < 0) {
        m_caretPos = -1;
        m_caretBefore.clear();
        m_caretAfter.clear();
        return;
    }
    m_caretBefore = r.before;
    m_caretAfter = r.after;
    m_caretPos = r.caretPos;
    m_caretVisible = true;
    show_preedit_caret(true);
    if (!externIm)
        m_caretTimer->start(1000);
}

void InputWin::show_preedit_caret(bool mayResize)
{
    set_preedit_label(m_caretBefore + caret_mark(m_caretVisible) + m_caretAfter, mayResize);
}

void InputWin::set_preedit_label(const QString &html, bool mayResize)
{
    // A keystroke sets the preedit twice (text, then caret), and the label
    // lays its rich text out again for each; coalescing, only the last text
    // reaches it, with the layout that the keystroke asks for anyway.
    if (m_coalesceLayout && mayResize) {
        m_pendingPreedit = html;
        m_preeditPending = true;
        request_layout();
        return;
    }
    m_preeditPending = false;
    m_labelPreEdit->setText(html);
}

void InputWin::slot_caret_blink()
{
    if (m_caretPos < 0)
        return;
    m_caretVisible = !m_caretVisible;
    show_preedit_caret(false); // the mark keeps its width: no layout
}

void InputWin::slot_kim_UpdateAux(const QString &text, const QString &)
{
    m_auxWin->setText(text);
    m_auxWin->adjustSize();
}

// fcitx gives the cursor in device pixels, which differ from the logical
// pixels widgets move in on a scaled screen.
void InputWin::slot_kim_UpdateSpotLocation(int x, int y)
{
    m_spotTop = screens::logical_from_device(QPoint(x, y));
    m_spotHeight = -1;
    m_spot = m_spotTop;
    place_at_spot();
}

void InputWin::slot_kim_SetSpotLocation(int x, int y, int, int h)
{
    m_spotTop = screens::logical_from_device(QPoint(x, y));
    const qint64 foot = qMin<qint64>(qint64(y) + qMax(0, h), std::numeric_limits<int>::max());
    const QPoint footLogical = screens::logical_from_device(QPoint(x, int(foot)));
    m_spotHeight = qMax(0, footLogical.y() - m_spotTop.y());
    m_spot = QPoint(m_spotTop.x(), footLogical.y());
    place_at_spot();
}

void InputWin::place_at_spot()
{
    flush_layout(); // placed by the size it is about to have
    m_atSpot = m_cursorFollow;
    if (m_atSpot)
        move(candidate_window_pos(m_spotTop, m_spotHeight, size(), screens::monitor_at(m_spotTop)));
}

QSize InputWin::screen_size() const
{
    return screens::primary_monitor().size();
}

void InputWin::slot_kim_UpdateScreen(int) {}
void InputWin::slot_kim_UpdateProperty(const QString &) {}
void InputWin::slot_kim_RegisterProperties(const QStringList &) {}
void InputWin::slot_kim_ExecDialog(const QString &) {}
void InputWin::slot_kim_ExecMenu(const QStringList &) {}

// ---- sizing -------------------------------------------------------------------

void InputWin::set_coalesce_layout(bool on)
{
    m_coalesceLayout = on;
    if (!on)
        flush_layout();
}

void InputWin::request_layout()
{
    if (!m_coalesceLayout) {
        auto_adjust_candi_win_geometry();
        return;
    }
    m_layoutPending = true;
    if (!m_layoutTimer->isActive())
        m_layoutTimer->start();
}

void InputWin::flush_layout()
{
    if (m_layoutPending)
        auto_adjust_candi_win_geometry();
}

void InputWin::auto_adjust_candi_win_geometry()
{
    m_layoutPending = false;
    m_layoutTimer->stop();
    if (m_preeditPending) {
        m_preeditPending = false;
        m_labelPreEdit->setText(m_pendingPreedit);
    }
    place_candidate_items(); // the column widths follow the cells
    const int h = m_rowHeight;
    int height = qMax(h, m_btnCharWidth->height());
    if (m_dispMode == CANDIWIN_HORIZONTAL) {
        height += h;
    } else if (m_dispMode == CANDIWIN_VERTICAL) {
        height += h * m_shownCount;
        if (m_showOpRemindInfo && !m_labelPrompt->isHidden())
            height += h;
    }
    height += m_labelTop->minimumHeight() + m_labelBottom->minimumHeight() + 15;

    fit_changed_columns();
    // The spare column is counted at its own width; what it is given to
    // fill the window is added below.
    int columnSum = m_spareWidth;
    for (int c = 0; c < kTableColumns; ++c) {
        if (c != kSpareColumn)
            columnSum += m_tableWidget->columnWidth(c);
    }
    int inner = 250;
    if (!m_labelPrompt->isHidden())
        inner = qMax(inner, m_labelPrompt->sizeHint().width());
    inner = qMax(inner, m_labelPreEdit->sizeHint().width() + m_btnCharWidth->width() +
                            m_btnMark->width() + 30);
    inner = qMax(inner, columnSum);
    const int spare = m_spareWidth + inner - columnSum;
    if (m_tableWidget->columnWidth(kSpareColumn) != spare)
        m_tableWidget->setColumnWidth(kSpareColumn, spare);
    const int width = inner + 10 + 10 + m_labelLeft->minimumWidth() + m_labelRight->minimumWidth();

    m_winWidth = width;
    m_winHeight = height;
    m_frameBg->resize(width, height);
    resize(m_frameBg->size());

    // Following the cursor, the window belongs to the cursor's monitor and
    // is placed from the spot again; moved away by the user, to the monitor
    // it is on.
    if (m_atSpot && m_cursorFollow) {
        const QRect monitor = screens::monitor_at(m_spotTop);
        move(keep_candidate_inside(candidate_window_pos(m_spotTop, m_spotHeight, size(), monitor),
                                   size(), monitor));
    } else {
        move(keep_candidate_inside(pos(), size(), screens::monitor_at(geometry().center())));
    }
}

void InputWin::remeasure_all_columns()
{
    m_dirtyColumns = kAllColumns;
    m_headerWidths.clear();
    static_cast<EmptyItemDelegate *>(m_tableWidget->itemDelegate())->forget_size();
}

void InputWin::fit_changed_columns()
{
    // Measuring a column asks every cell widget and the item delegate of
    // the column for its size through the style sheets: only columns whose
    // cells changed are measured again, and hidden ones once they show.
    if (m_headerWidths.isEmpty())
        m_headerWidths.fill(-1, kTableColumns);
    for (int c = 0; c < kTableColumns; ++c) {
        const quint32 bit = 1u << c;
        if (!(m_dirtyColumns & bit) || m_tableWidget->isColumnHidden(c))
            continue;
        m_dirtyColumns &= ~bit;
        // What resizeColumnToContents() does, with the hidden header's part
        // kept: it measures the header's section text through the style
        // each time, and that never changes with the candidates.
        if (m_headerWidths[c] < 0)
            m_headerWidths[c] = m_tableWidget->horizontalHeader()->sectionSizeHint(c);
        const QAbstractItemView *view = m_tableWidget; // where the measure is public
        m_tableWidget->setColumnWidth(c, qMax(view->sizeHintForColumn(c), m_headerWidths[c]));
        if (c == kSpareColumn)
            m_spareWidth = m_tableWidget->columnWidth(c);
    }
}

// ---- user-word prompt -----------------------------------------------------------

void InputWin::show_user_word_operation_prompt(int mode, const QString &word, const QString &code)
{
    // A layout still pending for the candidates must not resize the prompt.
    flush_layout();
    if (!m_userWordMode) {
        m_userWordMode = true;
        m_btnCharWidth->hide();
        m_btnMark->hide();
        m_tableWidget->hide();
        m_labelPrompt->show();
        // The word and code are shown as typed, two spaces and all.
        m_labelPreEdit->setTextFormat(Qt::PlainText);
    }
    m_labelPreEdit->setText(word + QStringLiteral("  『") + code + QStringLiteral("』"));
    m_labelPrompt->setText(
        mode != 0 ? QStringLiteral("按←和→修改词长，Enter确认，Esc放弃，Ctrl+Enter自定义编码")
                  : QStringLiteral("按Enter删除词组，Esc放弃"));
    const QSize a = m_labelPreEdit->sizeHint();
    const QSize b = m_labelPrompt->sizeHint();
    m_frameBg->resize(qMax(a.width(), b.width()) + 30, a.height() + b.height() + 15);
    resize(m_frameBg->size());
    if (m_cursorFollow)
        move(m_spot);
    show();
}

void InputWin::close_user_word_operation_prompt()
{
    m_userWordMode = false;
    m_labelPreEdit->setTextFormat(Qt::RichText);
    m_btnCharWidth->show();
    m_btnMark->show();
    m_tableWidget->show();
    set_display_mode(m_dispMode);
    if (!(m_showOpRemindInfo && m_dispMode == CANDIWIN_VERTICAL))
        m_labelPrompt->clear();
    hide();
}

// ---- display mode, settings, skin ----------------------------------------------

void InputWin::set_display_mode(CandiWinDispMode mode)
{
    remeasure_all_columns();
    if (mode == CANDIWIN_HORIZONTAL) {
        for (int c = 0; c < kMaxCandidates; ++c)
            m_tableWidget->setColumnHidden(c, false);
        m_tableWidget->setRowHidden(0, false);
        for (int r = 1; r < kTableRows; ++r)
            m_tableWidget->setRowHidden(r, true);
        m_labelPrompt->hide();
    } else if (mode == CANDIWIN_VERTICAL) {
        for (int r = 0; r < kTableRows; ++r)
            m_tableWidget->setRowHidden(r, false);
        m_tableWidget->setColumnHidden(0, false);
        for (int c = 1; c < kMaxCandidates; ++c)
            m_tableWidget->setColumnHidden(c, true);
        if (m_showOpRemindInfo) {
            m_labelPrompt->show();
        } else {
            m_labelPrompt->clear();
            m_labelPrompt->hide();
        }
    }
}

void InputWin::slot_load_setting_data()
{
    m_separateChar = Settings::get_separate_char();
    m_candiCharCount = Settings::get_candi_char_count();
    m_cursorFollow = Settings::get_cursor_follow_flg();
    m_hideWin = Settings::get_hide_candiWin_flg();
    m_radius = Settings::get_radius();
    m_transparency = qBound(0, Settings::get_candi_win_transparency(), 100);
    setWindowOpacity(1.0 - m_transparency / 100.0);

    const CandiWinDispMode oldMode = m_dispMode;
    m_showOpRemindInfo = Settings::get_show_op_remind_info_flg();
    m_labelPrompt->setVisible(m_showOpRemindInfo && oldMode == CANDIWIN_VERTICAL);

    const CandiWinDispMode mode = Settings::get_candidate_win_disp_mode();
    if (mode == CANDIWIN_HORIZONTAL || mode == CANDIWIN_VERTICAL)
        m_dispMode = mode;
    set_display_mode(mode);

    const QFont font = Settings::get_candidate_text_font();
    m_auxWin->setFont(font);
    m_labelPreEdit->setFont(font);
    m_labelPrompt->setFont(font);
    for (int i = 0; i < kMaxCandidates; ++i) {
        // The first cell is in both the row and the column.
        for (CandidateItem *item : {cell(0, i), i > 0 ? cell(i, 0) : nullptr}) {
            if (!item)
                continue;
            item->set_text_font(font);
            item->set_disp_max_char_count(m_candiCharCount);
        }
    }
    // Also when the skin below fails to load and keeps its old pictures.
    apply_text_colors();

    // Row heights depend on the font only: set them here, not per keystroke.
    m_rowHeight = QFontMetrics(font).height() + 10;
    const int h = m_rowHeight;
    m_labelPreEdit->setFixedHeight(h);
    m_labelPrompt->setFixedHeight(h);
    for (int r = 0; r < kTableRows; ++r)
        m_tableWidget->setRowHeight(r, h);
    for (int i = 0; i < kMaxCandidates; ++i) {
        cell(0, i)->setFixedHeight(h);
        cell(i, 0)->setFixedHeight(h);
    }
    m_btnPrevPage->setFixedHeight(h);
    m_btnNextPage->setFixedHeight(h);

    const QString skinId = DesktopColorScheme::skin_for(Settings::get_cur_skin_id());
    if (skinId == m_curSkinId)
        update_skin();
    else
        slot_load_skin(skinId);
}

void InputWin::slot_load_skin(const QString &choice)
{
    const QString skinId = DesktopColorScheme::skin_for(choice);
    if (skinId == m_curSkinId)
        return;
    m_curSkinId = skinId;
    const bool ok = read_skin_input_win(skin_dir_for(skinId), &m_skin);
    // Without any skin ever read, the colour frame must still be drawn.
    if (ok || !m_skinApplied)
        update_skin();
}

void InputWin::apply_text_colors()
{
    // A skin that names its own text colours (light text on a dark frame)
    // takes them over from the colour settings, as its pictures take over
    // the background.
    const auto pick = [](const QColor &fromSkin, const QColor &fallback) {
        return fromSkin.isValid() ? fromSkin : fallback;
    };
    const QColor wordColor =
        pick(m_skin.candiWordTextColor, Settings::get_candidate_word_text_color());
    const QColor promptColor =
        pick(m_skin.candiPromptTextColor, Settings::get_candidate_prompt_text_color());
    set_style_sheet_if_changed(m_labelPreEdit, transparent_label_style(wordColor));
    set_style_sheet_if_changed(m_labelPrompt, transparent_label_style(promptColor));
    for (int i = 0; i < kMaxCandidates; ++i) {
        apply_word_colors(i);
        for (CandidateItem *item : {cell(0, i), i > 0 ? cell(i, 0) : nullptr}) {
            if (item)
                item->set_prompt_text_color(promptColor);
        }
    }
}

void InputWin::apply_word_colors(int index)
{
    if (index < 0 || index >= kMaxCandidates)
        return;
    const auto pick = [](const QColor &fromSkin, const QColor &fallback) {
        return fromSkin.isValid() ? fromSkin : fallback;
    };
    const QColor wordColor =
        pick(m_skin.candiWordTextColor, Settings::get_candidate_word_text_color());
    const QColor highlight = pick(m_skin.candiHighlightColor, QColor(0x37, 0x7E, 0xEC, 255));
    // The candidate at fcitx's cursor (the first one unless fcitx moves it)
    // stands out.
    for (CandidateItem *item : {cell(0, index), index > 0 ? cell(index, 0) : nullptr}) {
        if (item)
            item->set_word_colors(index == m_highlighted ? highlight : wordColor, highlight);
    }
}

void InputWin::update_skin()
{
    m_skinApplied = true;
    remeasure_all_columns();
    apply_text_colors();
    if (m_curSkinId != QLatin1String("default")) {
        set_fixed_border(m_labelTop, -1, m_skin.bgTopImgHeight);
        set_fixed_border(m_labelBottom, -1, m_skin.bgBottomImgHeight);
        set_fixed_border(m_labelLeft, m_skin.bgLeftImgWidth, -1);
        set_fixed_border(m_labelRight, m_skin.bgRightImgWidth, -1);
        // The pieces' border images, from style sheets or painted.
        m_frameBg->set_pieces(m_skin);
    } else {
        for (QLabel *l : {m_labelTop, m_labelBottom, m_labelLeft, m_labelRight})
            l->setFixedSize(0, 0);
        FrameLook look = frame_look_from_settings();
        // The radius is the copy taken with the window's other settings.
        look.radius = m_radius;
        m_frameBg->set_look(look);
    }
    slot_update_charWidth_btn_ico();
    slot_update_mark_btn_ico();
    set_style_sheet_if_changed(m_btnPrevPage, kPageIconStyle.arg(m_skin.prev0PageIco));
    set_style_sheet_if_changed(m_btnNextPage, kPageIconStyle.arg(m_skin.next0PageIco));
}

void InputWin::slot_update_charWidth_btn_ico()
{
    set_style_sheet_if_changed(m_btnCharWidth,
                               border_image(PanelStatus::get_char_width_mode() == WIDTH_FULL
                                                ? m_skin.fullIco
                                                : m_skin.halfIco));
}

void InputWin::slot_update_mark_btn_ico()
{
    set_style_sheet_if_changed(m_btnMark, border_image(PanelStatus::get_mark_mode() == MARK_CN
                                                           ? m_skin.cnMarkIco
                                                           : m_skin.enMarkIco));
}

// ---- hint line ------------------------------------------------------------------

void InputWin::handle_candiwin_op_help_info()
{
    if (m_dispMode != CANDIWIN_VERTICAL || !m_showOpRemindInfo)
        return;
    if (PanelStatus::is_extern_im()) {
        if (!m_labelPrompt->isHidden()) {
            m_labelPrompt->clear();
            m_labelPrompt->hide();
        }
        return;
    }
    set_candiwin_op_help_info();
    if (m_labelPrompt->isHidden())
        m_labelPrompt->show();
}

void InputWin::set_candiwin_op_help_info()
{
    if (m_preeditText.isEmpty())
        return;
    auto keyCode = [](SingleShortcutKey k) {
        return Settings::get_singleShortcutKey_name_1(k).toInt();
    };
    auto keyName = [](SingleShortcutKey k) { return Settings::get_singleShortcutKey_name(k); };
    HintInputs in;
    in.preedit = m_preeditText;
    in.hasCandidates = m_candidateCount > 0;
    in.tempEnglishKey = keyCode(Settings::get_tmp_english_shortcutkey());
    in.shortcutInputKey = keyCode(Settings::get_quick_input_shortcutkey());
    in.tempPinyinKey = keyCode(Settings::get_tmp_pinyin_shortcutkey());
    in.tempEnglishName = keyName(Settings::get_tmp_english_shortcutkey());
    in.shortcutInputName = keyName(Settings::get_quick_input_shortcutkey());
    in.tempPinyinName = keyName(Settings::get_tmp_pinyin_shortcutkey());
    in.recodeSelectKey = int(Settings::get_recode_select_key());
    in.candiPageKey = int(Settings::get_candi_page_key());
    in.cnEnSwitch = int(Settings::get_ceSwitchShortcutkey_shortcutkey());
    const quint32 random = QRandomGenerator::global()->generate();
    // Only the drawn tip needs a function's key name.
    const quint32 value = random % 25;
    if (value >= 6 && value <= 18) {
        for (int f = 0; f < 13; ++f)
            in.customFuncKeyNames << QStringLiteral("无");
        in.customFuncKeyNames[int(value) - 6] =
            Settings::get_customShortcutFunc_shortcutkey_name(CustomShortcutFunction(value - 6));
    }
    in.editionTitle = edition_title(g_cpuType);
    m_labelPrompt->setText(candiwin_hint_text(in, random));
}

// ---- dictionary popup --------------------------------------------------------------

void InputWin::slot_dict_find(const QString &wordText)
{
    if (PanelStatus::is_extern_im() || wordText.isEmpty())
        return;
    QString text;
    const QString explanation = m_dict->dict_query_word_paraphrase(wordText);
    if (!explanation.isEmpty()) {
        text = QStringLiteral("<p><font color='#ef2929'>【 %1 】</font></p>\n")
                   .arg(wordText.toHtmlEscaped()) +
               explanation;
    } else {
        QSet<uint> handled;
        const QVector<uint> chars = wordText.toUcs4();
        for (uint cp : chars) {
            if (handled.contains(cp))
                continue;
            handled.insert(cp);
            const QString ch = QString::fromUcs4(&cp, 1);
            const QStringList parts =
                m_dict->dict_query_word_wubi_pinyin(ch).split(QLatin1Char(';'));
            const QString twoSpaces = QStringLiteral("  ");
            if (parts.size() == 1 && !parts.at(0).isEmpty()) {
                text += QStringLiteral("<p><font color='#ef2929'>〔 %1 〕</font></p>\n  编码：%2\n")
                            .arg(ch.toHtmlEscaped(),
                                 QString(parts.at(0)).replace(QLatin1Char(','), twoSpaces));
            } else if (parts.size() == 2) {
                text +=
                    QStringLiteral(
                        "<p><font color='#ef2929'>〔 %1  〕</font></p>\n  编码：%2\n  拼音：%3\n")
                        .arg(ch.toHtmlEscaped(),
                             QString(parts.at(0)).replace(QLatin1Char(','), twoSpaces),
                             QString(parts.at(1)).replace(QLatin1Char(','), twoSpaces));
            }
        }
    }
    text.replace(QLatin1Char('\n'), QStringLiteral("<p></p>"));
    if (text.isEmpty())
        return;
    m_dictLabel->setText(text);
    show_dict_find_win();
}

void InputWin::show_dict_find_win()
{
    m_dictLabel->adjustSize();
    m_dictWin->adjustSize();
    const QPoint mouse = QCursor::pos();
    m_dictWin->move(tip_pos(mouse, m_dictWin->size(), screens::monitor_at(mouse), 15));
    m_dictWin->show();
}

// ---- buttons and mouse -------------------------------------------------------------

void InputWin::slot_btnPrevPage_clicked()
{
    emit signal_candidate_page_up();
}

void InputWin::slot_btnNextPage_clicked()
{
    emit signal_candidate_page_down();
}

void InputWin::on_btnCharWidth_clicked()
{
    emit signal_btn_charWidth_clicked();
}

void InputWin::on_btnMark_clicked()
{
    emit signal_btn_mark_clicked();
}

void InputWin::on_tableWidget_cellClicked(int row, int column)
{
    if (m_dispMode == CANDIWIN_HORIZONTAL) {
        if (row == 0 && column < m_shownCount && column < kMaxCandidates)
            emit signal_candidate_select(column);
    } else if (m_dispMode == CANDIWIN_VERTICAL) {
        if (column == 0 && row < m_shownCount)
            emit signal_candidate_select(row);
    }
}

bool InputWin::event(QEvent *event)
{
    if (event->type() == QEvent::Polish)
        place_candidate_items();
    return QWidget::event(event);
}

bool InputWin::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton) {
            m_dragging = true;
            m_lastDragPos = me->globalPos();
        }
        break;
    }
    case QEvent::MouseMove: {
        if (m_dragging) {
            auto *me = static_cast<QMouseEvent *>(event);
            const QPoint delta = me->globalPos() - m_lastDragPos;
            if (!delta.isNull()) {
                move(pos() + delta);
                m_lastDragPos = me->globalPos();
                m_dragged = true;
                m_atSpot = false;
            }
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton) {
            m_dragging = false;
            if (m_dragged) {
                m_dragged = false;
                return true;
            }
        }
        break;
    }
    case QEvent::Leave:
        if (watched->metaObject()->className() == QByteArrayLiteral("CandidateItem"))
            m_dictWin->hide();
        break;
    case QEvent::ContextMenu:
        if (!PanelStatus::is_extern_im()) {
            emit signal_open_context_menu();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
