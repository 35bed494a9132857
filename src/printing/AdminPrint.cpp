/*
 * The command-line "print": it checks for exactly three arguments, a numeric kind, a non-blank
 * number and a database name, then connects, loads the settings, renders the document into the PDF
 * and reports where the file went. Every failed check throws EKwError before any connection is
 * made.
 */
#include "printing/AdminPrint.h"

#include "db/SettingStore.h"
#include "printing/NotaPrint.h"
#include "util/KwExceptions.h"

#include <QFileInfo>

int AdminPrint(const AdminOptions& options, QTextStream& out)
{
    if (options.Arguments.size() != 3)
        throw EKwError(QStringLiteral("Pemakaian: print JENIS NOMOR FILE.pdf"));
    bool ok = false;
    const int kind = options.Arguments.at(0).toInt(&ok);
    if (!ok)
        throw EKwError(QStringLiteral("Jenis dokumen harus berupa angka 1 sampai 14"));
    const QString number = options.Arguments.at(1);
    // A relative file name is resolved against the working directory, so the final message shows
    // the full path.
    const QString pdf = QFileInfo(options.Arguments.at(2)).absoluteFilePath();
    if (number.trimmed().isEmpty())
        throw EKwError(QStringLiteral("Nomor dokumen harus diisi"));
    if (options.Database.trimmed().isEmpty())
        throw EKwError(QStringLiteral("Nama database harus diisi"));
    AdminConnect(options, options.Database);
    LoadSettingStore();
    NotaPrint::toPdf(kind, number, pdf);
    out << "Dokumen " << number << " dicetak ke " << pdf << "\n";
    return aeOk;
}
