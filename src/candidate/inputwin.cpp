#include "candidate/inputwin.h"

#include "candidate/candidateframe.h"
#include "candidate/candidateitem.h"
#include "candidate/candidatelogic.h"
#include "candidate/candidatepopups.h"
#include "candidate/hintline.h"
#include "candidate/inputwin_form.h"
#include "common/csscolor.h"
#include "common/datadir.h"
#include "common/placement.h"
#include "common/screens.h"
#include "common/stylesheet.h"
#include "common/windowdragger.h"
#include "settings/framelook.h"
#include "settings/settings.h"
#include "skin/framestyle.h"
#include "skin/skinchoice.h"
#include "status/panelstatus.h"

#include <QDebug>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <limits>

namespace {

constexpr quint32 kAllColumns = (1u << kTableColumns) - 1;
// A real preedit is a few dozen characters; anything longer is cut so that a
// runaway engine cannot make the window wider than any screen or stall the
// text layout on every keystroke.
constexpr int kMaxPreeditUnits = 200;

// A paging button's looks for the skin, in one sheet: the picture for a
// page to go to (enabled) or not (disabled), and none for a table of one
// page, which the button tells by being flat. The style reads both states
// when it paints, so paging that comes and goes never re-polishes it.
QString page_button_style(const QString &enabledIcon, const QString &disabledIcon)
{
    return QStringLiteral("QPushButton:!flat{border:none;background-position:center;"
                          "background-repeat:no-repeat;}"
                          "QPushButton:!flat:enabled{background-image:url(%1);}"
                          "QPushButton:!flat:disabled{background-image:url(%2);}")
        .arg(enabledIcon, disabledIcon);
}

// No picture behind the text: a stretched transparent border image looks
// the same but is scaled and blended over the whole label on every repaint.
QString transparent_label_style(const QColor &color)
{
    return QStringLiteral("background: transparent;color:%1;").arg(css_rgb(color));
}

// A skin that names its own text colours (light text on a dark frame) takes
// them over from the colour settings, as its pictures take over the
// background.
QColor pick(const QColor &fromSkin, const QColor &fallback)
{
    return fromSkin.isValid() ? fromSkin : fallback;
}

QString border_image(const QString &path)
{
    return QStringLiteral("border-image: url(%1);").arg(path);
}

} // namespace

InputWin::InputWin(QWidget *parent) : QWidget(parent)
{
    ui.setupUi(this);
    connect(ui.btnCharWidth, &QPushButton::clicked, this, &InputWin::on_btnCharWidth_clicked);
    connect(ui.btnMark, &QPushButton::clicked, this, &InputWin::on_btnMark_clicked);
    connect(ui.btnPrevPage, &QPushButton::clicked, this, &InputWin::slot_btnPrevPage_clicked);
    connect(ui.btnNextPage, &QPushButton::clicked, this, &InputWin::slot_btnNextPage_clicked);
    connect(ui.tableWidget, &QTableWidget::cellClicked, this,
            &InputWin::on_tableWidget_cellClicked);
    for (CandidateItem *item : ui.tableWidget->findChildren<CandidateItem *>())
        connect(item, &CandidateItem::signal_cursor_hover, this, &InputWin::slot_dict_find);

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
    m_dictWin = new DictPopup;
    m_auxWin = new AuxPopup;

    const QList<QWidget *> children = findChildren<QWidget *>();
    for (QWidget *w : children)
        w->installEventFilter(this);
    // Dragged by any part of it; the cells and buttons keep their clicks.
    new WindowDragger(this, WindowDragger::Grip::Children, [this](const QPoint &carried) {
        move(carried);
        m_atSpot = false;
    });

    slot_load_setting_data();
    // The cells go into the table when the window is first polished or
    // first gets candidates, see place_candidate_items().
    move(startPos);

    m_caretTimer = new QTimer(this);
    m_caretTimer->setInterval(1000);
    connect(m_caretTimer, &QTimer::timeout, this, &InputWin::slot_caret_blink);
}

InputWin::~InputWin()
{
    delete m_dictWin;
    delete m_auxWin;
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
        ui.tableWidget->setCellWidget(0, c, ui.rowCells[c]);
    for (int r = 1; r < kMaxCandidates; ++r)
        ui.tableWidget->setCellWidget(r, 0, ui.columnCells[r]);
}

