#pragma once

#include <QString>

// Finds one text in many others, as the list search does in every row's search text: the
// exact characters, anywhere. Made once per search; where the processor allows, eight
// positions are tried at a time (the text's first and last characters must both fit before
// the rest is compared), which makes a search of 100,000 rows a few milliseconds.
//
//   const TKwTextFinder finder("NOMOR 42");
//   if (finder.foundIn(row)) ...
class TKwTextFinder
{
public:
    explicit TKwTextFinder(const QString& needle = QString());
    const QString& needle() const { return m_needle; }
    // True when the needle occurs in text (an empty needle occurs everywhere).
    bool foundIn(QStringView text) const;

private:
    QString m_needle;
};
