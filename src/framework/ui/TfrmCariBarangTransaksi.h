#pragma once

#include "framework/TDataBarangTransaksi.h"
#include "framework/ui/TfrmData.h"

// The document-line picker: the lines of an earlier goods receipt or goods out with their net
// price, in pick mode.
class TfrmCariBarangTransaksi : public TfrmData
{
    Q_OBJECT
public:
    explicit TfrmCariBarangTransaksi(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Lets the user choose a line of a document: kind "keluar" reads keluardetail, any other
// kind terimadetail; the suffix selects the document's lines (" where jd.nonota='K-001'").
// The result's kodebarang stays empty when nothing was chosen.
void CariBarangTransaksi(const QString& searchText, const QString& kind, const QString& sqlSuffix,
                         TDataBarangTransaksi& data);
