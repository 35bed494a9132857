#include "app/MenuSession.h"

// Until the login and rights module is in place nobody can log in: every right is refused.
bool SessionHasRight(int)
{
    return false;
}
bool SessionLoggedIn()
{
    return false;
}
QString SessionUserName()
{
    return QString();
}
void SessionClear() {}
