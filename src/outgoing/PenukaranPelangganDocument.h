#pragma once

#include "trade/ExchangeDocument.h"

// The exchange with a customer (penukaran_pelanggan): goods a customer brings back go into the
// BS warehouse (stock-card kind 9), sound goods he gets instead leave the standard warehouse
// (kind 10); it may refer to a goods out.
class TPenukaranPelangganDocument : public TExchangeDocument
{
public:
    TPenukaranPelangganDocument() : TExchangeDocument(WithCustomer()) {}
    static const TDocumentDef& Def() { return WithCustomer().def; }
};
