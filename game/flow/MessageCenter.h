// The message centre as the game cycle calls it: made with the systems,
// freed with them and stepped at noon. The message centre fills it; until
// then it holds nothing.
#pragma once

class MessageCenter
{
public:
    void init() {}
    void free() {}
    void daily_step() {}
};

inline MessageCenter message_center;
