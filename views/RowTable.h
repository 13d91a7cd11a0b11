// A list of uniform rows on Qt's table view: one column, single selection of whole rows, no
// headers, no grid, no editing, every row one fixed height set in the hidden vertical header,
// so that a refill lays out nothing per row and painting draws the rows in view only. The
// allocation list is built on it, its delegate drawing the rows. (Adding rows one by one costs
// the vertical header a pass over every row: the log stays on OwnerDrawListBox.)
//
// As a list box does: Home and End go to the first and the last row, a page is one row less
// than the rows in view, a click below the last row changes nothing, and an empty list with
// the focus shows the focus rectangle where its first row would be. Assistive technology reads
// it through Qt's own table interface; when the list takes the focus, readers are told of the
// row with the focus after the list itself, so that they land on the row.
#pragma once

#include <QTableView>

class RowTable : public QTableView {
    Q_OBJECT
public:
    explicit RowTable(QWidget *parent = nullptr);

    int RowCount() const;
    // -1 when nothing is selected.
    int Selected() const;
    // Selects the row (or nothing with -1) and scrolls it into view, without
    // selectionChangedByUser. Returns the index, or -1 when it selected nothing.
    int Select(int index);
    int TopRow() const;
    // Scrolls so that the row is at the top, as far as the scroll range allows.
    void SetTopRow(int index);
    // In viewport coordinates (rows above the top have negative tops); empty out of range.
    QRect RowRect(int index) const;
    int RowHeight() const;
    void SetRowHeight(int height);
    // Rows that fit whole in the viewport, at least one.
    int FullRowsInView() const;
    // Whether the delegate draws the focus rectangle on this row.
    bool HasFocusRect(const QModelIndex &index) const { return hasFocus() && currentIndex() == index; }

signals:
    // The user changed the selection with the mouse, the keyboard or assistive technology.
    void selectionChangedByUser();

protected:
    // Shows the model's rows; call once, from the derived constructor.
    void SetRowModel(QAbstractItemModel *model);
    // Rows are as wide as the viewport, or as this when it is wider.
    void SetRowWidth(int width);
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void FitColumn();

    int rowWidth_ = 0;
    bool selecting_ = false; // the selection moves by Select, not by the user
};

