/*
 * Checks the script file codec and the BMP header builder by exact bytes. Decoding splits a file
 * into lines and notes in a ByteLines map which of them were not valid UTF-8 and were read one
 * character per byte. Encoding needs that same map to write such lines back as their original
 * bytes, and FileNameOnLine uses it to recover a file name's bytes. The BMP tests compute a layout
 * first and build the headers from it.
 */
#include "script/BmpFormat.h"
#include "script/ScriptFileFormat.h"
#include "platform/FileName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// LF ends a line and takes one CR before it along. Any other CR stays in the text: the last "\r"
// of "a\rb\r\n\r" has no LF after it and so becomes a line of its own.
TEST(ScriptFileFormat, DecodesEveryLineEndRule)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        QStringList lines;
    };
    // The NUL row passes its length, 5, because a QByteArray built from the bare literal would
    // stop at the NUL.
    const Case cases[] = {
        {"CR LF", QByteArray("a\r\nb\r\nc\r\n"), {"a", "b", "c"}},
        {"LF only", QByteArray("a\nb\nc\n"), {"a", "b", "c"}},
        {"lone CR stays", QByteArray("a\rb\r\n\r"), {"a\rb", "\r"}},
        {"no final end", QByteArray("a\r\nb"), {"a", "b"}},
        {"empty lines", QByteArray("\r\n\n  x  \r\n\r\n"), {"", "", "  x  ", ""}},
        {"empty file", QByteArray(), {}},
        {"NUL byte", QByteArray("a\0b\r\n", 5), {QString(QStringLiteral("a")) + QChar(0) + u'b'}},
        {"CR CR LF", QByteArray("a\r\r\n"), {"a\r"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(script::DecodeScriptFile(c.bytes), c.lines) << c.name;
}

// The encoding is chosen line by line, not for the whole file, so one stray byte leaves the UTF-8
// lines around it intact.
TEST(ScriptFileFormat, ReadsUtf8AsTextAndOtherLinesOneCharacterPerByte)
{
    QByteArray high;
    for (int b = 0x80; b <= 0xFF; ++b)
        high.append(static_cast<char>(b));
    struct Case {
        const char *name;
        QByteArray bytes;
        QStringList lines;
        // Zero-based positions of the lines expected to be read as bytes.
        QList<qsizetype> byteLines;
    };
    const QString cafe = QString::fromUtf16(u"caf\u00E9 \u20AC.bmp");
    const Case cases[] = {
        {"UTF-8", QByteArray("capture \"caf\xC3\xA9 \xE2\x82\xAC.bmp\"\r\n"), {"capture \"" + cafe + "\""}, {}},
        {"every high byte", high + "\r\n", {QString::fromLatin1(high)}, {0}},
        {"the same text from both", QByteArray("caf\xC3\xA9\r\ncaf\xE9\r\n"),
         {QString::fromUtf16(u"caf\u00E9"), QString::fromUtf16(u"caf\u00E9")}, {1}},
        {"cut sequence", QByteArray("a\xE2\x82\r\nb\r\n"), {QString::fromLatin1("a\xE2\x82"), "b"}, {0}},
        {"byte order mark kept", QByteArray("\xEF\xBB\xBF" "alloc 1\r\n"), {QString(QChar(0xFEFF)) + QStringLiteral("alloc 1")}, {}},
    };
    for (const Case &c : cases) {
        script::ByteLines byteLines;
        const QStringList lines = script::DecodeScriptFile(c.bytes, &byteLines);
        EXPECT_EQ(lines, c.lines) << c.name;
        // Sorted so that the comparison does not depend on the order in which keys() returns them.
        QList<qsizetype> positions = byteLines.keys();
        std::sort(positions.begin(), positions.end());
        EXPECT_EQ(positions, c.byteLines) << c.name;
        // Loading and saving gives back every byte.
        const script::EncodedScript encoded = script::EncodeScriptFile(lines, byteLines);
        EXPECT_FALSE(encoded.unencodableLine) << c.name;
        // An exact match is possible because each line in the table ends in CR LF. A file with
        // bare LF ends would come back longer.
        EXPECT_EQ(encoded.bytes, c.bytes) << c.name;
    }
}

TEST(ScriptFileFormat, SavesNewTextAsUtf8AndLoadedBytesAsTheyWere)
{
    // CR LF goes after each line, the last included, and an empty list gives an empty file, not a
    // single line end.
    EXPECT_EQ(script::EncodeScriptFile({"create 4096", "", " alloc 1 "}).bytes,
              QByteArray("create 4096\r\n\r\n alloc 1 \r\n"));
    EXPECT_EQ(script::EncodeScriptFile({}).bytes, QByteArray());
    EXPECT_EQ(script::EncodeScriptFile({QString::fromUtf16(u"caf\u00E9")}).bytes, QByteArray("caf\xC3\xA9\r\n"));

    // A loaded 8-bit line stays 8-bit when a play has trimmed it; a line put in its place is new text.
    script::ByteLines byteLines;
    const QStringList loaded = script::DecodeScriptFile(QByteArray("  caf\xE9  \r\ncaf\xE9\r\n"), &byteLines);
    EXPECT_EQ(script::EncodeScriptFile({loaded[0].trimmed(), QStringLiteral("x")}, byteLines).bytes,
              QByteArray("caf\xE9\r\nx\r\n"));

    // Half of a surrogate pair has no UTF-8 form. The encoder then reports the line's zero-based
    // position, here 2, and gives no bytes at all, so the two good lines before it are not written
    // either.
    const QString lone = QStringLiteral("a") + QChar(0xD800);
    const script::EncodedScript broken = script::EncodeScriptFile({"a", "b", lone});
    ASSERT_TRUE(broken.unencodableLine);
    EXPECT_EQ(*broken.unencodableLine, 2);
    EXPECT_TRUE(broken.bytes.isEmpty());
}

// The size that counts against the load limit is the size a save of the loaded lines writes.
TEST(ScriptFileFormat, SavedSizeIsWhatASaveOfTheLoadedLinesWrites)
{
    // Bare LF ends and a missing last end make the saved size exceed the file size: "a\nb\n" is 4
    // bytes and saves as 6, "a\r\nlast" grows from 7 to 9. In the last file the line FF takes one
    // byte and the line C3 A9 two, so counting characters would fall short.
    const QByteArray files[] = {"", "a\r\nb\r\n", "a\nb\n", "\n\n\n", "a\r\nlast", "lone\rcr", "x\r", "\xff\n\xc3\xa9\r\n"};
    for (const QByteArray &file : files) {
        script::ByteLines byteLines;
        const QStringList lines = script::DecodeScriptFile(file, &byteLines);
        EXPECT_EQ(script::SavedScriptSize(file), script::EncodeScriptFile(lines, byteLines).bytes.size())
            << file.toHex().toStdString();
    }
}

TEST(ScriptFileFormat, AFileNameOnALineReadAsBytesKeepsThoseBytes)
{
    script::ByteLines byteLines;
    const QStringList lines = script::DecodeScriptFile("capture \"cap\xff.bmp\"\r\ncapture \"caf\xc3\xa9.bmp\"\r\n", &byteLines);
    // The command word, its space and the opening quote take 9 characters, and the name takes 8,
    // whether its fourth character came from one byte or from two.
    const QString bytePath = lines[0].mid(9, 8);
    EXPECT_EQ(platform::EncodeFileName(script::FileNameOnLine(byteLines, 0, lines[0], bytePath)), QByteArray("cap\xff.bmp"));
    // A UTF-8 line's name is its text; so is a byte line's once edited into another line.
    const QString textPath = lines[1].mid(9, 8);
    EXPECT_EQ(platform::EncodeFileName(script::FileNameOnLine(byteLines, 1, lines[1], textPath)), QByteArray("caf\xc3\xa9.bmp"));
    EXPECT_EQ(script::FileNameOnLine(byteLines, 0, QStringLiteral("capture \"other\u00ff.bmp\""), QStringLiteral("other\u00ff.bmp")),
              QStringLiteral("other\u00ff.bmp"));
}

TEST(BmpFormat, HeadersOfATenByTwoImage)
{
    // Ten pixels of 32 bits make a 40-byte row, two rows make 80 bytes, and the 54 bytes of
    // headers bring the file to 134.
    const auto layout = script::MakeBmpLayout(10, 2, 32);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->stride, 40u);
    EXPECT_EQ(layout->imageSize, 80u);
    EXPECT_EQ(layout->fileSize, 134u);
    const auto h = script::BmpHeaders(*layout);
    const auto u16 = [&h](int at) { return h[at] | h[at + 1] << 8; };
    // BMP fields are little-endian. The casts keep the shift of the top byte in unsigned
    // arithmetic, where bit 31 can be set without overflow.
    const auto u32 = [&h](int at) {
        return std::uint32_t(h[at]) | std::uint32_t(h[at + 1]) << 8 | std::uint32_t(h[at + 2]) << 16 |
               std::uint32_t(h[at + 3]) << 24;
    };
    struct Field {
        int offset;
        int size;
        std::int64_t value;
    };
    // 19778 is 0x4D42, the letters "BM" in file order. Pixels start at 54, after a 14-byte and a
    // 40-byte header. The height is stored as -2, which in this format means that the rows run
    // from top to bottom.
    const Field fields[] = {{0, 2, 19778}, {2, 4, 134}, {6, 2, 0},  {8, 2, 0},  {10, 4, 54}, {14, 4, 40},
                            {18, 4, 10},   {22, 4, -2}, {26, 2, 1}, {28, 2, 32}, {30, 4, 0}, {34, 4, 80},
                            {38, 4, 0},    {42, 4, 0},  {46, 4, 0}, {50, 4, 0}};
    for (const Field &f : fields) {
        // Four-byte fields are read as signed so that the height FFFFFFFE compares equal to -2.
        const std::int64_t actual = f.size == 2 ? u16(f.offset) : static_cast<std::int32_t>(u32(f.offset));
        EXPECT_EQ(actual, f.value) << "field at offset " << f.offset;
    }
}

TEST(BmpFormat, StrideRoundsRowsUpToFourBytes)
{
    // Three pixels of 24 bits need 9 bytes and are padded to 12. With 1 bit per pixel, 33 pixels
    // need 5 bytes, because a started byte counts whole, and are padded to 8.
    EXPECT_EQ(script::BmpStride(3, 24), 12u);
    EXPECT_EQ(script::BmpStride(3, 8), 4u);
    EXPECT_EQ(script::BmpStride(3, 32), 12u);
    EXPECT_EQ(script::BmpStride(1, 1), 4u);
    EXPECT_EQ(script::BmpStride(33, 1), 8u);
}

TEST(BmpFormat, RefusesImagesTheHeaderCannotDescribe)
{
    // A width or height of zero gives no layout, so callers must test the result before using it.
    EXPECT_FALSE(script::MakeBmpLayout(0, 10, 32));
    EXPECT_FALSE(script::MakeBmpLayout(10, 0, 32));
    EXPECT_FALSE(script::MakeBmpLayout(40000, 40000, 32)); // 6.4 GB does not fit the size field
    EXPECT_TRUE(script::MakeBmpLayout(16384, 16384, 32));   // 1 GiB does
}

} // namespace
