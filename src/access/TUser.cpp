/*
 * Defines the one session record, TUser, and its per-menu lookup, which returns an empty set
 * outside 1..MenuCount.
 */
#include "access/TUser.h"

TUserRecord TUser;

THakSet TUserRecord::hak(int menuId) const
{
    if (menuId < 1 || menuId > MenuCount)
        return THakSet();
    return Akses[std::size_t(menuId)];
}
