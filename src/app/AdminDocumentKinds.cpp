// The document kinds of `tokora-admin doc`: a new kind is one line here (its document class
// lives in its own files, in the logic library of its subsystem).

#include "app/AdminDocument.h"
#include "outgoing/KeluarDocument.h"
#include "outgoing/OrderKeluarDocument.h"
#include "outgoing/PenukaranPelangganDocument.h"
#include "outgoing/ReturKeluarDocument.h"
#include "purchasing/OrderBeliDocument.h"
#include "purchasing/PembayaranDocument.h"
#include "purchasing/PenukaranSupplierDocument.h"
#include "purchasing/ReturTerimaDocument.h"
#include "purchasing/TerimaDocument.h"
#include "stock/MutasiStokDocument.h"
#include "stock/StokTakingDocument.h"

namespace {
template <class T> std::unique_ptr<TDocument> Make()
{
    return std::make_unique<T>();
}
} // namespace

const QList<TAdminDocumentKind>& AdminDocumentKinds()
{
    static const QList<TAdminDocumentKind> kinds = {
        {"orderbeli", Make<TOrderBeliDocument>},
        {"terima", Make<TTerimaDocument>},
        {"pembayaran", Make<TPembayaranDocument>},
        {"orderkeluar", Make<TOrderKeluarDocument>},
        {"keluar", Make<TKeluarDocument>},
        {"stoktaking", Make<TStokTakingDocument>},
        {"mutasistok", Make<TMutasiStokDocument>},
        {"penukaran_pelanggan", Make<TPenukaranPelangganDocument>},
        {"penukaran_supplier", Make<TPenukaranSupplierDocument>},
        {"returterima", Make<TReturTerimaDocument>},
        {"returkeluar", Make<TReturKeluarDocument>},
    };
    return kinds;
}
