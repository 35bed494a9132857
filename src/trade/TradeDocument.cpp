/*
 * Keeps a priced document's summary in step with its header inputs and its working lines. Each
 * input setter stores a header value and recomputes, and the summary is rebuilt from those header
 * values and the line sum. Saving writes the summary into the header. Loading derives the
 * working-only columns of the lines by SQL. A file import fills the unit and item names,
 * recomputes every line's discount amounts row by row, and then recomputes the document's ABC
 * amount over the new line subtotal.
 */
#include "trade/TradeDocument.h"

#include "db/KwDBModule.h"
#include "db/KwDataset.h"
#include "trade/DiskonABC.h"
#include "util/KwFunctions.h"

namespace {
Decimal DecimalValue(const QVariant& v)
{
    return Decimal::fromVariant(v);
}
} // namespace

TTradeDocument::TTradeDocument(const TDocumentDef& def, TradeDocument lines) : TDocument(def), m_lines(lines)
{
}

void TTradeDocument::SetDiscountPercent(Decimal percent)
{
    SetValue("diskpersen", percent.toString());
    RecalcTotals();
}

void TTradeDocument::SetDiscountValue(Decimal value)
{
    SetValue("disknilai", value.toString());
    RecalcTotals();
}

void TTradeDocument::SetTaxPercent(Decimal percent)
{
    SetValue("pajakpersen", percent.toString());
    RecalcTotals();
}

void TTradeDocument::SetDocumentAbc(const QString& text, Decimal amount)
{
    SetValue("diskabc", text);
    SetValue("diskabcnominal", amount.toString());
    RecalcTotals();
}

const TradeTotals& TTradeDocument::RecalcTotals()
{
    // The sum is read by query from the rows stored in the working table, not from the dataset's
    // current row.
    return RecalcTotals(m_lines.LineSum());
}

const TradeTotals& TTradeDocument::RecalcTotals(Decimal lineSum)
{
    m_totals.diskpersen = DecimalValue(Value("diskpersen"));
    m_totals.disknilai = DecimalValue(Value("disknilai"));
    const QString abc = Value("diskabc").toString();
    // A blank or "0" ABC text becomes "0+0+0", the form that CompleteLines also stores; any other
    // text is kept untrimmed here and is trimmed only when HeaderAmounts writes it.
    m_totals.diskabc = abc.trimmed().isEmpty() || abc.trimmed() == "0" ? QStringLiteral("0+0+0") : abc;
    m_totals.diskabcnominal = DecimalValue(Value("diskabcnominal"));
    m_totals.pajakpersen = DecimalValue(Value("pajakpersen"));
    ::RecalcTotals(m_totals, lineSum);
    return m_totals;
}

void TTradeDocument::New()
{
    TDocument::New();
    // The dataset is reopened or refreshed so the grid shows the working table as the base New
    // left it; the summary then reads its sum from that same table.
    m_lines.Open();
    RecalcTotals();
}

void TTradeDocument::Load(const QString& number)
{
    TDocument::Load(number);
    m_lines.Open();
    RecalcTotals();
}

void TTradeDocument::LoadLines(const QString& number)
{
    // The base fills the working table with the stored lines; one UPDATE then derives the columns
    // that are not stored (unit name, disktotal, subtotal), using hargabeli or hargajual depending
    // on the side.
    TDocument::LoadLines(number);
    const QString price = PriceFieldName(m_lines.document());
    // Master rows are read by subqueries (consistent reads, no locks), never by a join of the
    // UPDATE, which would lock them against another workstation's save.
    ExecSQL("UPDATE " + m_lines.tableName() +
            " w SET w.satuan=COALESCE((SELECT s.satuan FROM satuan s WHERE s.idsatuan=w.idsatuan),''), "
            "w.disktotal=w.disknominal+w.disknilai+w.diskabcnominal, "
            "w.subtotal=w.qty*(w." +
            price + "-(w.disknominal+w.disknilai+w.diskabcnominal))");
}

void TTradeDocument::PrepareSave()
{
    // The dataset is brought out of editing before the base's checks read the working table, so a
    // row still being typed is not left outside them.
    m_lines.lines()->checkBrowseMode();
    TDocument::PrepareSave();
}

void TTradeDocument::AddPrepareColumns(QStringList& columns) const
{
    TDocument::AddPrepareColumns(columns);
    // LineSumSQL's sum, in the pass over the lines (which makes the statement one row).
    columns << "SUM(CASE WHEN w.nourut<>'' THEN w.subtotal END) AS kw_linesum";
}

