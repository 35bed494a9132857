#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QStringList>

// A report template file: KReport XML whose root (or whose <kexireport> root's child) is
// <report:content>. The file keeps the name the program gives it, whatever its extension.
class TKwReportTemplate
{
public:
    // Reads and parses a template; a missing or unreadable file raises EKwError.
    static TKwReportTemplate load(const QString& fileName);
    // A template made from a designer's XML (for saving).
    static TKwReportTemplate fromContent(const QDomElement& content);
    // An empty page with the usual margins: what the designer opens when no file exists yet.
    static TKwReportTemplate blank(const QString& title);

    QDomElement content() const;
    QString fileName() const { return m_fileName; }

    // Every "=expression" a field asks the script engine for.
    QStringList expressions() const;

    // Writes the template (through a temporary file, so a failed save keeps the old one).
    void save(const QString& fileName) const;

private:
    QDomDocument m_doc;
    QString m_fileName;
};
