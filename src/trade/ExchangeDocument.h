#pragma once

#include "framework/Document.h"
#include "util/Decimal.h"

#include <QString>
#include <QVariant>
#include <memory>

class TKwDataset;

// What tells the exchange with a customer from the exchange with a supplier: the party, the
// document an exchange may refer to, the stock-card kinds and what the lines are priced at.
struct TExchangeConfig
{
    TDocumentDef def;
    QString partyColumn;   // idpelanggan / idsupplier
    QString partyTable;    // pelanggan / supplier
    QString partyCaption;  // "Pelanggan" / "Supplier"
    QString sourceColumn;  // nopenjualan / nopembelian: the number of the document referred to
    QString sourceTable;   // keluar / terima
    QString sourceKey;     // nonota / nofaktur: its number
    QString sourceShown;   // nofaktur / nonota: what the window shows of it
    QString sourceLines;   // keluardetail / terimadetail
    QString sourcePrice;   // hargajual / hargabeli
    QString sourceCaption; // "No Order" / "No Faktur": the field's caption in messages
    QString withoutSource; // the information before a return without a source document
    // The supplier's exchange: prices are shown and typed, the totals are amounts, a return
    // without a receipt is priced at the item's cost price and takes items with stock in the
    // BS warehouse; replacements come in from the supplier, so every stock item is offered.
    // The customer's: quantities only, a return without goods out priced at the customer's
    // price level, replacements only of items with stock in the standard warehouse.
    bool supplier = false;
};

// An exchange (penukaran_pelanggan or penukaran_supplier): damaged goods returned (the returned
// lines, booked in the BS warehouse) and sound goods that replace them (the replacement lines,
// booked in the standard warehouse), recorded at once or in two steps: the return first, the
// replacement later ("P&ENUKARAN"). Both kinds are this one class over their configuration.
//
// Lines are kept in the item's base unit, priced per base unit: a line taken from a goods out
// or receipt line in boxes becomes pieces at the piece price. A returned line taken from a
// source document may take at most that document's quantity of the item less what its other
// exchanges took (qtymaks); the window cuts a quantity to it, the save refuses more.
//
// Working tables of the session: gudangbstemp (returned) and gudangstandardtemp (replacement).
class TExchangeDocument : public TDocument
{
public:
    enum class Mode
    {
        New,        // a new exchange
        Change,     // "Ubah": an unposted exchange changed
        Replacement // "Penukaran": the replacement of a recorded return
    };

    explicit TExchangeDocument(const TExchangeConfig& config);
    ~TExchangeDocument() override;

    static const TExchangeConfig& WithCustomer();
    static const TExchangeConfig& WithSupplier();

    const TExchangeConfig& Config() const { return m_config; }
    Mode CurrentMode() const { return m_mode; }
    // Loads a stored exchange to change it, or to record its replacement. EKwError when the
    // replacement of this exchange is recorded already.
    void LoadFor(const QString& number, Mode mode);

    // The working lines, open after New and Load.
    TKwDataset* Returned() const { return m_returned.get(); }
    TKwDataset* Replacement() const { return m_replacement.get(); }

    // The document referred to (its number) and what the window shows of it; empty: none.
    QString Source() const { return Value(m_config.sourceColumn).toString(); }
    QString SourceShown() const;
    // A source document chosen: its party becomes the exchange's; both line lists are
    // emptied. Returns the party's name.
    QString SetSource(const QString& number);
    // No source document: the reference and the party are emptied (and both line lists).
    void ClearSource();
    void SetParty(const QVariant& id) { SetValue(m_config.partyColumn, id); }
    QString PartyName() const;
    // A BS (standard) warehouse chosen: the returned (replacement) lines are emptied.
    void SetBSWarehouse(const QVariant& idgudang);
    void SetStandardWarehouse(const QVariant& idgudang);
    // The replacement recorded in this save or not.
    void SetReplacing(bool replacing);
    bool Replacing() const { return Value("penukaran").toInt() == 1; }

    // The pickers' suffixes: the item picker for a return without a source document, the
    // document-line picker over the source document's lines, the item picker of replacements.
    QString ReturnedPickerSQL() const;
    QString SourcePickerSQL() const;
    QString ReplacementPickerSQL() const;
    // The current returned (replacement) line takes the item: name, base unit, price,
    // quantity and (from a source document) its limit. EKwError when the item is on another
    // line of the list; the line stays as it was.
    void FillReturned(const QString& kodebarang);
    void FillReplacement(const QString& kodebarang);
    // After the current returned line's quantity or price changed: the total recomputed and,
    // above its limit, the quantity cut to it (MsgQtyOver is returned then, else empty).
    QString CheckReturned();
    // After the current replacement line changed: stored, its total recomputed.
    void CheckReplacement();
    // While a quantity or price of the current line of either list is being typed: its total
    // recomputed and (a returned line) its quantity cut to its limit, without storing the line.
    // Returns MsgQtyOver when the quantity was cut.
    QString LineChanged(TKwDataset& lines);

    struct Totals
    {
        Decimal bs, standard, selisih;
    };
    // Quantities for the customer's exchange, amounts (qty x harga) for the supplier's, over
    // the lines as they stand (the one being typed included).
    Totals ComputeTotals() const;

    // The first required field that is empty, in the order of the save: the party,
    // "Karyawan", "Gudang BS", "Gudang Standard" (when replacing); empty when all are given.
    QString MissingField() const;

    void New() override;
    void Load(const QString& number) override;
    void PrepareSave() override;
    void LockAndCheck(TDocumentSave& save) override;
    void FillHeader(TKwFieldValues& row, const TDocumentSave& save) const override;
    void Saved(const TDocumentSave& save) override;
    void CompleteFromFile(const QJsonObject& file) override;
    bool MayExtendPosted() const override { return m_mode == Mode::Replacement; }
    QString StockSteps(const TDocumentSave& save) const override;
    bool SavesLines(const TLineTableDef& lines) const override;

    static const char* const MsgQtyOver;         // "Qty melebihi qty yg dijual"
    static const char* const MsgReturnedEmpty;   // "Maaf, data barang yang ingin ditukar masih kosong..."
    static const char* const MsgReplacedEmpty;   // "Maaf, data barang pengganti kosong..."
    static const char* const MsgAlreadyReplaced; // the replacement is recorded already

protected:
    void LoadLines(const QString& number) override;

private:
    void openLines();
    void emptyLines(TKwDataset& lines);
    void checkUnique(TKwDataset& lines, const QString& kodebarang) const;
    QString returnedPriceSQL(const QString& item) const;
    QString replacementPriceSQL(const QString& item) const;
    void fillLine(TKwDataset& lines, const QString& kodebarang, const QString& priceSQL);
    void readLimits(const QString& where);
    void completeLines();
    void checkLines(const TLineTableDef& lines) const;
    void checkLimits(const QString& number) const;
    void checkPostedStepUnchanged(const TDocumentSave& save) const;

    const TExchangeConfig& m_config;
    Mode m_mode = Mode::New;
    std::unique_ptr<TKwDataset> m_returned;
    std::unique_ptr<TKwDataset> m_replacement;
};
