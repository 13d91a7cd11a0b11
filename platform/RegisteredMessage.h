// Window messages registered by name and sent synchronously between widgets. A name always
// maps to the same id for the life of the process, so a sender and a receiver that were built
// apart agree on the id without sharing anything but the name.
#pragma once

#include <QEvent>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

class QObject;

namespace platform {

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// The first id handed out; every registered id lies in 0xC000..0xFFFF.
inline constexpr unsigned kFirstRegisteredMessage = 0xC000;
inline constexpr unsigned kLastRegisteredMessage = 0xFFFF;

// The id for this name: the same id for the same name, a new one for a new name. Returns 0
// for an empty name or when every id of the range is taken. Safe from any thread.
unsigned RegisterWindowMessage(std::u16string_view name);

// A process-wide message variable. It is constant-initialised, so reading it from another
// file's static initialiser is safe: the first read registers the name.
class RegisteredMessage {
public:
    explicit constexpr RegisteredMessage(std::u16string_view name) : name_(name) {}
    RegisteredMessage(const RegisteredMessage &) = delete;
    RegisteredMessage &operator=(const RegisteredMessage &) = delete;

    unsigned id() const;
    operator unsigned() const { return id(); }
    std::u16string_view name() const { return name_; }

private:
    std::u16string_view name_;
    mutable std::atomic<unsigned> id_{0};
};

// The event that carries a registered message to its receiver; the receiver sets the result.
class RegisteredMessageEvent : public QEvent {
public:
    RegisteredMessageEvent(unsigned message, WParam wParam, LParam lParam);

    static QEvent::Type EventType();

    unsigned message() const { return message_; }
    WParam wParam() const { return wParam_; }
    LParam lParam() const { return lParam_; }
    LResult result() const { return result_; }
    void setResult(LResult result) { result_ = result; }

private:
    unsigned message_;
    WParam wParam_;
    LParam lParam_;
    LResult result_ = 0;
};

// Delivers the message at once (QCoreApplication::sendEvent) and returns the receiver's
// result; 0 when there is no receiver or it does not handle the message.
LResult SendRegisteredMessage(QObject *receiver, unsigned message, WParam wParam, LParam lParam);

// A receiver's table of handlers: call Dispatch first thing in the receiver's event().
class RegisteredMessageMap {
public:
    using Handler = std::function<LResult(WParam wParam, LParam lParam)>;

    void On(unsigned message, Handler handler);

    // True when the event is a registered message that has a handler here; the handler's
    // result is stored in the event.
    bool Dispatch(QEvent *event) const;

private:
    // A receiver handles a few messages, and the map's paint sends one per block: a short
    // flat list beats hashing.
    std::vector<std::pair<unsigned, Handler>> handlers_;
};

} // namespace platform
