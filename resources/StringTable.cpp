#include "resources/StringTable.h"

#include <array>
#include <utility>

namespace resources {
namespace {

// Ids 102 and 104 are reserved and have no text. The spellings are the program's own.
constexpr std::array<std::pair<unsigned, std::u16string_view>, 54> kStrings{{
    {101, u"&About Ostrel..."},
    {103, u"Log files (*.log)|*.log|All files (*.*)|*.*|"},
    {105, u"Save Log File As"},
    {106, u"File open failed\n%s\n%s"},
    {107, u"Unknown error %d (0x%08x)"},
    {108, u"Created heap size %Id, @ %p"},
    {109, u"Heap creation failed %IdK"},
    {110, u"Failed to allocate block of size %Id"},
    {111, u"Allocated %Id @ %p"},
    {112, u"Allocated"},
    {113, u"Free"},
    {114, u"Heap has been freed, storage returned to operating system"},
    {115, u"Freed %Id @ %p"},
    {116, u"Allocated\r\n  Blocks: %d\r\n  Bytes:  %Id\r\n  Size: %Id\r\nFree\r\n  Blocks: %d\r\n"
          u"  Bytes:  %Id\r\nTotal\r\n  Blocks: %d\r\n  Bytes:  %Id\r\n  Size: %Id\r\n"
          u"  Overhead %Id\r\n  Padding %Id"},
    {117, u"Allocation of small quantity %Id worked, %d allocations"},
    {118, u"Allocation of small quantity %Id failed, %d allocations remaining"},
    {119, u"Coalesced heap"},
    {120, u"Script files (*.script)|*.script|All files (*.*)|*.*|"},
    {121, u"File open failed for file \"%s\""},
    {122, u"Saving script file \"%s\""},
    {123, u"Loading script file"},
    {124, u"Script \"%s\""},
    {125, u"[%d] Unknown script operation \"%s\""},
    {126, u"[%d] Bad index on Free request; index %d"},
    {127, u"[%d] capture command: Missing file name [%s]"},
    {128, u"[%d] capture command: Missing open quote [%s]"},
    {129, u"[%d] capture command: Missing close quote [%s]"},
    {130, u"[%d] suze cinnabdL Missing parameter"},
    {131, u"[%d] size command: Invalidate parameters [%s]"},
    {132, u"Resizing wiindow to [%d,%d]"},
    {133, u"Bitmap files (*.bmp)|*.bmp|All files (*.*)|*.*|"},
    {134, u"Wrote capture file \"%s\""},
    // The history of heap operations, its change marks and stepping through a play.
    {150, u"Undid %s"},
    {151, u"Redid %s"},
    {152, u"create heap size %Id"},
    {153, u"release heap"},
    {154, u"coalesce heap"},
    {155, u"allocate %Id"},
    {156, u"allocate small quantity %Id"},
    {157, u"free block %d"},
    {158, u"Heap region is now @ %p, was @ %p"},
    {159, u"The heap no longer matches its history; undo and redo steps dropped"},
    {160, u"split block %d"},
    {161, u"split block %d into %d blocks"},
    {162, u"merged blocks %d\u2013%d"},
    {163, u"freed block %d"},
    {164, u"allocated block %d"},
    {165, u"changed block %d"},
    {166, u"changed blocks %d\u2013%d"},
    {167, u"created heap"},
    {168, u"released heap"},
    {169, u"nothing changed"},
    {170, u"%s and %d more"},
    {171, u"S&tep [%d] %s"},
}};

} // namespace

std::u16string_view LoadStringResource(unsigned id)
{
    for (const auto &[key, text] : kStrings) {
        if (key == id)
            return text;
    }
    return {};
}

} // namespace resources
