// --render --caption and --format html as a person runs them: the caption under each map names
// the step, the line played before the capture (any text, drawn as text) and the four figures
// that --figures gives for the same line; the page holds every step, its lines escaped, and
// nothing it would fetch from elsewhere.
#include "ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A comment before the first capture says what the picture shows; its text holds markup's
// characters. The third capture follows the second: its caption names the line before both.
constexpr char kScript[] = "create 4096\r\nalloc 100\r\n# a <b> & \"c\"\r\ncapture \"one.bmp\"\r\nfree 0\r\ncapture \"two.bmp\"\r\n"
                           "capture \"three.bmp\"\r\n";

class SlideRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QFile script(folder.filePath(QStringLiteral("s.script")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(kScript);
    }

    QByteArray Read(const QString &name) const
    {
        QFile file(folder.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    ProgramRun Render(const QStringList &options) const
    {
        return RunProgram(QStringList{QStringLiteral("--render"), QStringLiteral("s.script"), QStringLiteral("--size"),
                                      QStringLiteral("800,600")}
                              + options,
                          folder.path());
    }

    QTemporaryDir folder;
};

struct CaptionCase {
    const char *file;
    const char *step; // as the drawing holds it, markup escaped
    std::vector<const char *> figures;
};

// The figures as --figures gives them after the line: largest free 3944, one free block, no
// fragmentation, 100 of 4096 bytes in use; after the free, two free blocks and 4044 free bytes.
const CaptionCase kCaptions[] = {
    {"c/s-0001.svg", "Step 2: # a &lt;b&gt; &amp; &quot;c&quot;",
     {"Largest free: 3944 bytes", "Free blocks: 1", "Fragmentation: 0.0 %", "Utilisation: 2.4 %"}},
    {"c/s-0002.svg", "Step 3: free 0", {"Largest free: 3944 bytes", "Free blocks: 2", "Fragmentation: 2.5 %", "Utilisation: 0.0 %"}},
    {"c/s-0003.svg", "Step 3: free 0", {"Largest free: 3944 bytes", "Free blocks: 2", "Fragmentation: 2.5 %", "Utilisation: 0.0 %"}},
};

TEST_F(SlideRenderTest, TheCaptionNamesTheStepItsLineAndTheFourFigures)
{
    const ProgramRun run = Render({QStringLiteral("--caption"), QStringLiteral("--format"), QStringLiteral("svg"), QStringLiteral("--out"),
                                   QStringLiteral("c")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    for (const CaptionCase &image : kCaptions) {
        const QString drawing = QString::fromUtf8(Read(QString::fromLatin1(image.file)));
        ASSERT_FALSE(drawing.isEmpty()) << image.file;
        EXPECT_TRUE(drawing.contains(QStringLiteral(">%1<").arg(QString::fromUtf8(image.step)))) << image.file;
        for (const char *figure : image.figures)
            EXPECT_TRUE(drawing.contains(QStringLiteral(">%1<").arg(QString::fromUtf8(figure)))) << image.file << ": " << figure;
        for (const char *word : {"Allocated", "Free", "Header and gap", "Padding", "Changed"})
            EXPECT_TRUE(drawing.contains(QStringLiteral(">%1<").arg(QString::fromUtf8(word)))) << "the legend's " << word;
    }
}

// The caption only adds rows below the map: the map's pixels stay those of the image without
// it, which stays as it always was.
TEST_F(SlideRenderTest, TheCaptionGrowsThePictureBelowTheSameMap)
{
    ASSERT_EQ(Render({QStringLiteral("--out"), QStringLiteral("plain")}).exitCode, 0);
    ASSERT_EQ(Render({QStringLiteral("--caption"), QStringLiteral("--out"), QStringLiteral("slide")}).exitCode, 0);
    for (const char *name : {"s-0001.png", "s-0002.png"}) {
        const QImage plain = QImage(folder.filePath(QStringLiteral("plain/") + QLatin1String(name))).convertToFormat(QImage::Format_RGB32);
        const QImage slide = QImage(folder.filePath(QStringLiteral("slide/") + QLatin1String(name))).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(plain.isNull());
        ASSERT_EQ(slide.width(), plain.width());
        ASSERT_GT(slide.height(), plain.height() + 30) << "the legend and two rows of text";
        EXPECT_EQ(slide.copy(plain.rect()), plain) << name;
        const QImage band = slide.copy(0, plain.height(), slide.width(), slide.height() - plain.height());
        int inked = 0;
        for (int y = 0; y < band.height(); ++y)
            for (int x = 0; x < band.width(); ++x)
                inked += band.pixel(x, y) != band.pixel(0, 0);
        EXPECT_GT(inked, 500) << "the band under the map holds the legend and the texts";
    }
}

TEST_F(SlideRenderTest, ThePageHoldsEveryStepEscapedAndNothingFromElsewhere)
{
    const ProgramRun run = Render({QStringLiteral("--format"), QStringLiteral("html"), QStringLiteral("--out"), QStringLiteral("p")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("p/s.html\n"));
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("p"))).entryList(QDir::Files), QStringList{QStringLiteral("s.html")}) << "one file";
    const QString page = QString::fromUtf8(Read(QStringLiteral("p/s.html")));
    EXPECT_EQ(page.count(QStringLiteral("<section class=\"step\"")), 3);
    EXPECT_EQ(page.count(QStringLiteral("<svg ")), 3);
    EXPECT_TRUE(page.contains(QStringLiteral("data-step=\"2\"")) && page.contains(QStringLiteral("data-step=\"3\"")));
    EXPECT_TRUE(page.contains(QStringLiteral("Step 2: # a &lt;b&gt; &amp; &quot;c&quot;")));
    EXPECT_FALSE(page.contains(QStringLiteral("<b>"))) << "a script's text is never markup";
    for (const char *figure : kCaptions[1].figures)
        EXPECT_TRUE(page.contains(QStringLiteral("<li>%1</li>").arg(QString::fromUtf8(figure)))) << figure;
    // Readable offline: no address but the SVG namespace's, nothing loaded by a src or a link.
    EXPECT_EQ(page.count(QRegularExpression(QStringLiteral("\\b[A-Za-z][A-Za-z0-9+.-]*://"))), page.count(QStringLiteral("http://www.w3.org/2000/svg")));
    EXPECT_FALSE(page.contains(QStringLiteral("src=")));
    EXPECT_FALSE(page.contains(QStringLiteral("<link")));
    EXPECT_EQ(page.count(QStringLiteral("<script")), 1);
}

TEST_F(SlideRenderTest, APageWithoutStepsSaysSo)
{
    QFile script(folder.filePath(QStringLiteral("none.script")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("create 4096\r\n");
    script.close();
    const ProgramRun run = RunProgram({QStringLiteral("--render"), QStringLiteral("none.script"), QStringLiteral("--format"),
                                       QStringLiteral("html"), QStringLiteral("--out"), QStringLiteral("n")},
                                      folder.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString page = QString::fromUtf8(Read(QStringLiteral("n/none.html")));
    EXPECT_TRUE(page.contains(QStringLiteral("The script drew no step.")));
    EXPECT_FALSE(page.contains(QStringLiteral("<section")));
}

} // namespace
