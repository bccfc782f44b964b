#include "candidate/inputwin_form.h"

#include "candidate/candidateframe.h"
#include "candidate/candidateitem.h"
#include "candidate/linelabels.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

QSize EmptyItemDelegate::sizeHint(const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    if (!m_size.isValid())
        m_size = QStyledItemDelegate::sizeHint(option, index);
    return m_size;
}

void Ui_InputWin::setupUi(QWidget *win)
{
    win->setObjectName(QStringLiteral("InputWin"));
    // Lets scripts and tests find the window on the display.
    win->setWindowTitle(QStringLiteral("InputWin"));
    auto *horizontalLayout_2 = new QHBoxLayout(win);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    horizontalLayout_2->setSpacing(0);

    frameTop = new QFrame(win);
    frameTop->setObjectName(QStringLiteral("frameTop"));
    frameTop->setStyleSheet(QStringLiteral("border:none"));
    frameTop->setCursor(Qt::OpenHandCursor);
    frameTop->setFrameShape(QFrame::NoFrame);
    horizontalLayout_2->addWidget(frameTop);

    frameBg = new CandidateFrame(frameTop);
    frameBg->setObjectName(QStringLiteral("frameBg"));
    frameBg->setCursor(Qt::OpenHandCursor);
    frameBg->setFrameShape(QFrame::NoFrame);
    auto *horizontalLayout_4 = new QHBoxLayout(frameBg);
    horizontalLayout_4->setObjectName(QStringLiteral("horizontalLayout_4"));
    horizontalLayout_4->setContentsMargins(0, 0, 0, 0);
    horizontalLayout_4->setSpacing(0);
    auto *horizontalLayout_3 = new QHBoxLayout();
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setSpacing(0);
    horizontalLayout_4->addLayout(horizontalLayout_3);

    auto makeLabel = [](QWidget *parent, const char *name) {
        auto *l = new QLabel(parent);
        l->setObjectName(QLatin1String(name));
        l->setCursor(Qt::OpenHandCursor);
        return l;
    };
    labelLeft = makeLabel(frameBg, "labelLeft");
    horizontalLayout_3->addWidget(labelLeft);
    auto *verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    horizontalLayout_3->addLayout(verticalLayout);
    labelTop = makeLabel(frameBg, "labelTop");
    verticalLayout->addWidget(labelTop);

    frameText = new QFrame(frameBg);
    frameText->setObjectName(QStringLiteral("frameText"));
    frameText->setCursor(Qt::OpenHandCursor);
    frameText->setFrameShape(QFrame::NoFrame);
    verticalLayout->addWidget(frameText);
    auto *horizontalLayout = new QHBoxLayout(frameText);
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
    labelPreEdit = new PreeditLabel(frameText);
    labelPreEdit->setObjectName(QStringLiteral("labelPreEdit"));
    labelPreEdit->setCursor(Qt::OpenHandCursor);
    // Always rich text: the preedit is escaped and the caret is a coloured
    // mark. Guessed from the text, a preedit such as "<b>x" would be drawn
    // as markup until the first caret update.
    labelPreEdit->setTextFormat(Qt::RichText);
    hLayoutPreEdit->addWidget(labelPreEdit);
    btnCharWidth = new QPushButton(frameText);
    btnCharWidth->setObjectName(QStringLiteral("btnCharWidth"));
    btnCharWidth->setFixedSize(20, 20);
    btnCharWidth->setCursor(Qt::PointingHandCursor);
    btnCharWidth->setFocusPolicy(Qt::NoFocus);
    hLayoutPreEdit->addWidget(btnCharWidth);
    btnMark = new QPushButton(frameText);
    btnMark->setObjectName(QStringLiteral("btnMark"));
    btnMark->setFixedSize(20, 20);
    btnMark->setCursor(Qt::PointingHandCursor);
    btnMark->setFocusPolicy(Qt::NoFocus);
    hLayoutPreEdit->addWidget(btnMark);
    vLayoutText->addLayout(hLayoutPreEdit);

    tableWidget = new QTableWidget(frameText);
    tableWidget->setObjectName(QStringLiteral("tableWidget"));
    tableWidget->setMinimumWidth(250);
    vLayoutText->addWidget(tableWidget);

    auto *hLayoutPrompt = new QHBoxLayout();
    hLayoutPrompt->setObjectName(QStringLiteral("hLayoutPrompt"));
    labelPrompt = makeLabel(frameText, "labelPrompt");
    labelPrompt->setAlignment(Qt::AlignCenter);
    labelPrompt->setWordWrap(false);
    hLayoutPrompt->addWidget(labelPrompt);
    vLayoutText->addLayout(hLayoutPrompt);

    labelBottom = makeLabel(frameBg, "labelBottom");
    verticalLayout->addWidget(labelBottom);
    labelRight = makeLabel(frameBg, "labelRight");
    horizontalLayout_3->addWidget(labelRight);

    frameBg->set_piece_widgets(labelTop, labelBottom, labelLeft, labelRight, frameText);

    build_candidate_table();
}

void Ui_InputWin::build_candidate_table()
{
    QTableWidget *t = tableWidget;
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
    itemDelegate = new EmptyItemDelegate(t);
    t->setItemDelegate(itemDelegate);
    // Transparent without an image: a stretched transparent border image
    // cascades to every cell and label of the table and costs a scaled image
    // blend over each of them on every repaint, i.e. on every keystroke.
    // Set after the rows and columns are made: with a sheet on the table,
    // making the header sections goes through the style-sheet style for each.
    t->setStyleSheet(QStringLiteral("background: transparent;"));

    auto addCell = [t](int row, int column) {
        auto *item = new CandidateItem(row, column, t->viewport());
        item->set_word_text_cursor();
        return item;
    };
    for (int c = 0; c < kMaxCandidates; ++c)
        rowCells[c] = addCell(0, c);
    columnCells[0] = rowCells[0];
    for (int r = 1; r < kMaxCandidates; ++r)
        columnCells[r] = addCell(r, 0);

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
    btnPrevPage = makePageButton("btnPrevPage");
    btnNextPage = makePageButton("btnNextPage");
    t->setCellWidget(0, kPrevColumn, btnPrevPage);
    t->setCellWidget(0, kNextColumn, btnNextPage);
}
