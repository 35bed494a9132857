#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The settings store: the rows "company", "numeric" and "logo" of the `setting` table, held
// in memory by the globals Company, Numeric and LogoStream (TypeUnit.h).
//
// "company" is text, one line per field in the order of NCompany: the key ("Nama"), the
// character 127 and the value, each line ended by CR LF. "numeric" is one such line with the
// key "NoNota" and the number as the workstation writes it. "logo" holds the JPEG bytes,
// NULL when there is no logo.

// Fills Company, Numeric and LogoStream from the store. A "logo" row without bytes leaves
// LogoStream as it is. Throws EDatabaseError.
void LoadSettingStore();
// Writes Company, Numeric and LogoStream back (no logo: NULL). Throws EDatabaseError.
void SaveSettingStore();

// The texts and parsing of the store, usable without a server.
class SettingText
{
public:
    static constexpr QChar Separator = QChar(127);

    // The "company" text built from Company.
    static QString CompanyText();
    // The "numeric" text built from Numeric.
    static QString NumericText();
    // Applies one stored row (name and value bytes) to the globals as loading does.
    static void Apply(const QString& name, const QByteArray& value);
    // One line split at the separator; a separator inside single or double quotes does not
    // split, empty parts are left out.
    static QStringList SplitLine(const QString& line);
    // Stored text as the program reads it: UTF-8, or Windows-1252 for bytes that are not
    // UTF-8 (stores written by older workstations).
    static QString Decode(const QByteArray& value);
    // A number as the workstation writes it, and read back (0 when it does not convert).
    static QString FormatNumber(double value);
    static double ParseNumber(const QString& text);
};
