// Export Map's check box: the real file dialog shows it, a click on it adds the legend and the
// caption (the step, its line and the figures the status bar shows) below the exported map, and
// the next export offers the box as the user left it.
#include "MainWindowFixture.h"

#include "tests/support/ClickAt.h"
#include "tests/support/DialogSeams.h"
#include "views/HeapStatusBar.h"
#include "views/MapExport.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

namespace {

class ExportCaptionTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        CreateHeapWithButton(4);
        window->Session().DoAllocate(100);
        ASSERT_TRUE(folder.isValid());
    }

    QStringList StatusFigures() const
    {
        QStringList texts;
        for (int f = 0; f < HeapStatusBar::kFigureCount; ++f)
            texts << window->StatusBar()->FigureText(static_cast<HeapStatusBar::Figure>(f));
        return texts;
    }

    QTemporaryDir folder;
};

// The dialog as a person uses it: a click at the check box's centre, the file name typed, Enter.
TEST_F(ExportCaptionTest, TheDialogsCheckBoxAddsTheCaptionBelowTheMap)
{
    const QString path = folder.filePath(QStringLiteral("slide.png"));
    bool boxShown = false;
    bool boxWasTicked = true;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto *box = dialog->findChild<QCheckBox *>();
        ASSERT_NE(box, nullptr);
        boxShown = box->isVisible() && box->text().contains(QStringLiteral("caption"));
        boxWasTicked = box->isChecked();
        ClickAtCentre(*box);
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setFocus();
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
    window->Menu().exportMap->trigger();
    EXPECT_TRUE(boxShown);
    EXPECT_FALSE(boxWasTicked) << "off until the user ticks it";

    const QImage plain = MapImage(*Map());
    const QImage slide = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(slide.isNull());
    EXPECT_EQ(slide.width(), plain.width());
    EXPECT_GT(slide.height(), plain.height());
    EXPECT_EQ(slide.copy(plain.rect()), plain) << "the map above the caption is the map as exported without it";
    ASSERT_TRUE(slide.save(QStringLiteral(HW_ARTIFACTS_DIR "/export-caption.png")));

    // The next export offers the box ticked, and an SVG export carries the caption's texts.
    DialogSeams seams;
    seams.answer = folder.filePath(QStringLiteral("slide.svg"));
    window->Menu().exportMap->trigger();
    ASSERT_EQ(seams.requests.size(), 1u);
    ASSERT_NE(seams.requests[0].checked, nullptr);
    EXPECT_TRUE(*seams.requests[0].checked);
    QFile svg(*seams.answer);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QString drawing = QString::fromUtf8(svg.readAll());
    EXPECT_TRUE(drawing.contains(QStringLiteral(">Step 2: allocate 100<"))) << "the step and its name";
    for (const QString &figure : StatusFigures())
        EXPECT_TRUE(drawing.contains(QLatin1Char('>') + figure + QLatin1Char('<'))) << figure.toStdString();
    EXPECT_TRUE(drawing.contains(QStringLiteral(">Header and gap<"))) << "the legend";

    // The map is narrower than the caption's rows: they wrap, and no text lands on another.
    static const QRegularExpression text(QStringLiteral("<text [^>]*x=\"([-\\d.]+)\" y=\"([-\\d.]+)\"[^>]*>([^<]*)<"));
    QSet<QString> starts;
    int texts = 0;
    for (QRegularExpressionMatchIterator it = text.globalMatch(drawing); it.hasNext(); ++texts) {
        const QRegularExpressionMatch match = it.next();
        const QString start = match.captured(1) + QLatin1Char(',') + match.captured(2);
        EXPECT_FALSE(starts.contains(start)) << match.captured(3).toStdString() << " drawn where another text starts";
        EXPECT_LT(match.captured(2).toDouble(), slide.height()) << match.captured(3).toStdString();
        starts.insert(start);
    }
    EXPECT_GT(texts, 12) << "the legend's seven words, the step and the four figures";
}

// Unticked, the export is the map alone, as it always was.
TEST_F(ExportCaptionTest, AnUntickedBoxExportsTheMapAlone)
{
    DialogSeams seams;
    seams.chooser = [&](const FileDialogRequest &request) -> std::optional<QString> {
        if (request.checked)
            *request.checked = false;
        return folder.filePath(QStringLiteral("map.png"));
    };
    window->Menu().exportMap->trigger();
    EXPECT_EQ(QImage(folder.filePath(QStringLiteral("map.png"))).convertToFormat(QImage::Format_RGB32), MapImage(*Map()));
}

} // namespace
