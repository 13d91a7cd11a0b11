/*
 * Gives message names process-wide numeric ids and carries such messages as Qt events.
 * RegisterWindowMessage hands out ids from one mutex-guarded registry, and RegisteredMessage
 * caches its own. SendRegisteredMessage wraps an id and two parameters in an event; a receiver
 * passes it to RegisteredMessageMap::Dispatch, which runs the matching handler and stores its
 * result in the event for the sender.
 */
#include "platform/RegisteredMessage.h"

#include <QCoreApplication>

#include <mutex>
#include <string>
#include <unordered_map>

namespace platform {
namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::u16string, unsigned> ids;
    unsigned next = kFirstRegisteredMessage;
};

// Built on first use, so registering from any file's static initialiser finds it ready.
Registry &TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

unsigned RegisterWindowMessage(std::u16string_view name)
{
    if (name.empty())
        return 0;
    Registry &registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    const auto found = registry.ids.find(std::u16string(name));
    if (found != registry.ids.end())
        return found->second;
    // Checked after the lookup, so names already registered keep working once the range is used
    // up; new ones get 0.
    if (registry.next > kLastRegisteredMessage)
        return 0;
    const unsigned id = registry.next++;
    registry.ids.emplace(name, id);
    return id;
}

unsigned RegisteredMessage::id() const
{
    unsigned id = id_.load(std::memory_order_acquire);
    // 0 means not registered yet, so a failed registration is tried again at the next call.
    if (id == 0) {
        // Two first readers may race here; the registry gives both the same id.
        id = RegisterWindowMessage(name_);
        id_.store(id, std::memory_order_release);
    }
    return id;
}

RegisteredMessageEvent::RegisteredMessageEvent(unsigned message, WParam wParam, LParam lParam)
    : QEvent(EventType()), message_(message), wParam_(wParam), lParam_(lParam)
{
}

QEvent::Type RegisteredMessageEvent::EventType()
{
    // Registered once, so the constructor and Dispatch agree on the type.
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

LResult SendRegisteredMessage(QObject *receiver, unsigned message, WParam wParam, LParam lParam)
{
    if (!receiver || message == 0)
        return 0;
    RegisteredMessageEvent event(message, wParam, lParam);
    // Delivery is synchronous, so the event can live on the stack and its result is ready on
    // return.
    QCoreApplication::sendEvent(receiver, &event);
    return event.result();
}

void RegisteredMessageMap::On(unsigned message, Handler handler)
{
    if (message == 0)
        return;
    // Replacing keeps one handler per id, which lets Dispatch stop at the first match.
    for (auto &[id, existing] : handlers_) {
        if (id == message) {
            existing = std::move(handler);
            return;
        }
    }
    handlers_.emplace_back(message, std::move(handler));
}

bool RegisteredMessageMap::Dispatch(QEvent *event) const
{
    // The type check is what makes the cast below valid.
    if (!event || event->type() != RegisteredMessageEvent::EventType())
        return false;
    auto *message = static_cast<RegisteredMessageEvent *>(event);
    for (const auto &[id, handler] : handlers_) {
        if (id == message->message()) {
            // An empty handler leaves the message undispatched, as if its id were not in the map.
            if (!handler)
                return false;
            message->setResult(handler(message->wParam(), message->lParam()));
            return true;
        }
    }
    return false;
}

} // namespace platform
