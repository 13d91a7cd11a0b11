/*
 * Builds map captions from a session. The step number is Dropped() plus Position(), so with 40
 * steps dropped, position 5 is shown as step 45.
 */
#include "app/SessionCaption.h"

#include "session/HeapSession.h"

MapCaption SessionCaption(const HeapSession &session, const QString &line)
{
    const HeapHistory &history = session.History();
    MapCaption caption{history.Dropped() + history.Position(), line, std::nullopt};
    if (session.HasHeap())
        caption.figures = session.Figures();
    return caption;
}

MapCaption CurrentStepCaption(const HeapSession &session)
{
    return SessionCaption(session, session.StepCommandAt(session.History().Position()));
}
