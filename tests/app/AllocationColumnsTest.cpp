// What a person sees of the allocation list in the main window at its default size: every
// column of every row in view whole. Judged from the window's own rendering against the same
// rows drawn by a list three times as wide, which cuts nothing on the right.
#include "views/Gdi.h"
#include "tests/app/MainWindowFixture.h"

#include <QDir>
#include <QImage>

namespace {

using namespace resources;
using namespace controls;

class AllocationColumns : public MainWindowFixture {};

// Whether the row's pixels between the columns from and to hold anything but the fill.
bool InkIn(const QImage &image, const Rect &row, int from, int to, QRgb fill)
{
    for (int y = row.top; y < row.bottom; ++y) {
        for (int x = from; x < to; ++x) {
            if (image.pixel(x, y) != fill)
                return true;
        }
    }
    return false;
}

TEST_F(AllocationColumns, EveryColumnShowsWholeAtTheDefaultSize)
{
    // 16-digit addresses, sizes of four to six digits, both state words.
    CreateHeapWithButton(256);
    Click(kAlloc64KButton);
    Click(kAlloc1KButton);
    AllocationList *list = List();
    ASSERT_EQ(list->Count(), 3);
    list->Select(-1);
    list->SetMarkedAddresses({});       // no outline of the last change
    Control(kHeapSizeBox)->setFocus(); // no selection colours, no focus rectangle

    QWidget *viewport = list->viewport();
    const QImage shot = window->grab().toImage().copy(QRect(viewport->mapTo(window.get(), QPoint(0, 0)), viewport->size()));
    const QString artifacts = qEnvironmentVariable("HW_ARTIFACTS", QDir::tempPath());
    QDir().mkpath(artifacts);
    shot.save(QDir(artifacts).filePath(QStringLiteral("allocation-list-default-size.png")));

    AllocationList wide;
    wide.setFont(list->font());
    wide.setPalette(list->palette());
    wide.resize(3 * list->width(), list->height());
    wide.SetBlocks(list->Blocks());
    QImage reference(wide.viewport()->size(), QImage::Format_RGB32);
    reference.setDevicePixelRatio(1);
    wide.viewport()->render(&reference);

    const QRgb fill = GetSysColor(kColorWindow, list->palette()).rgb();
    const int width = shot.width();
    for (int index = 0; index < list->Count(); ++index) {
        const Rect row = FromQRect(list->RowRect(index));
        ASSERT_LE(row.bottom, shot.height()) << "row " << index << " in view";
        const auto columns = list->ItemTexts(index);
        const std::string texts = QStringList(columns.begin(), columns.end()).join(u'|').toStdString();
        EXPECT_FALSE(InkIn(reference, row, 0, 1, fill)) << texts << ": cut at the left edge";
        EXPECT_TRUE(InkIn(reference, row, 1, width - 1, fill)) << texts << ": drawn";
        EXPECT_FALSE(InkIn(reference, row, width - 1, reference.width(), fill)) << texts << ": cut at the right edge";
        EXPECT_EQ(shot.copy(0, row.top, width, row.bottom - row.top), reference.copy(0, row.top, width, row.bottom - row.top))
            << texts << ": the window shows the row as drawn";
    }
}

} // namespace
