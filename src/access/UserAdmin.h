#pragma once

#include <QString>
#include <QStringList>

// The rules and statements behind the user and level windows. Widget-free: every check
// returns the refusal text (empty when allowed) so that a window shows it and a test reads it.
class TUserAdmin
{
public:
    // User 1 (Administrator) and user 2 (Kasir) are built in; so are levels 1 and 2.
    static constexpr int AdminUser = 1;
    static constexpr int KasirUser = 2;
    static constexpr int AdminLevel = 1;
    static constexpr int KasirLevel = 2;

    // --- users ---------------------------------------------------------------------------
    // The user list (with the employee's name) and the statements that write its rows.
    static QString UserListSQL();
    static QString UserInsertSQL();
    static QString UserModifySQL();
    static QString UserDeleteSQL();
    static QString LevelListSQL(); // "select * from user_level"
    // "User sedang aktif jadi tidak bisa diedit" for the logged-in user's row (except user 1).
    static QString EditUserRefusal(int idUser);
    // The logged-in user, user 1, user 2, and the last user of level 1.
    static QString DeleteUserRefusal(int idUser, int idLevel);
    // Users in level 1 (reads the server).
    static int AdministratorCount();
    // The stored password: md5 of the typed text.
    static QString PasswordHash(const QString& password);

    // --- levels --------------------------------------------------------------------------
    static QString EditLevelRefusal(int idLevel);
    static QString DeleteLevelRefusal(int idLevel);

    // --- rights grid ---------------------------------------------------------------------
    // The right columns of user_hakakses as the grid shows them.
    static const QStringList& RightColumns(); // Status, Tambah, Ubah, Hapus, Cetak
    // The grid's rows of a level: menu name, the five rights, idlevel and idmenu.
    static QString RightsSQL(int idLevel);
    // Sets one right of one menu entry of a level (value 0 or 1).
    static QString SetRightSQL(int idLevel, int idMenu, const QString& column, bool on);
    // Flips all five rights of one menu entry of a level.
    static QString FlipRowSQL(int idLevel, int idMenu);
    // Sets one right on every menu entry of a level.
    static QString SetColumnSQL(int idLevel, const QString& column, bool on);
    // Whether the grid may be switched to editing for that level: not level 1 and not the
    // logged-in user's own level.
    static bool RightsEditable(int idLevel);

private:
    static void CheckColumn(const QString& column);
};
