#pragma once

// While one lives, the busy cursor shows and an endgame search running on the window's thread
// lets the windows repaint from its progress hook, and lets a request to close a window through
// (so the window can stop the search instead of keeping the user waiting). Mouse, keyboard and
// shortcut input meanwhile is ignored, as clicks are while the program is to move: a click made
// during the search must not turn into a move once it is over. For the searches the main window
// runs itself (the computer's replies in problem mode); the answer worker searches on a thread of
// its own and needs none of it. Nested ones leave the outermost in charge.
class TSearchFeedback {
public:
    TSearchFeedback();
    ~TSearchFeedback();
    TSearchFeedback(const TSearchFeedback&) = delete;
    TSearchFeedback& operator=(const TSearchFeedback&) = delete;
};