bool TTradeDocument::KnownItems(QStringList& items) const
{
    const TKwDataset& ds = *m_lines.lines();
    // A closed dataset or one in the middle of an edit gives no list and returns false, since an
    // editing row could hold a kodebarang that is not yet posted.
    const int field = ds.isActive() && !ds.isEditing() ? ds.fieldIndex("kodebarang") : -1;
    if (field < 0)
        return false;
    // Every row is listed as it stands, empty kodebarang included, and duplicates are not removed.
    for (int pos = 0; pos < ds.recordCount(); ++pos)
        items << ds.valueAt(pos, field).toString();
    return true;
}

QString TTradeDocument::PrepareFrom() const
{
    return WorkingLinesWithItemsSQL(m_lines.tableName());
}

void TTradeDocument::CheckPrepared(const QVariantMap& row)
{
    // The line sum comes from the kw_linesum column of the prepare statement, read in the same
    // pass as the checks, rather than from a separate LineSum query.
    RecalcTotals(DecimalValue(row.value("kw_linesum")));
    TDocument::CheckPrepared(row);
}

void TTradeDocument::FillHeader(TKwFieldValues& row, const TDocumentSave& save) const
{
    TDocument::FillHeader(row, save);
    // The summary as last computed (during PrepareSave, through CheckPrepared) is written over any
    // header fields the base filled under the same names.
    const TKwFieldValues amounts = HeaderAmounts(m_totals);
    for (const QString& field : amounts.fields())
        row.raw(field, amounts.value(field));
}

void TTradeDocument::CompleteLines()
{
    const QString table = m_lines.tableName();
    // The SQL pass fills the unit name, fills the item name only where the file gave none, and
    // turns a blank ABC text into '0' so the loop below sees either "0" or a+b+c.
    ExecSQL(
        "UPDATE " + table +
        " w SET w.satuan=COALESCE((SELECT s.satuan FROM satuan s WHERE s.idsatuan=w.idsatuan),''), "
        "w.namabarang=COALESCE(w.namabarang, (SELECT b.nama FROM barang b WHERE b.kodebarang=w.kodebarang)), "
        "w.diskabc=COALESCE(NULLIF(TRIM(w.diskabc),''),'0')");
    // The dataset is reopened so it holds the rows the UPDATE just changed.
    m_lines.Open();
    TKwDataset& ds = *m_lines.lines();
    for (ds.first(); !ds.eof(); ds.next()) {
        TradeLine line = m_lines.CurrentLine();
        Decimal a, b, c;
        const QString abc = line.diskabc.trimmed();
        // Any text other than "0" must parse as a+b+c; otherwise the whole import stops and names
        // the item.
        if (abc != "0" && !ParseDiskonABC(abc, a, b, c))
            throw EKwError("Diskon (a+b+c) barang " + ds["kodebarang"].asString() + " tidak sah: " + abc);
        // The ABC amount cascades over the line price; RecalcLine then turns diskpersen into
        // disknominal and sums the line.
        line.diskabcnominal = abc == "0" ? Decimal() : DiskonABCCascade(line.price, a, b, c).totalDiscount();
        ::RecalcLine(line);
        ds.edit();
        ds["disknominal"].setValue(line.disknominal.toString());
        ds["diskabcnominal"].setValue(line.diskabcnominal.toString());
        ds["disktotal"].setValue(line.disktotal.toString());
        ds["subtotal"].setValue(line.subtotal.toString());
        ds.post();
    }
    const QString abc = Value("diskabc").toString().trimmed();
    if (!abc.isEmpty() && abc != "0" && abc != "0+0+0") {
        Decimal a, b, c;
        if (!ParseDiskonABC(abc, a, b, c))
            throw EKwError("Disk A+B+C tidak sah: " + abc);
        // The ABC amount is zeroed first, and the summary is recomputed for its rounded line
        // subtotal, over which the document's ABC discount then cascades.
        SetValue("diskabcnominal", "0");
        const Decimal sum = RecalcTotals().subtotal;
        SetValue("diskabcnominal", DiskonABCCascade(sum, a, b, c).totalDiscount().toString());
    } else {
        // With no document ABC, the text is normalised to "0+0+0" and its amount is cleared.
        SetValue("diskabc", "0+0+0");
        SetValue("diskabcnominal", "0");
    }
    // This last pass lets pajaknominal and total include the new ABC amount.
    RecalcTotals();
}

void TTradeDocument::CompleteFromFile(const QJsonObject&)
{
    CompleteLines();
}
