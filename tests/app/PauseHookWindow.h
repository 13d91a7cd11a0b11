// The real main window with a hook that runs at every pause of a play, where a person looking at
// the window would act.
#pragma once

#include "app/MainWindow.h"

#include <functional>

class PauseHookWindow : public MainWindow {
public:
    PauseHookWindow()
    {
        QObject::connect(&Session().Player(), &ScriptPlayer::pausing, this, [this] {
            if (atPause)
                atPause();
        });
    }
    std::function<void()> atPause;
};
