#pragma once

#include "model/returnmodel.h"

#include <array>
#include <memory>
#include <span>

namespace vkt::rules {

// The change rules of the return. They read and write the fields of the
// model and keep no values of their own: derived values live only in their
// fields. Rules nest through the model: a write that changes a field with a
// change rule runs that rule before the write returns, so recomputeRows
// is re-entered from inside its own writes of advances 2 and 3. The
// recursion ends because every rule is idempotent on unchanged inputs and a
// write that leaves a text unchanged runs nothing; no "busy" flag is kept.
//
// Each rule reads its inputs at the moment it needs them, left to right, and
// reads a field it has written back from the field. A text that is no number
// stops the rule at that read with vkt::Error; earlier writes stay.
class TaxRules {
public:
    explicit TaxRules(ReturnModel &model);
    TaxRules(const TaxRules &) = delete;
    TaxRules &operator=(const TaxRules &) = delete;

    // Registers every rule below under its handler name. The handlers refer
    // to this object: it must live as long as the model (install() in
    // rules.h makes the model its owner).
    void install();

    // Section V and VI.
    void recomputeRows();
    void computeNetRevenue();
    void recomputeAdvance2();

    // Sheets "A" to "D": the sheet's 911, then the 911 carry-over.
    void carrySheetA();
    void carrySheetB();
    void carrySheetC();
    void carrySheetD();

    // Sheet "E": the simplified tax base into rows 915 and 919.
    void carryFlatRateBase();
    void carryNetRevenueBase();
    void carrySimplifiedTaxBase();

    // Choice rules.
    void applyDeclarationType();
    void applyMethod();
    void applyApportionment();

private:
    void computeRow915();
    void computeRow919();
    void computeRow923();
    void computeRow926();
    void computeRow929();
    // Section VI from 926 and the first advance; all three 0 on a closing
    // return.
    void computeAdvances();
    bool closingReturn() const;
    // computeRow915 (when asked) then the row chain 919, 923, 926, 929.
    void runRows(bool withRow915);
    // Returns whether the text of 911 differs from the one before.
    bool refresh911();
    void carryOver911(Field &source);
    // A sheet's row 911: the sum of its first `added` rows less the sum of the
    // others, written to `total` and carried over to the return's 911.
    void sheetTotal(std::span<Field *const> rows, std::size_t added, Field &total);
    // The result row of sheet "E" goes to row 915; the row chain follows.
    void carrySheetE(const Field &result);
    template <void (TaxRules::*Rule)()>
    void registerRule(const char *name);

    Amount deductionSum() const; // S = 912 + 913 + 914
    bool noSimplifiedMethod() const;

    ReturnModel &m_model;

    // Section V.
    Field *f911, *f912, *f913, *f914, *f915, *f916, *f917, *f918, *f919;
    Field *f922, *f923, *f924, *f925, *f926, *f927, *f928, *f929;
    Field *f9111, *f9112, *f9113, *f9114, *f9115, *f911Work;
    // Section VI.
    Field *advance1, *advance2, *advance3;
    // Sheets "A" to "D": result fields and rows 9111 .. 9117 in row order.
    Field *sheetA911, *sheetB911, *sheetC911, *sheetD911;
    std::array<Field *, 7> sheetA, sheetB;
    std::array<Field *, 5> sheetC, sheetD;
    // The five 911 sources in their fixed order.
    std::array<Field *, 5> sources911;
    // Sheet "E".
    Field *flatRateIncome, *flatRateIncrease, *flatRateBase, *netRevenue, *netRevenueBase, *simplifiedTaxBase,
        *simplifiedTaxHalf;
    // Choices.
    Field *declarationType, *closingReason, *method, *apportionment;
};

} // namespace vkt::rules
