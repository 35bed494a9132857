#pragma once

// Quoting and password obscuring used by the database module. They come from the
// utility unit; until that unit is part of the build, equivalent local versions stand in.
#if __has_include("util/KwFunctions.h")
#include "util/KwFunctions.h"
#else
#include <QString>

// A single-quoted SQL literal: quotes doubled, backslashes and NUL escaped.
inline QString QuotedSQL(const QString& value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += QLatin1Char('\'');
    for (const QChar c : value) {
        if (c == QLatin1Char('\''))
            out += QLatin1String("''");
        else if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c.unicode() == 0)
            out += QLatin1String("\\0");
        else
            out += c;
    }
    out += QLatin1Char('\'');
    return out;
}

// Reversible, length-keeping transform of a password (its own inverse).
inline QString Obscure(const QString& value)
{
    QString out = value;
    for (int i = 0; i < out.size(); ++i)
        out[i] = QChar(ushort(out[i].unicode() ^ (0x5A + (i % 7))));
    return out;
}
#endif
