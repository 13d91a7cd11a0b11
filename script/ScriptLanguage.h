// The script command language: its keywords, how a line is trimmed and split, and how the
// arguments of the commands are read. Window-free, so the player, the fuzzer and the
// benchmarks share one reading of a line.
#pragma once

#include "heap/Placement.h"
#include "resources/StringId.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace script {

// The command words, shared by the recorder and the player.
extern const QString kKeywordCreate;
extern const QString kKeywordAlloc;
extern const QString kKeywordAlloc1k;
extern const QString kKeywordFree;
extern const QString kKeywordCoalesce;
extern const QString kKeywordDestroy;
extern const QString kKeywordCapture;
extern const QString kKeywordSize;
// The two words that choose how the heaps of the creates that follow place their blocks.
extern const QString kKeywordPolicy;
extern const QString kKeywordCoalescing;

inline constexpr QChar kCommentMarker = u'#';

// White space for trimming and number reading: space, tab, CR, LF, VT, FF and every other
// character that QChar::isSpace counts (NEL, no-break space, the Unicode space separators and
// the line and paragraph separators).
inline bool IsScriptSpace(QChar c) { return c.isSpace(); }

// Removes leading and trailing white space; leaves an already trimmed line untouched.
void TrimInPlace(QString &line);
QStringView Trimmed(QStringView text);

struct CommandParts {
    QString keyword;    // lower-cased A-Z only
    QStringView argument; // everything after the first U+0020, possibly empty
};

// Splits at the first U+0020 (a tab does not split). The argument views into `line`.
CommandParts SplitCommand(const QString &line);

inline bool IsComment(QStringView line) { return !line.isEmpty() && line.front() == kCommentMarker; }

// Reads like wcstoul in base 10 with a 32-bit unsigned long: leading white space, an optional
// sign, decimal digits up to the first other character. No digits gives 0, a minus sign
// negates modulo 2^32, anything above 4294967295 gives 4294967295 (also when negated).
std::uint32_t ReadUnsigned(QStringView text);

// Reads like _wtoi with a 32-bit int: leading white space, an optional sign, decimal digits up
// to the first other character; no digits gives 0. Out of range clamps to INT32_MAX or
// INT32_MIN, as the run-time library's reader saturates.
std::int32_t ReadSigned(QStringView text);

// Blocks named in a script, so that a trace saved as a script plays to the same heap. Names are
// written "#ID" (ID a decimal number up to 4294967295) and are a form no line had before:
// "alloc SIZE as #ID" allocates SIZE bytes as "alloc SIZE" always has and names the block,
// "realloc #ID SIZE" and "dealloc #ID" are keywords of their own. ("free #ID" would not do:
// the number reader makes it "free 0", as it always has.)
extern const QString kKeywordRealloc;
extern const QString kKeywordDealloc;
inline constexpr QChar kBlockNameMarker = u'#';

// The name an "alloc" argument gives its block: the argument is exactly decimal digits, white
// space, "as" (in any case), white space and a name. Anything else names nothing, and the line
// allocates as it always has (the number reader ignores the rest).
std::optional<std::uint32_t> ReadAllocName(QStringView argument);

// The argument of "dealloc" (a name) or "realloc" (a name, white space and decimal digits up to
// 4294967295). messageId is empty when the argument is good, else the text of the error.
struct NamedBlockArgument {
    std::optional<resources::StringId> messageId;
    std::uint32_t name = 0;
    std::uint32_t size = 0; // realloc only
};
NamedBlockArgument ParseDeallocArgument(QStringView argument);
NamedBlockArgument ParseReallocArgument(QStringView argument);

// The lines as a saved trace writes them: "alloc SIZE as #ID", "dealloc #ID", "realloc #ID SIZE".
QString NamedAllocLine(std::uint32_t size, std::uint32_t name);
QString DeallocLine(std::uint32_t name);
QString ReallocLine(std::uint32_t name, std::uint32_t size);

// The argument of "capture": a path between double quotes. messageId is empty when the path
// is good, else the text of the error (missing file name, open quote or close quote, a NUL in
// the name).
struct CaptureArgument {
    std::optional<resources::StringId> messageId;
    QString path;
};
CaptureArgument ParseCaptureArgument(QStringView argument);

// The argument of "size": W, H. messageId is empty when both are positive, else the text of
// the error (missing parameter, invalid parameters).
struct SizeArgument {
    std::optional<resources::StringId> messageId;
    std::int32_t width = 0;
    std::int32_t height = 0;
};
SizeArgument ParseSizeArgument(QStringView argument);

// The arguments of "policy" (first, next, best or worst) and "coalescing" (manual, deferred or
// immediate): the whole argument, trimmed, is the name, read without regard to the case of A-Z.
// messageId is empty for a name, else the text of the error (an unknown name, no name at all
// included); the value is then the default, first fit or manual coalescing.
struct PolicyArgument {
    std::optional<resources::StringId> messageId;
    PlacementPolicy policy = PlacementPolicy::first;
};
PolicyArgument ParsePolicyArgument(QStringView argument);

struct CoalescingArgument {
    std::optional<resources::StringId> messageId;
    CoalescingMode coalescing = CoalescingMode::manual;
};
CoalescingArgument ParseCoalescingArgument(QStringView argument);

// The lines the recorder writes for a choice: "policy best", "coalescing deferred".
QString PolicyLine(PlacementPolicy policy);
QString CoalescingLine(CoalescingMode mode);

} // namespace script
