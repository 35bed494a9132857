#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <initializer_list>

// The five rights a user level holds per menu entry: open, add, change, delete
// (also posting) and print. The number is the bit of the right in a THakSet.
enum NHakAction
{
    haStatus = 0,
    haTambah = 1,
    haUbah = 2,
    haHapus = 3,
    haCetak = 4
};

// A set of rights (bit n = NHakAction n).
class THakSet
{
public:
    constexpr THakSet() = default;
    THakSet(std::initializer_list<NHakAction> rights)
    {
        for (NHakAction r : rights)
            m_bits |= bit(r);
    }
    static THakSet fromBits(std::uint8_t bits)
    {
        THakSet s;
        s.m_bits = bits & 0x1f;
        return s;
    }

    bool contains(NHakAction r) const { return m_bits & bit(r); }
    bool contains(THakSet other) const { return (m_bits & other.m_bits) == other.m_bits; }
    bool isEmpty() const { return m_bits == 0; }
    std::uint8_t bits() const { return m_bits; }

    THakSet& operator<<(NHakAction r)
    {
        m_bits |= bit(r);
        return *this;
    }
    THakSet operator+(THakSet o) const { return fromBits(m_bits | o.m_bits); }
    bool operator==(THakSet o) const { return m_bits == o.m_bits; }
    bool operator!=(THakSet o) const { return m_bits != o.m_bits; }

private:
    static constexpr std::uint8_t bit(NHakAction r) { return std::uint8_t(1u << int(r)); }
    std::uint8_t m_bits = 0;
};

// Number of menu entries that carry rights (ids 1..MenuCount).
constexpr int MenuCount = 30;

// The session of the logged-in user, filled by the login and cleared by the logout.
// IdUser = 0 means nobody is logged in; then every rights set is empty.
struct TUserRecord
{
    int IdUser = 0;
    int IdLevel = 0;
    int IdKaryawan = 0; // 0 when the user is not linked to an employee
    QString UName;
    QString Password; // as typed at login, kept in memory only (for the password change)
    QString Nama;     // shown in the status bar

    // Rights per menu id; index 0 is unused so that Akses[id] reads as written.
    std::array<THakSet, MenuCount + 1> Akses{};

    // Rights of one menu id; an empty set for ids outside 1..MenuCount.
    THakSet hak(int menuId) const;
    // Empties the record: all numbers zero, all texts and rights empty.
    void clear() { *this = TUserRecord(); }
};

// The one session record of the program.
extern TUserRecord TUser;
