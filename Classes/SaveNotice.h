// The one message that progress could not be saved: shown once when saving starts to fail, again only after a
// save has worked in between.
#pragma once

#include <string>

class SaveNotice {
public:
    // The words shown.
    static const char* const kText;
    // A save failed: shows the message over the running scene unless it is already told.
    static void tell();
    // A save worked: the next failure is told again.
    static void clear();
    // Whether the message has been told since the last save that worked.
    static bool isTold();
    // How many times it has been shown in this run.
    static int shownCount();
};