CandidateItem *InputWin::cell(int row, int column) const
{
    if (row == 0 && column >= 0 && column < kMaxCandidates)
        return ui.rowCells[column];
    if (column == 0 && row >= 0 && row < kMaxCandidates)
        return ui.columnCells[row];
    return qobject_cast<CandidateItem *>(ui.tableWidget->cellWidget(row, column));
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
    if (toShow)
        m_auxWin->show_at(m_spot);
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
    // A table without a layout hint (fcitx 4, the engine): one fcitx 5 gave
    // earlier must not outlive it.
    slot_kim_SetLookupTableLayout(int(FrameworkLayoutHint::NotSet));
    show_lookup_table(labels, candidates, hasPrev, hasNext);
}

void InputWin::show_lookup_table(const QStringList &labels, const QStringList &candidates,
                                 bool hasPrev, bool hasNext)
{
    place_candidate_items();
    const CandidateRows rows =
        candidate_rows(labels, candidates, m_separateChar, Settings::get_candidate_word_count(),
                       PanelStatus::is_extern_im(), kMaxCandidates);
    if (rows.unpaired)
        qWarning() << "lookup table has" << labels.size() << "labels but" << candidates.size()
                   << "candidates, showing the complete pairs only!";
    if (rows.overflowing)
        qWarning().nospace() << "candidate word number is over " << kMaxCandidates << "!";
    m_candidateCount = rows.count;
    m_shownCount = rows.shown;

    const bool vertical = m_dispMode == CANDIWIN_VERTICAL;
    for (int i = 0; i < kMaxCandidates; ++i) {
        CandidateItem *item = vertical ? cell(i, 0) : cell(0, i);
        const bool used = i < rows.rows.size();
        bool changed =
            used ? item->set_text(rows.rows[i].label, rows.rows[i].word, rows.rows[i].hint)
                 : item->clear_text();
        if (vertical) {
            if (ui.tableWidget->isRowHidden(i) == used) {
                ui.tableWidget->setRowHidden(i, !used);
                changed = true;
            }
        } else if (ui.tableWidget->isColumnHidden(i) == used) {
            ui.tableWidget->setColumnHidden(i, !used);
            changed = true;
        }
        if (changed)
            m_dirtyColumns |= 1u << (vertical ? 0 : i);
    }

    ui.btnPrevPage->setEnabled(hasPrev);
    ui.btnNextPage->setEnabled(hasNext);
    const bool onePage = !hasPrev && !hasNext; // no paging pictures at all
    for (QPushButton *b : {ui.btnPrevPage, ui.btnNextPage}) {
        if (b->isFlat() != onePage)
            b->setFlat(onePage);
    }

    handle_candiwin_op_help_info();
    request_layout();
    emit signal_shown_content_changed();
}

void InputWin::slot_kim_SetLookupTable(const QStringList &labels, const QStringList &candidates,
                                       const QStringList &, bool hasPrev, bool hasNext, int cursor)
{
    show_lookup_table(labels, candidates, hasPrev, hasNext);
    // fcitx 4 keeps the first candidate in front, as it always was; fcitx 5
    // moves its cursor (arrow keys) and the highlight follows.
    set_highlighted(PanelStatus::is_fcitx5() ? highlighted_candidate(cursor, m_candidateCount) : 0);
}

