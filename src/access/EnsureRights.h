#pragma once

#include <QString>

// The number of menu ids a level holds rights for (1 to 30).
constexpr int RightsMenuCount = 30;

// The statement that writes a level's rights rows. Level 1 (Administrator) always gets
// every right on every menu id, also over rows set to 0 before; any other level gets the
// missing rows with all rights 0 and keeps the rows it has.
QString EnsureRightsSQL(int level);

// Runs EnsureRightsSQL(level) on the program's connection (throws EDatabaseError).
void EnsureRights(int level);
