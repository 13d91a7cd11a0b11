#include "platform/RegisteredMessage.h"
#include "views/CMemoryMap.h"

#include <gtest/gtest.h>

#include <QObject>

namespace {

using namespace platform;

TEST(RegisteredMessage, SameNameSameIdFromTheRegisteredRange)
{
    const unsigned a = RegisterWindowMessage(u"HW_TEST_A");
    const unsigned b = RegisterWindowMessage(u"HW_TEST_B");
    EXPECT_GE(a, kFirstRegisteredMessage);
    EXPECT_LE(a, kLastRegisteredMessage);
    EXPECT_NE(a, b);
    EXPECT_EQ(RegisterWindowMessage(u"HW_TEST_A"), a);
    EXPECT_EQ(RegisterWindowMessage(u""), 0u);
}

TEST(RegisteredMessage, MapMessagesCarryTheirFullNames)
{
    struct Case {
        const RegisteredMessage &message;
        std::u16string_view name;
    };
    for (const Case &c : {Case{UWM_QUERY_SELECTED, u"UWM_QUERY_SELECTED{E9E5934A-38FD-463f-B87B-197AE7D59364}"},
                          Case{UWM_SELECT, u"UWM_SELECT{E9E5934A-38FD-463f-B87B-197AE7D59364}"},
                          Case{UWM_FREE, u"UWM_FREE{E9E5934A-38FD-463f-B87B-197AE7D59364}"}}) {
        EXPECT_GE(c.message.id(), kFirstRegisteredMessage);
        EXPECT_EQ(RegisterWindowMessage(c.name), c.message.id());
    }
    EXPECT_NE(UWM_QUERY_SELECTED.id(), UWM_SELECT.id());
    EXPECT_NE(UWM_SELECT.id(), UWM_FREE.id());
}

class Receiver : public QObject {
public:
    RegisteredMessageMap messages;

protected:
    bool event(QEvent *event) override { return messages.Dispatch(event) || QObject::event(event); }
};

TEST(RegisteredMessage, SendReturnsTheReceiversResult)
{
    const unsigned handled = RegisterWindowMessage(u"HW_TEST_HANDLED");
    const unsigned unhandled = RegisterWindowMessage(u"HW_TEST_UNHANDLED");
    Receiver receiver;
    WParam gotW = 0;
    LParam gotL = 0;
    receiver.messages.On(handled, [&](WParam w, LParam l) -> LResult {
        gotW = w;
        gotL = l;
        return 42;
    });
    EXPECT_EQ(SendRegisteredMessage(&receiver, handled, 0xDEADBEEFu, -7), 42);
    EXPECT_EQ(gotW, 0xDEADBEEFu);
    EXPECT_EQ(gotL, -7);
    EXPECT_EQ(SendRegisteredMessage(&receiver, unhandled, 1, 2), 0);
    EXPECT_EQ(SendRegisteredMessage(nullptr, handled, 1, 2), 0);
}

} // namespace
