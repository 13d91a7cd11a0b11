// heapwright --render FILE --compare: the real program writes, for each capture line or with
// --each for each line that changes a heap, one image of the four policies' maps two by two,
// each pane named by its policy, and exits as --render does.
#include "ProgramRun.h"

#include "resources/Text.h"
#include "tests/support/CaseName.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using resources::FormatResource;
using resources::StringId;

namespace {

// Free blocks of 32, 96 and 64 bytes and 80 at the end, then requests that each policy places
// otherwise; a capture after the frees and at the end.
constexpr char kScript[] = "create 408\nalloc 32\nalloc 8\nalloc 96\nalloc 8\nalloc 64\nalloc 8\n"
                           "free 0\nfree 2\nfree 4\ncapture \"frees.bmp\"\nalloc 24\nalloc 60\ncapture \"end.bmp\"\n";

class CompareRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        Write(QStringLiteral("policies.script"), kScript);
    }

    void Write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QImage Image(const QString &name) const
    {
        QImage image(folder.filePath(name));
        return image.convertToFormat(QImage::Format_RGB32);
    }

    QTemporaryDir folder;
};

// How many pixels of the quadrant have this colour.
int CountColour(const QImage &image, const QRect &quadrant, QRgb colour)
{
    int count = 0;
    for (int y = quadrant.top(); y <= quadrant.bottom(); ++y)
        for (int x = quadrant.left(); x <= quadrant.right(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return count;
}

// Dark pixels, as text draws them, in the top strip of the quadrant, where its policy's name is.
int TitlePixels(const QImage &image, const QRect &quadrant)
{
    int dark = 0;
    for (int y = quadrant.top(); y < quadrant.top() + 24; ++y)
        for (int x = quadrant.left(); x < quadrant.left() + quadrant.width() / 2; ++x)
            dark += qGray(image.pixel(x, y)) < 96;
    return dark;
}

std::vector<QRect> Quadrants(const QSize &size)
{
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    return {QRect(0, 0, w, h), QRect(w, 0, w, h), QRect(0, h, w, h), QRect(w, h, w, h)};
}

} // namespace

TEST_F(CompareRender, EachCaptureWritesTheFourMapsTwoByTwoEachNamed)
{
    const ProgramRun run = RunProgram({"--render", "policies.script", "--compare", "--out", "c"}, folder.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("c/policies-0001.png\nc/policies-0002.png\n"));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("frees.bmp")))) << "no capture file of its own";

    const QImage end = Image(QStringLiteral("c/policies-0002.png"));
    ASSERT_EQ(end.size(), QSize(800, 600)) << "the default size";
    const std::vector<QRect> quadrants = Quadrants(end.size());
    std::vector<QImage> maps;
    for (const QRect &quadrant : quadrants) {
        EXPECT_GT(TitlePixels(end, quadrant), 40) << "a policy's name above each map";
        EXPECT_GT(CountColour(end, quadrant, qRgb(255, 192, 192)), 500) << "allocated blocks in each map";
        EXPECT_GT(CountColour(end, quadrant, qRgb(192, 192, 255)), 200) << "free blocks in each map";
        maps.push_back(end.copy(quadrant));
    }
    // Every policy placed the requests otherwise: no two panes are alike.
    for (std::size_t a = 0; a < maps.size(); ++a)
        for (std::size_t b = a + 1; b < maps.size(); ++b)
            EXPECT_NE(maps[a], maps[b]) << a << " and " << b;
    // After the frees the four heaps are still alike, and so are their maps' colours.
    const QImage frees = Image(QStringLiteral("c/policies-0001.png"));
    for (const QRgb colour : {qRgb(255, 192, 192), qRgb(192, 192, 255)})
        for (std::size_t q = 1; q < quadrants.size(); ++q)
            EXPECT_EQ(CountColour(frees, quadrants[q], colour), CountColour(frees, quadrants[0], colour)) << q;
}

TEST_F(CompareRender, EachWritesAnImageAfterEveryLineThatChangesAHeapAtItsSize)
{
    const ProgramRun run =
        RunProgram({"--render", "policies.script", "--compare", "--each", "--size", "640,480", "--out", "e"}, folder.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.count(QLatin1Char('\n')), 12) << "create, six allocs, three frees and two requests";
    EXPECT_EQ(Image(QStringLiteral("e/policies-0012.png")).size(), QSize(640, 480));
}

struct ExitCase {
    const char *name;
    QStringList arguments;
    int exitCode;
    QString error; // a part of what it writes to standard error
};
void PrintTo(const ExitCase &c, std::ostream *out) { *out << c.name; }

class CompareRenderExit : public CompareRender, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(CompareRenderExit, ExitsAsTheRenderDoes)
{
    // Entry 7 exists in every heap but best fit's, one block shorter after the 80.
    Write(QStringLiteral("uneven.script"), QByteArray(kScript) + "alloc 80\nfree 7\n");
    // A trace whose second allocation no heap of 1024 bytes can make, freed all the same.
    Write(QStringLiteral("failing.rep"), "2\n4\na 0 100\na 1 5000\nf 1\nf 0\n");
    const ProgramRun run = RunProgram(GetParam().arguments, folder.path());
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(GetParam().error)) << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompareRenderExit,
    ::testing::Values(
        ExitCase{"a line one heap cannot carry out", {"--render", "uneven.script", "--compare", "--out", "u"}, 1,
                 "heapwright: Best Fit: [15] Bad index on Free request; index 7\n"},
        ExitCase{"a trace's free of what its failed allocation never made",
                 {"--render", "failing.rep", "--heap-size", "1024", "--compare", "--each", "--out", "t"}, 0,
                 "heapwright: Worst Fit: [4] No block is named #1; nothing changed\n"},
        ExitCase{"a missing script", {"--render", "absent.script", "--compare", "--out", "m"}, 1,
                 FormatResource(StringId::FileOpenFailed, QStringLiteral("absent.script"))},
        ExitCase{"compare without render", {"policies.script", "--compare"}, 2, "go with --render"},
        ExitCase{"compare with the whole window", {"--render", "policies.script", "--compare", "--window", "--out", "w"}, 2,
                 "--window does not go with it"},
        ExitCase{"compare with a pointer", {"--render", "policies.script", "--compare", "--pointer", "10,10", "--out", "p"}, 2,
                 "not with --compare"},
        ExitCase{"compare as a page", {"--render", "policies.script", "--compare", "--format", "html", "--out", "h"}, 2,
                 "not with --compare"},
        ExitCase{"compare with figures", {"--figures", "policies.script", "--compare"}, 2, "go with --render"}),
    hwtest::CaseName());

// --zoom zooms each of the four maps, not one of them.
TEST_F(CompareRender, ZoomZoomsAllFourMaps)
{
    ASSERT_EQ(RunProgram({"--render", "policies.script", "--compare", "--out", "z1"}, folder.path()).exitCode, 0);
    const ProgramRun run = RunProgram({"--render", "policies.script", "--compare", "--zoom", "4", "--out", "z4"}, folder.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage whole = Image(QStringLiteral("z1/policies-0002.png"));
    const QImage zoomed = Image(QStringLiteral("z4/policies-0002.png"));
    ASSERT_EQ(zoomed.size(), whole.size());
    for (const QRect &quadrant : Quadrants(whole.size()))
        EXPECT_NE(zoomed.copy(quadrant), whole.copy(quadrant)) << quadrant.x() << "," << quadrant.y();
}
