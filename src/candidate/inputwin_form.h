// The widget tree of the candidate window, built in code. Object names are
// the ones the skins' style sheets, the screen reader's names and the tests
// address, so they must not change.
#pragma once

#include <QStyledItemDelegate>

class CandidateFrame;
class CandidateItem;
class QFrame;
class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

// The candidate table: ten cells in row 0 (horizontal) or column 0
// (vertical), a spare column that widens the table to the window, then the
// two paging buttons.
constexpr int kMaxCandidates = 10;
constexpr int kTableRows = 10;
constexpr int kTableColumns = 13;
constexpr int kSpareColumn = 10;
constexpr int kPrevColumn = 11;
constexpr int kNextColumn = 12;

// The table's cells are widgets over items that hold nothing; drawing those
// empty items through the style sheets on every repaint draws nothing
// visible. Their size still counts in a column's width; being empty, they
// all have the same, until the fonts or the style change (forget_size()).
class EmptyItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *, const QStyleOptionViewItem &, const QModelIndex &) const override {}
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void forget_size() { m_size = QSize(); }

private:
    mutable QSize m_size;
};

struct Ui_InputWin
{
    QFrame *frameTop = nullptr;
    CandidateFrame *frameBg = nullptr; // the skin's pieces or the colour frame
    QFrame *frameText = nullptr;
    QLabel *labelLeft = nullptr;
    QLabel *labelRight = nullptr;
    QLabel *labelTop = nullptr;
    QLabel *labelBottom = nullptr;
    QLabel *labelPreEdit = nullptr; // a PreeditLabel
    QLabel *labelPrompt = nullptr;  // the hint line, or the user-word prompt's help
    QPushButton *btnCharWidth = nullptr;
    QPushButton *btnMark = nullptr;
    QTableWidget *tableWidget = nullptr;
    EmptyItemDelegate *itemDelegate = nullptr;
    QPushButton *btnPrevPage = nullptr;
    QPushButton *btnNextPage = nullptr;
    // The candidate cells: row 0 (horizontal layout) and column 0 (vertical);
    // the first cell belongs to both. They go into the table later (see
    // InputWin::place_candidate_items()).
    CandidateItem *rowCells[kMaxCandidates] = {};
    CandidateItem *columnCells[kMaxCandidates] = {};

    void setupUi(QWidget *win);

private:
    void build_candidate_table();
};
