#pragma once

// While one lives, the busy cursor shows and an endgame search running on the window's thread
// lets the windows repaint from its progress hook; mouse and keyboard input wait until the search
// is over, as they would for any handler that takes its time. For the searches the main window
// runs itself (the computer's replies in problem mode); the answer worker searches on a thread of
// its own and needs none of it. Nested ones leave the outermost in charge.
class TSearchFeedback {
public:
    TSearchFeedback();
    ~TSearchFeedback();
    TSearchFeedback(const TSearchFeedback&) = delete;
    TSearchFeedback& operator=(const TSearchFeedback&) = delete;
};
