#pragma once

#include <QString>
#include <QStringList>

// The list query of a register, kept in its parts so that a period, a fixed condition, a
// category filter's joins and a GROUP BY can be added without editing a finished text:
//
//   TRegisterQuery q;
//   q.select = "bl.nofaktur, bl.tanggal, s.nama namasupplier";
//   q.from = "terima bl left join supplier s on s.idsupplier=bl.idsupplier";
//   q.orderBy = "bl.tanggal desc, bl.nonota desc";
//   q.where("bl.tanggal between '2026-03-01' and '2026-03-31'");
//   q.SQL() == "select bl.nofaktur, bl.tanggal, s.nama namasupplier from terima bl left join supplier s on"
//              " s.idsupplier=bl.idsupplier where bl.tanggal between '2026-03-01' and '2026-03-31'"
//              " order by bl.tanggal desc, bl.nonota desc"
struct TRegisterQuery
{
    QString select;         // the columns, without the word select
    QString from;           // the tables and their joins, without the word from
    QStringList joins;      // further joins, each written in full ("left join ... on ...")
    QStringList conditions; // joined with " and " after " where "; each may hold or
    QString groupBy;        // without the words group by
    QString having;
    QString orderBy; // without the words order by

    // Adds a condition (an empty one is ignored); each is put in parentheses when it holds
    // an or, so that it cannot escape the others.
    TRegisterQuery& where(const QString& condition);
    TRegisterQuery& join(const QString& join);

    bool isEmpty() const { return select.isEmpty() || from.isEmpty(); }
    // The whole text: select ... from ... [joins] [where ...] [group by ...] [having ...]
    // [order by ...], parts separated by one blank.
    QString SQL() const;
};
