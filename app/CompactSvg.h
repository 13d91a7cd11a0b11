// The drawings of a render's page: what a painter draws, as a small inline <svg> element. A page
// holds a drawing for every step of a script, so each must be a fraction of what a general SVG
// writer makes of it: rectangles of one colour and thickness share one path (each rectangle a
// line as thick as it is high or wide) wherever that leaves on top what was drawn on top, texts
// of one font and colour share a group, and the colours and fonts are classes of the page's one
// style sheet. Anything else is drawn as a path of its own.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QPaintDevice>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <span>
#include <vector>

class CompactSvgEngine;

// The style sheet that the page's drawings share: one class for each set of declarations.
class SvgClasses {
public:
    // The class name for these CSS declarations, made on first use.
    QString For(const QString &declarations);
    // Every class as one CSS rule a line.
    QString StyleSheet() const;

private:
    QHash<QString, QString> names_;
    QStringList rules_;
};

class CompactSvg : public QPaintDevice {
public:
    CompactSvg(QSize size, SvgClasses &classes);
    ~CompactSvg() override;
    CompactSvg(const CompactSvg &) = delete;
    CompactSvg &operator=(const CompactSvg &) = delete;

    QPaintEngine *paintEngine() const override;
    // The <svg> element of everything painted so far, as wide and high as the device in pixels.
    QByteArray Element() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    friend class CompactSvgEngine;

    // One element of the drawing in paint order: a path of lines of one class, a group of texts
    // of one class, or markup of its own.
    struct Group {
        enum class Kind { lines, texts, markup } kind;
        QString className;
        QString content;
        QPointF pen; // where the path's last piece left the pen
    };
    // The group for what is drawn in `bounds`: the last group of `className` when nothing drawn
    // since that group overlaps it, else a new group at the end.
    Group &Place(Group::Kind kind, const QString &className, const QRectF &bounds);
    void Add(Group::Kind kind, const QString &className, const QRectF &bounds, const QString &content);
    // A piece of a path of lines: from `from`, lines of the steps ('h' or 'v' and a length),
    // closed or not, leaving the pen at `to`. The move to it is relative where that is
    // shorter, as it mostly is from the piece beside it.
    struct PathStep {
        char command;
        qreal value;
    };
    void AddPathPiece(const QString &className, const QRectF &bounds, QPointF from, std::span<const PathStep> steps, bool close,
                      QPointF to);
    // The grid cells that `bounds` touches.
    std::vector<int> CellsOf(const QRectF &bounds) const;

    QSize size_;
    SvgClasses &classes_;
    std::unique_ptr<CompactSvgEngine> engine_;
    std::vector<Group> groups_;
    QHash<QString, int> lastGroup_; // class and kind to the index of its last group
    // What each group drew, by the cells of a coarse grid: the overlap test looks only at the
    // shapes near a new one.
    struct Drawn {
        int group;
        QRectF bounds;
    };
    std::vector<std::vector<Drawn>> cells_;
    int columns_ = 1;
};
