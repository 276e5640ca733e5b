/*
 * Decides which of sheets A to H the return includes, from the model's current values. A sheet is
 * in when one of its amounts is not 0, or, for G and H, when the first name cell of its grid holds
 * text. Sheet H is also in when any overpayment item is chosen or row 929 is negative.
 */
#include "rules/sheetsinreturn.h"

#include "model/choices.h"
#include "model/rows.h"

#include <algorithm>
#include <initializer_list>

namespace vkt::rules {

// Text made only of whitespace counts as empty.
bool nameFilled(const QString &cell) { return !cell.trimmed().isEmpty(); }

SheetsInReturn sheetsInReturn(const ReturnModel &model)
{
    auto notZero = [&](const RowField &row) { return model.field(row).value() != 0; };
    auto anyNotZero = [&](std::initializer_list<RowField> rows) {
        // Read in this order; the first amount that is not 0 decides.
        return std::any_of(rows.begin(), rows.end(), notZero);
    };
    // Only cell (1, 1) is read, so text elsewhere in a grid whose cell (1, 1) is blank leaves the
    // sheet out.
    auto firstName = [&](const char *grid) { return nameFilled(model.field(QLatin1String(grid)).cell(1, 1)); };

    SheetsInReturn in;
    if (notZero(rows::sheetA::r911))
        in.add(Sheet::A);
    if (notZero(rows::sheetB::r911))
        in.add(Sheet::B);
    if (notZero(rows::sheetC::r911))
        in.add(Sheet::C);
    if (notZero(rows::sheetD::r911))
        in.add(Sheet::D);
    if (anyNotZero({rows::sheetE::flatRateIncome, rows::sheetE::netRevenue, rows::sheetE::simplifiedTaxBase}))
        in.add(Sheet::E);
    if (anyNotZero({rows::sheetF::r101, rows::sheetF::r102, rows::sheetF::r103, rows::sheetF::r104, rows::sheetF::r105,
                    rows::sheetF::r106, rows::sheetF::r107, rows::sheetF::r108}))
        in.add(Sheet::F);
    if (firstName("AdvStringGrid2"))
        in.add(Sheet::G);
    // An itemIndex of 0 or more means some overpayment item is chosen, while -1 means none is.
    if (model.field(choices::overpayment::group).itemIndex() >= 0 || model.field(rows::r929).value() < 0
        || anyNotZero({rows::sheetH::refund2, rows::sheetH::refund3, rows::sheetH::transfer3, rows::sheetH::transfer4})
        || firstName("AdvStringGrid1"))
        in.add(Sheet::H);
    return in;
}

} // namespace vkt::rules
