#pragma once

#include <QString>

// What the main window reads from the session of the logged-in user.

// True when the logged-in user may open the menu entry (its open right).
bool SessionHasRight(int menuId);
bool SessionLoggedIn();
// The logged-in user's full name; empty when nobody is logged in.
QString SessionUserName();
// Forgets the logged-in user: all numbers zero, all texts and rights empty.
void SessionClear();
