// Where a session's log events go: the main window's event log in the program, a collector in
// --render and in the tests.
#pragma once

class TraceEvent;

class EventSink {
public:
    virtual ~EventSink() = default;
    // Takes ownership of the event in every case; returns its position in the log or -1.
    virtual int AddEvent(TraceEvent *event) = 0;
};
