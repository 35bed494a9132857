/*
 * Answers the main window's session questions from the global TUser record, where any nonzero
 * IdUser means logged in.
 */
#include "app/MenuSession.h"

#include "access/HakAkses.h"
#include "access/TUser.h"

bool SessionHasRight(int menuId)
{
    return CekHakAkses(menuId, {haStatus});
}
bool SessionLoggedIn()
{
    return TUser.IdUser != 0;
}
QString SessionUserName()
{
    return TUser.Nama;
}
void SessionClear()
{
    TUser.clear();
}
