#pragma once

#include "app/AdminCommand.h"

#include <QList>
#include <memory>

class TDocument;

// doc KIND save FILE.json|-   prints the document number
// doc KIND show NUMBER        prints the stored document as JSON
// doc KIND delete|post|unpost NUMBER
//
// Runs as the program user named by --login (password from TOKORA_LOGIN_PASSWORD, empty when
// unset, checked as the login window checks it), with that user's id and rights on the
// document's menu entry: add for a new document, change for a stored one, delete for delete
// and posting, view for show. Refusals exit with 1 and the window's Indonesian message on
// stderr, nothing written; a wrong command line exits with 2.
int AdminDocument(const AdminOptions& options, QTextStream& out);

// One document kind of the command: its header table's name and a new document of it.
struct TAdminDocumentKind
{
    const char* Kind;
    std::unique_ptr<TDocument> (*Make)();
};

// Every kind the command knows (AdminDocumentKinds.cpp: one line per kind).
const QList<TAdminDocumentKind>& AdminDocumentKinds();
