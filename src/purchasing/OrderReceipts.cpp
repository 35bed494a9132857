/*
 * Builds the SQL text that measures a purchase order against its receipts and sets the order's
 * receipt flags; only UpdateFlags runs a statement itself. BaseQtySQL is the common piece: every
 * other expression turns order and receipt quantities into base units through it before summing or
 * comparing them. Arguments named qty, unit, item and line are SQL expressions pasted in as given.
 * noorder is an SQL expression in ReceivedBaseSQL and ReceivedPerItemSQL and a plain value, quoted
 * here, in the rest. leftOutReceipt is always a plain value, and an empty one leaves no receipt
 * out.
 */
#include "purchasing/OrderReceipts.h"

#include "db/KwDBModule.h"
#include "trade/ItemUnits.h"
#include "util/KwFunctions.h"

namespace OrderReceipts {

// Example: 2 of a unit whose conversion row gives jumlahkonv*jumlahasli = 12 is 24 in the base
// unit. A unit that is neither the base unit nor has a conversion row for the item counts as 1.
QString BaseQtySQL(const QString& qty, const QString& unit, const QString& item)
{
    // In parentheses as a whole: "x/" followed by it divides by the quantity, not by qty alone.
    return "((" + qty + ")*(CASE WHEN " + unit +
           "=(SELECT bb.idsatuan FROM barang bb WHERE bb.kodebarang=" + item +
           ") THEN 1 ELSE COALESCE((SELECT MAX(bk.jumlahkonv*bk.jumlahasli) FROM barang_satuan bk WHERE "
           "bk.kodebarang=" +
           item + " AND bk.idsatuan_konv=" + unit + "),1) END))";
}

QString ReceivedBaseSQL(const QString& noorder, const QString& item, const QString& leftOutReceipt)
{
    // Sums the base quantities of every receipt line of the item whose receipt names the order;
    // COALESCE turns no such lines into 0.
    return "COALESCE((SELECT SUM(" + BaseQtySQL("rd.qty", "rd.idsatuan", "rd.kodebarang") +
           ") FROM terimadetail rd JOIN terima rt ON rt.nofaktur=rd.nofaktur WHERE rt.noorder=" + noorder +
           " AND rd.kodebarang=" + item +
           (leftOutReceipt.isEmpty() ? QString() : " AND rt.nofaktur<>" + QuotedSQL(leftOutReceipt)) + "),0)";
}

QString OutstandingSQL(const QString& leftOutReceipt, const QString& line)
{
    const QString l = line + ".";
    const QString ordered = BaseQtySQL(l + "qty", l + "idsatuan", l + "kodebarang");
    // Dividing by the base value of one unit turns the base remainder back into the line's unit:
    // 24 ordered and 18 received leaves 6, divided by 12 is 0.5. More received than ordered gives
    // a negative result.
    return "ROUND((" + ordered + "-" + ReceivedBaseSQL(l + "noorder", l + "kodebarang", leftOutReceipt) +
           ")/" + BaseQtySQL("1", l + "idsatuan", l + "kodebarang") + ",4)";
}

QString ReceivedPerItemSQL(const QString& noorder, const QString& leftOutReceipt)
{
    return "(SELECT rd.kodebarang, SUM(" + BaseQtySQL("rd.qty", "rd.idsatuan", "rd.kodebarang") +
           ") qtybase FROM terima rt JOIN terimadetail rd ON rd.nofaktur=rt.nofaktur WHERE rt.noorder=" +
           noorder +
           (leftOutReceipt.isEmpty() ? QString() : " AND rt.nofaktur<>" + QuotedSQL(leftOutReceipt)) +
           " GROUP BY rd.kodebarang)";
}

QString LinesAgainstOrderSQL(const QString& lines, const QString& noorder, const QString& leftOutReceipt)
{
    const QString order = QuotedSQL(noorder);
    return ItemUnits::LinesBesideOrderSQL(
        // A line without a quantity is one of 0, refused as such.
        "SELECT kodebarang, idsatuan, COALESCE(qty,0) qty, nourut FROM " + lines + " WHERE kodebarang<>''",
        "SELECT kodebarang, idsatuan, qty FROM orderbelidetail WHERE noorder=" + order,
        "SELECT rd.kodebarang, rd.idsatuan, rd.qty FROM terima rt JOIN terimadetail rd ON "
        "rd.nofaktur=rt.nofaktur WHERE rt.noorder=" +
            order +
            (leftOutReceipt.isEmpty() ? QString() : " AND rt.nofaktur<>" + QuotedSQL(leftOutReceipt)));
}

QString SetFlagsSQL(const QString& noorder, bool full)
{
    // diterimasebagian becomes 1 whatever full is, since a receipt is being saved against the
    // order.
    return QString("UPDATE orderbeli SET diterimasebagian=1, diterimapenuh=") + (full ? "1" : "0") +
           " WHERE noorder=" + QuotedSQL(noorder);
}

QString UpdateFlagsSQL(const QString& noorder)
{
    const QString no = QuotedSQL(noorder);
    const QString anyReceipt = "EXISTS(SELECT 1 FROM terima t WHERE t.noorder=" + no + ")";
    // An order holds an item on one line only (its key).
    const QString shortLine = "EXISTS(SELECT 1 FROM orderbelidetail od LEFT JOIN " + ReceivedPerItemSQL(no) +
                              " r ON r.kodebarang=od.kodebarang WHERE od.noorder=" + no + " AND " +
                              BaseQtySQL("od.qty", "od.idsatuan", "od.kodebarang") +
                              ">COALESCE(r.qtybase,0))";
    // With no receipt left, both flags fall to 0. A line of 24 base units with 24 received is not
    // short, so with any receipt present diterimapenuh becomes 1.
    return "UPDATE orderbeli SET diterimasebagian=IF(" + anyReceipt + ",1,0), diterimapenuh=IF(" +
           anyReceipt + " AND NOT " + shortLine + ",1,0) WHERE noorder=" + no;
}

void UpdateFlags(const QString& noorder)
{
    ExecSQL(UpdateFlagsSQL(noorder));
}

} // namespace OrderReceipts
