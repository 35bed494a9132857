#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>
#include <functional>

// What a document kind is made of, for the one store that saves, posts, unposts and deletes
// every document (DocumentStore), for the register and for `tokora-admin doc`.

// How a column's value is written in SQL and in a document file.
enum class TColumnKind
{
    Text,
    Integer, // keys and flags; null for none
    Decimal, // amounts and quantities, exact
    Date,    // yyyy-mm-dd
    DateTime // yyyy-mm-dd hh:mm:ss
};

// A column of a document's header table.
struct TDocumentColumn
{
    enum Role
    {
        Input,    // given by the user (the window's field, the file's key)
        Computed, // made by the program (numbers, amounts, flags, user); a file's value is ignored
        Key       // the document number
    };
    QString name;
    TColumnKind kind = TColumnKind::Text;
    Role role = Input;
    bool insertOnly = false; // written when the document is made, kept when it is changed
};

// A column of a working line table, in the working table's order.
struct TWorkColumn
{
    QString name;
    QString type;       // its type in the working table ("decimal(19,4) DEFAULT '0.0000'")
    bool stored = true; // also a column of the line table, copied there on save
    bool input = true;  // typed by the user; false: computed (a file's value is ignored)
    QString saveAs;     // the expression written on save instead of the column ("round(hargajual)")
    TColumnKind kind() const;
};

// A working column that is no column of the line table but part of the document's file (the
// adjustment's counted quantity): a file may give it when it is an input column, and `show`
// prints it as its SQL computes it over the stored line (alias d) and its header (alias h).
struct TShownColumn
{
    QString name;
    QString sql;
};

// One line table of a document and the working table the entry window edits it in. The
// working table and the statement that copies it into the line table come from the same
// column list, so a column is added in one place.
struct TLineTableDef
{
    QString table;        // "terimadetail"
    QString link;         // its column holding the document number ("nofaktur")
    QString workingTable; // "terimadetailtemp", a temporary table of the session
    QVector<TWorkColumn> columns;
    QString workingKeys = "PRIMARY KEY (`nourut`)";
    QString keepRows = "kodebarang<>''"; // the working rows written on save
    QString emptyMessage;                // refused when no row is kept; empty: may be empty
    QString orderBy = "nourut";          // the order of the stored lines (show, load)
    QVector<TShownColumn> shownColumns;  // working columns of the file beside the stored ones

    const TWorkColumn* column(const QString& name) const;
    const TShownColumn* shownColumn(const QString& name) const;
    QStringList workingColumns() const;
    QStringList storedColumns() const; // the line table's columns written on save, without link
    // "CREATE temporary table if not exists <working> (<columns>, <keys>)"
    QString createWorkingSQL() const;
    // "INSERT INTO <table> (<link>, <stored columns>) SELECT '<number>', <columns or saveAs>
    //  FROM <source> WHERE <keepRows>"; source is the working table unless given.
    QString saveSQL(const QString& number, const QString& source = QString()) const;
    QString deleteSQL(const QString& number) const; // "DELETE FROM <table> WHERE <link>='<number>'"
    // Number of working rows that would be written.
    QString keptCountSQL() const;
};

// A condition on the stored header row (alias h) that must hold, and the refusal when not
// (deleteMessage, when given, for a delete).
struct TDocumentRule
{
    QString condition;
    QString message;
    QString deleteMessage;
};

// What is about to happen to a stored document.
enum class TDocumentChange
{
    Save,
    Delete,
    Unpost
};

// A stored document as the store read it under its lock.
struct TStoredDocument
{
    QString number;
    QVariantMap row;   // the header row, by column name
    QVariantMap extra; // what a kind's beforeDelete hands its afterDelete
};

struct TDocumentDef
{
    QString kind;     // the header table, also the kind on the command line ("terima")
    QString keyField; // the document number ("nofaktur")
    QString caption;  // what the user calls it ("Penerimaan Barang")
    QString dateField = "tanggal";
    QVector<TDocumentColumn> header;
    QVector<TLineTableDef> lines; // the first is the document's item lines
    int numberKind = 0;           // NDocumentKind of the number drawn for a new document
    int displayKind = 0;          // NDocumentKind of its yearly display number (nonota); 0: none
    QString displayField = "nonota";
    QString stockProcedure; // stock-card procedure called with the number; empty: no stock
    QList<int> cardKinds;   // jenistransaksi of its stock-card rows
    int menuId = 0;         // rights
    QString menuAction;     // the main window's action ("_PenerimaanBarang")
    int notaKind = 0;       // printed as
    // A procedure that books a document in steps takes the step as its second argument: the
    // one to book when a stored document is posted again, from its header row. Empty: none.
    std::function<QString(const QVariantMap& header)> stockSteps;

    // What must hold to change, delete or unpost a stored document (it is unposted to be
    // changed or deleted, posted to be unposted: the store tests that itself).
    QVector<TDocumentRule> changeRules;
    QVector<TDocumentRule> unpostRules;
    // Checks on other tables, run under the document's lock before a change, delete or
    // unpost: locking reads; throw EKwError to refuse.
    std::function<void(const TStoredDocument&, TDocumentChange)> checkChange;
    // Runs before a delete removes anything, under the document's lock: locking reads of what
    // the delete will change (the documents a payment settles), kept in the stored document's
    // extra for afterDelete.
    std::function<void(TStoredDocument&)> beforeDelete;
    // Runs after a delete, in its transaction (flags of other documents).
    std::function<void(const TStoredDocument&)> afterDelete;
    // Checks before a stored document is posted again, under its lock and before its stock is
    // booked (the stock it takes out is still on hand): locking reads; throw EKwError to refuse.
    std::function<void(const TStoredDocument&)> checkPost;
    // Runs after a posting and after an unposting, in its transaction (flags of other documents).
    std::function<void(const TStoredDocument&)> afterPosting;

    bool booksStock() const { return !stockProcedure.isEmpty(); }
    const TDocumentColumn* column(const QString& name) const;
    const TLineTableDef* lineTable(const QString& table) const;
};

// A column value written for SQL by its kind ("null" for a null or empty value).
QString SqlLiteral(TColumnKind kind, const QVariant& value);
