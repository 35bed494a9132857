#pragma once

#include "trade/ExchangeDocument.h"

// The exchange with a supplier (penukaran_supplier): damaged goods leave the BS warehouse back
// to the supplier (stock-card kind 7), the replacements he sends enter the standard warehouse
// (kind 8); it may refer to a goods receipt.
class TPenukaranSupplierDocument : public TExchangeDocument
{
public:
    TPenukaranSupplierDocument() : TExchangeDocument(WithSupplier()) {}
    static const TDocumentDef& Def() { return WithSupplier().def; }
};
