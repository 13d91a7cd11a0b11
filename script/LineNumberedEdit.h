// The script editor's text box: a plain-text edit with the position of every line in a gutter on
// its left. Positions count from 0, as the log's messages cite a line ("[3] ..."), so that the
// line a message names is the line marked with that number. The empty block after the last line
// break has no number, since it makes no line.
#pragma once

#include <QPlainTextEdit>

class LineNumberedEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit LineNumberedEdit(QWidget *parent = nullptr);

    // The gutter's width: the widest position's digits and a margin either side.
    int GutterWidth() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Gutter;
    void PaintGutter(QPaintEvent *event);
    void FitGutter();

    Gutter *gutter = nullptr;
};
