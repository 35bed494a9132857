// The document kinds of `tokora-admin doc`: a new kind is one line here (its document class
// lives in its own files, in the logic library of its subsystem).

#include "app/AdminDocument.h"
#include "outgoing/KeluarDocument.h"
#include "outgoing/OrderKeluarDocument.h"
#include "purchasing/OrderBeliDocument.h"
#include "purchasing/TerimaDocument.h"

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
        {"orderkeluar", Make<TOrderKeluarDocument>},
        {"keluar", Make<TKeluarDocument>},
    };
    return kinds;
}