void InputWin::slot_kim_SetLookupTableLayout(int layout)
{
    // It comes with every table of fcitx 5: usually the same as the last.
    const FrameworkLayoutHint hint = framework_layout_hint(layout);
    if (hint == m_layoutHint)
        return;
    m_layoutHint = hint;
    const CandiWinDispMode mode =
        shown_display_mode(Settings::get_candidate_win_disp_mode(), m_layoutHint);
    if (mode == m_dispMode)
        return;
    m_dispMode = mode;
    set_display_mode(mode);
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
    emit signal_shown_content_changed();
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
    // lays its rich text out again for each: only the last text reaches it,
    // with the layout that the keystroke asks for anyway.
    if (mayResize) {
        m_pendingPreedit = html;
        m_preeditPending = true;
        request_layout();
        return;
    }
    m_preeditPending = false;
    ui.labelPreEdit->setText(html);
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
    m_auxWin->set_aux_text(text);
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

void InputWin::slot_kim_UpdateScreen(int) {}
void InputWin::slot_kim_UpdateProperty(const QString &) {}
void InputWin::slot_kim_RegisterProperties(const QStringList &) {}
void InputWin::slot_kim_ExecDialog(const QString &) {}
void InputWin::slot_kim_ExecMenu(const QStringList &) {}

// ---- sizing -------------------------------------------------------------------

void InputWin::request_layout()
{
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
        ui.labelPreEdit->setText(m_pendingPreedit);
    }
    place_candidate_items(); // the column widths follow the cells
    fit_changed_columns();
    CandidateWindowParts parts;
    parts.vertical = m_dispMode == CANDIWIN_VERTICAL;
    parts.rowHeight = m_rowHeight;
    parts.preeditButtonHeight = ui.btnCharWidth->height();
    parts.preeditButtonsWidth = ui.btnCharWidth->width() + ui.btnMark->width();
    parts.preeditWidth = ui.labelPreEdit->sizeHint().width();
    parts.shownCount = m_shownCount;
    const bool prompt = !ui.labelPrompt->isHidden();
    parts.promptRow = m_showOpRemindInfo && prompt;
    parts.promptWidth = prompt ? ui.labelPrompt->sizeHint().width() : 0;
    // The spare column is counted at its own width; what it is given to
    // fill the window is added below.
    parts.columnSum = m_spareWidth;
    for (int c = 0; c < kTableColumns; ++c) {
        if (c != kSpareColumn)
            parts.columnSum += ui.tableWidget->columnWidth(c);
    }
    parts.borderTop = ui.labelTop->minimumHeight();
    parts.borderBottom = ui.labelBottom->minimumHeight();
    parts.borderLeft = ui.labelLeft->minimumWidth();
    parts.borderRight = ui.labelRight->minimumWidth();
    const CandidateWindowSize fit = candidate_window_size(parts);
    const int spare = m_spareWidth + fit.inner - parts.columnSum;
    if (ui.tableWidget->columnWidth(kSpareColumn) != spare)
        ui.tableWidget->setColumnWidth(kSpareColumn, spare);
    ui.frameBg->resize(fit.window);
    resize(ui.frameBg->size());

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

void InputWin::remeasure()
{
    m_dirtyColumns = kAllColumns;
    m_headerWidths.clear();
    ui.itemDelegate->forget_size();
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
        if (!(m_dirtyColumns & bit) || ui.tableWidget->isColumnHidden(c))
            continue;
        m_dirtyColumns &= ~bit;
        // What resizeColumnToContents() does, with the hidden header's part
        // kept: it measures the header's section text through the style
        // each time, and that never changes with the candidates.
        if (m_headerWidths[c] < 0)
            m_headerWidths[c] = ui.tableWidget->horizontalHeader()->sectionSizeHint(c);
        const QAbstractItemView *view = ui.tableWidget; // where the measure is public
        ui.tableWidget->setColumnWidth(c, qMax(view->sizeHintForColumn(c), m_headerWidths[c]));
        if (c == kSpareColumn)
            m_spareWidth = ui.tableWidget->columnWidth(c);
    }
}

// ---- user-word prompt -----------------------------------------------------------

void InputWin::show_user_word_operation_prompt(int mode, const QString &word, const QString &code)
{
    // A layout still pending for the candidates must not resize the prompt.
    flush_layout();
    if (!m_userWordMode) {
        m_userWordMode = true;
        ui.btnCharWidth->hide();
        ui.btnMark->hide();
        ui.tableWidget->hide();
        ui.labelPrompt->show();
        // The word and code are shown as typed, two spaces and all.
        ui.labelPreEdit->setTextFormat(Qt::PlainText);
    }
    ui.labelPreEdit->setText(word + QStringLiteral("  『") + code + QStringLiteral("』"));
    ui.labelPrompt->setText(
        mode != 0 ? QStringLiteral("按←和→修改词长，Enter确认，Esc放弃，Ctrl+Enter自定义编码")
                  : QStringLiteral("按Enter删除词组，Esc放弃"));
    const QSize a = ui.labelPreEdit->sizeHint();
    const QSize b = ui.labelPrompt->sizeHint();
    ui.frameBg->resize(qMax(a.width(), b.width()) + 30, a.height() + b.height() + 15);
    resize(ui.frameBg->size());
    if (m_cursorFollow)
        move(m_spot);
    show();
}

void InputWin::close_user_word_operation_prompt()
{
    m_userWordMode = false;
    ui.labelPreEdit->setTextFormat(Qt::RichText);
    ui.btnCharWidth->show();
    ui.btnMark->show();
    ui.tableWidget->show();
    set_display_mode(m_dispMode);
    if (!(m_showOpRemindInfo && m_dispMode == CANDIWIN_VERTICAL))
        ui.labelPrompt->clear();
    hide();
}

// ---- display mode, settings, skin ----------------------------------------------

