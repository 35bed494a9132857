#pragma once

#include "printing/KwReportTable.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// The program-wide "Company" dataset that every report may read beside its own rows.
// The first report of the session creates it with the text columns its caller gives
// (company name, address, phone; report windows add title, period and user); those
// values stay as they were for the rest of the session, while every later use re-reads
// it, so `Logo` (the `setting` row "logo") is always current. The texts are written with
// the program's safe quoting, so any character (quotes, backslashes) prints as typed.
class TKwCompanyDataset
{
public:
    using Columns = QList<QPair<QString, QVariant>>;

    // The dataset, created on first use with these columns, re-read afterwards.
    static TKwReportTablePtr Open(const Columns& columnsAtCreation);
    // The three columns the document prints create it with, from the company profile.
    static Columns NotaColumns();
    static bool Exists();
    // Forgets the dataset (a new session or another database).
    static void Reset();
};
