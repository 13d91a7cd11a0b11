// The log of a play that nobody watches (--render, --figures): every error is kept for the end.
// An error a heap operation logs (a heap that does not fit, a full heap) is part of what the
// script shows; any other (a line the player cannot carry out, a file that cannot be read)
// means the run failed. The events go on to another log when there is one.
#pragma once

#include "events/TraceEvent.h"
#include "session/HeapSession.h"

#include <QStringList>

class PlayErrors : public EventSink {
public:
    PlayErrors(const HeapSession &session, EventSink *shown) : session_(session), shown_(shown) {}

    int AddEvent(TraceEvent *event) override
    {
        if (const auto *error = dynamic_cast<const TraceError *>(event)) {
            errors << error->text;
            if (!session_.InOperation()) {
                failures << error->text;
                failed = true;
            }
        }
        if (shown_)
            return shown_->AddEvent(event);
        delete event;
        return -1;
    }

    QStringList errors;   // every error, in order
    QStringList failures; // the errors that fail the run
    bool failed = false;

private:
    const HeapSession &session_;
    EventSink *shown_;
};