void InputWin::set_display_mode(CandiWinDispMode mode)
{
    remeasure();
    if (mode == CANDIWIN_HORIZONTAL) {
        for (int c = 0; c < kMaxCandidates; ++c)
            ui.tableWidget->setColumnHidden(c, false);
        ui.tableWidget->setRowHidden(0, false);
        for (int r = 1; r < kTableRows; ++r)
            ui.tableWidget->setRowHidden(r, true);
        ui.labelPrompt->hide();
    } else if (mode == CANDIWIN_VERTICAL) {
        for (int r = 0; r < kTableRows; ++r)
            ui.tableWidget->setRowHidden(r, false);
        ui.tableWidget->setColumnHidden(0, false);
        for (int c = 1; c < kMaxCandidates; ++c)
            ui.tableWidget->setColumnHidden(c, true);
        if (m_showOpRemindInfo) {
            ui.labelPrompt->show();
        } else {
            ui.labelPrompt->clear();
            ui.labelPrompt->hide();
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
    ui.labelPrompt->setVisible(m_showOpRemindInfo && oldMode == CANDIWIN_VERTICAL);

    m_dispMode = shown_display_mode(Settings::get_candidate_win_disp_mode(), m_layoutHint);
    set_display_mode(m_dispMode);

    const QFont font = Settings::get_candidate_text_font();
    m_auxWin->setFont(font);
    ui.labelPreEdit->setFont(font);
    ui.labelPrompt->setFont(font);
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
    ui.labelPreEdit->setFixedHeight(h);
    ui.labelPrompt->setFixedHeight(h);
    for (int r = 0; r < kTableRows; ++r)
        ui.tableWidget->setRowHeight(r, h);
    for (int i = 0; i < kMaxCandidates; ++i) {
        cell(0, i)->setFixedHeight(h);
        cell(i, 0)->setFixedHeight(h);
    }
    ui.btnPrevPage->setFixedHeight(h);
    ui.btnNextPage->setFixedHeight(h);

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
    const QColor wordColor =
        pick(m_skin.candiWordTextColor, Settings::get_candidate_word_text_color());
    const QColor promptColor =
        pick(m_skin.candiPromptTextColor, Settings::get_candidate_prompt_text_color());
    set_style_sheet_if_changed(ui.labelPreEdit, transparent_label_style(wordColor));
    set_style_sheet_if_changed(ui.labelPrompt, transparent_label_style(promptColor));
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
    remeasure();
    apply_text_colors();
    if (m_curSkinId != QLatin1String("default")) {
        // The pieces' border images, from style sheets or painted.
        ui.frameBg->set_pieces(m_skin);
    } else {
        FrameLook look = frame_look_from_settings();
        // The radius is the copy taken with the window's other settings.
        look.radius = m_radius;
        ui.frameBg->set_look(look);
    }
    slot_update_charWidth_btn_ico();
    slot_update_mark_btn_ico();
    set_style_sheet_if_changed(ui.btnPrevPage,
                               page_button_style(m_skin.prev1PageIco, m_skin.prev0PageIco));
    set_style_sheet_if_changed(ui.btnNextPage,
                               page_button_style(m_skin.next1PageIco, m_skin.next0PageIco));
}

void InputWin::slot_update_charWidth_btn_ico()
{
    set_style_sheet_if_changed(ui.btnCharWidth,
                               border_image(PanelStatus::get_char_width_mode() == WIDTH_FULL
                                                ? m_skin.fullIco
                                                : m_skin.halfIco));
}

void InputWin::slot_update_mark_btn_ico()
{
    set_style_sheet_if_changed(ui.btnMark, border_image(PanelStatus::get_mark_mode() == MARK_CN
                                                            ? m_skin.cnMarkIco
                                                            : m_skin.enMarkIco));
}

// ---- hint line ------------------------------------------------------------------

void InputWin::handle_candiwin_op_help_info()
{
    if (m_dispMode != CANDIWIN_VERTICAL || !m_showOpRemindInfo)
        return;
    if (PanelStatus::is_extern_im()) {
        if (!ui.labelPrompt->isHidden()) {
            ui.labelPrompt->clear();
            ui.labelPrompt->hide();
        }
        return;
    }
    set_candiwin_op_help_info();
    if (ui.labelPrompt->isHidden())
        ui.labelPrompt->show();
}

void InputWin::set_candiwin_op_help_info()
{
    if (!m_preeditText.isEmpty())
        ui.labelPrompt->setText(hint_line_text(m_preeditText, m_candidateCount > 0));
}

void InputWin::slot_dict_find(const QString &wordText)
{
    if (!PanelStatus::is_extern_im() && !wordText.isEmpty())
        m_dictWin->show_word(wordText);
}

// ---- dictionary popup, buttons and mouse ---------------------------------------------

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
    case QEvent::FontChange:
    case QEvent::StyleChange:
        // Every measure kept of the table follows its font and style (its
        // own, or one inherited); shown, the window fits them at once.
        if (watched == ui.tableWidget) {
            remeasure();
            if (isVisible())
                request_layout();
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
