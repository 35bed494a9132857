#pragma once

#include "TestDatabase.h"
#include "util/Decimal.h"

#include <QString>
#include <QVariant>
#include <memory>

// A fresh database of the program's own schema for document tests, with the counters seeded,
// the administrator logged in (TUser) and builder functions that return the keys they make:
//
//   DocumentFixture fx("terima");
//   const int pcs = fx.unit("PCS");
//   fx.item("A1", "Sabun", pcs, "5000");          // grup Stok, level-1 price
//   const int gudang = fx.warehouse("Utama");
//   const int supplier = fx.supplier("PT Maju", "0");
class DocumentFixture
{
public:
    explicit DocumentFixture(const QString& prefix);
    ~DocumentFixture();

    int unit(const QString& name);
    // An item of group grup in its base unit, with a level-1 selling price for that unit.
    void item(const QString& code, const QString& name, int idsatuan, const QString& price = "0",
              const QString& grup = "Stok");
    // A conversion: one `unit` holds `baseUnits` of the item's base unit.
    void conversion(const QString& code, int unit, const QString& baseUnits);
    int warehouse(const QString& name);
    int supplier(const QString& name, const QString& maxhutang = "0");
    int employee(const QString& name);

    // The stock of an item in a warehouse, summed from the stock card.
    Decimal stock(const QString& code, int idgudang) const;
    int count(const QString& sql) const;

    QString database() const { return m_db->name; }

private:
    std::unique_ptr<TestDatabase> m_db;
};
