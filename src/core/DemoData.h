#pragma once
// Sample data: a believable small firm for trying the program, and generated
// data at scale for benchmarks.

#include "Database.h"
#include <functional>

namespace DemoData {
// Company profile, categories, clients and suppliers, goods, a few quotations
// and contracts with line items, components, payment records and warnings,
// a few documents of each register, work cards, labels and the firm's bank accounts.
void addSampleFirm(const QSqlDatabase &db, const QDate &today);
// The first client of the sample firm: a database holding it holds the firm.
constexpr const char *SampleClientCode = "KH0001";
bool hasSampleFirm(const QSqlDatabase &db);

struct Sizes {
    int clients = 0;
    int goods = 0;
    int quotes = 0;
    int linesPerQuote = 10;
};
// The DicBill rule that numbers quotations.
constexpr int QuotationRule = 2;
// Adds generated rows in one transaction per table; `progress` gets a 0..100
// figure. Codes and quotation numbers continue what is stored (several runs
// at once, or after deletions, do not collide).
void generate(const QSqlDatabase &db, const Sizes &sizes, const QDate &today,
              const std::function<void(int)> &progress = {});
}
