// While the window system starts: when no display can be opened, Qt reports it as a fatal
// error and aborts, leaving a core dump. The guard turns that into one line on stderr and an
// exit status of 1. Qt's other messages meanwhile are held and passed on once it has started.
#pragma once

class DisplayGuard {
public:
    DisplayGuard();
    // The application object exists: messages go where they went before, held ones first.
    void Opened() const;
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard &) = delete;
    DisplayGuard &operator=(const DisplayGuard &) = delete;
};
