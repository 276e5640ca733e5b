#include "rules/taxrules.h"

#include "rules/choicestates.h"
#include "rules/rounding.h"

#include <QDate>
#include <memory>

namespace vkt::rules {

namespace {

// Item indexes of LMDCheckGroup1 and LMDRadioGroup5 that the rules read.
constexpr int closingReturnItem = 1;        // "Záró bevallás"
constexpr int fiscalYearItem = 3;           // business year other than the calendar year
constexpr int noSimplifiedMethodIndex = 3;  // "Nem választok egyszerűsített meghatározási módot"

} // namespace

TaxRules::TaxRules(ReturnModel &model) : m_model(model)
{
    auto f = [&](QStringView name) { return &m_model.field(name); };

    f911 = f(u"PBNumEdit1");
    f912 = f(u"PBNumEdit2");
    f913 = f(u"PBNumEdit3");
    f9131 = f(u"PBNumEdit4");
    f914 = f(u"PBNumEdit5");
    f915 = f(u"PBNumEdit6");
    f916 = f(u"PBNumEdit7");
    f917 = f(u"PBNumEdit8");
    f918 = f(u"PBNumEdit12");
    f919 = f(u"PBNumEdit9");
    f922 = f(u"PBNumEdit14");
    f923 = f(u"PBNumEdit15");
    f924 = f(u"PBNumEdit16");
    f925 = f(u"PBNumEdit17");
    f926 = f(u"PBNumEdit18");
    f927 = f(u"PBNumEdit19");
    f928 = f(u"PBNumEdit20");
    f929 = f(u"PBNumEdit21");
    f9111 = f(u"PBNumEdit30");
    f9112 = f(u"PBNumEdit31");
    f9113 = f(u"PBNumEdit32");
    f9114 = f(u"PBNumEdit33");
    f9115 = f(u"PBNumEdit34");
    f911Work = f(u"PBNumEdit29");

    advance1 = f(u"PBNumEdit72");
    instalment2 = f(u"PBNumEdit73");
    instalment3 = f(u"PBNumEdit22");

    sheetA911 = f(u"PBNumEdit35");
    sheetA = {f(u"PBNumEdit36"), f(u"PBNumEdit37"), f(u"PBNumEdit38"), f(u"PBNumEdit39"),
              f(u"PBNumEdit41"), f(u"PBNumEdit40"), f(u"PBNumEdit42")};
    sheetB911 = f(u"PBNumEdit43");
    sheetB = {f(u"PBNumEdit44"), f(u"PBNumEdit45"), f(u"PBNumEdit47"), f(u"PBNumEdit48"),
              f(u"PBNumEdit49"), f(u"PBNumEdit46"), f(u"PBNumEdit50")};
    sheetC911 = f(u"PBNumEdit51");
    sheetC = {f(u"PBNumEdit52"), f(u"PBNumEdit53"), f(u"PBNumEdit54"), f(u"PBNumEdit55"),
              f(u"PBNumEdit56")};
    sheetD911 = f(u"PBNumEdit57");
    sheetD = {f(u"PBNumEdit58"), f(u"PBNumEdit62"), f(u"PBNumEdit59"), f(u"PBNumEdit61"),
              f(u"PBNumEdit60")};
    sources911 = {f911Work, sheetA911, sheetB911, sheetC911, sheetD911};

    flatRateIncome = f(u"PBNumEdit23");
    flatRateIncrease = f(u"PBNumEdit13");
    flatRateBase = f(u"PBNumEdit24");
    netRevenue = f(u"PBNumEdit26");
    netRevenueBase = f(u"PBNumEdit25");
    simplifiedTaxBase = f(u"PBNumEdit69");
    simplifiedTaxHalf = f(u"PBNumEdit27");

    declarationType = f(u"LMDCheckGroup1");
    closingReason = f(u"LMDRadioGroup2");
    method = f(u"LMDRadioGroup5");
    apportionment = f(u"LMDRadioGroup4");
}

// --- Section V: the row computations ---------------------------------------

Amount TaxRules::deductionSum() const
{
    Amount s = f912->value();
    s += f913->value();
    s += f914->value();
    return s;
}

bool TaxRules::noSimplifiedMethod() const
{
    return method->itemIndex() == noSimplifiedMethodIndex;
}

void TaxRules::computeRow915()
{
    const Amount row911 = f911->value();
    f915->setValue(row911 - deductionSum());
    // A negative base is written first and then replaced by 0.
    if (!(f915->value() >= 0))
        f915->setValue(0);
}

void TaxRules::computeRow919()
{
    Amount v = f915->value();
    v -= f916->value();
    v -= f917->value();
    v += f918->value();
    f919->setValue(v);
}

void TaxRules::computeRow923()
{
    f923->setValue(twoPercent(f922->value()));
}

void TaxRules::computeRow926()
{
    const std::int64_t t923 = f923->truncatedValue();
    const std::int64_t t924 = f924->truncatedValue();
    const std::int64_t t925 = f925->truncatedValue();
    f926->setValue(Amount(payableTax(payableBase(t923, t924, t925))));

    // Both instalments carry recomputeRows: each write that changes one
    // runs the whole rule again before it returns, so every value is read
    // afresh after it.
    instalment3->setValue(f926->value() / 2);
    const Amount row926 = f926->value();
    const Amount difference = row926 - advance1->value();
    instalment2->setValue(difference > 0 ? difference : Amount(0));
}

void TaxRules::computeRow929()
{
    const Amount row926 = f926->value();
    Amount paid = f927->value();
    paid += f928->value();
    f929->setValue(row926 - paid);
}

void TaxRules::runRows(bool withRow915)
{
    if (withRow915)
        computeRow915();
    computeRow919();
    computeRow923();
    computeRow926();
    computeRow929();
}

bool TaxRules::refresh911()
{
    const QString before = f911->text();
    // S is read when the first source above 0 needs it. The writes of 911
    // below start nothing, so it cannot change during the refresh.
    bool haveS = false;
    Amount s = 0;
    for (Field *source : sources911) {
        const Amount v = source->value();
        if (!(v > 0))
            continue;
        if (!haveS) {
            s = deductionSum();
            haveS = true;
        }
        // A source above 0 but not above S leaves 911 as it is.
        if (v > s)
            f911->setValue(v);
    }
    return f911->text() != before;
}

void TaxRules::carryOver911(Field &source)
{
    const Amount x = source.value();
    f911->setValue(x > deductionSum() ? x : Amount(0));
    recomputeRows();
}

void TaxRules::recomputeRows()
{
    runRows(noSimplifiedMethod());
    if (noSimplifiedMethod() && refresh911()) {
        // Rows 915-929 follow the 911 that is shown.
        runRows(true);
    }
}

void TaxRules::computeNetRevenue()
{
    Amount v = f9111->value();
    v -= f9112->value();
    v -= f9113->value();
    v -= f9114->value();
    v -= f9115->value();
    f911Work->setValue(v);
    carryOver911(*f911Work);
}

void TaxRules::recomputeInstalment2()
{
    const Amount row926 = f926->value();
    const Amount difference = row926 - advance1->value();
    instalment2->setValue(difference > 0 ? difference : Amount(0));
}

// --- Sheets "A" to "D" -------------------------------------------------------

void TaxRules::sheetTotal(std::span<Field *const> rows, std::size_t added, Field &total)
{
    Amount plus = rows[0]->value();
    for (std::size_t row = 1; row < added; ++row)
        plus += rows[row]->value();
    if (added < rows.size()) {
        Amount minus = rows[added]->value();
        for (std::size_t row = added + 1; row < rows.size(); ++row)
            minus += rows[row]->value();
        plus -= minus;
    }
    total.setValue(plus);
    carryOver911(total);
}

void TaxRules::carrySheetA()
{
    // [(9111+9112+9113+9114+9115+9116)-9117]
    sheetTotal(sheetA, 6, *sheetA911);
}

void TaxRules::carrySheetB()
{
    // [(9111+9112+9113+9114+9115+9116)-9117]
    sheetTotal(sheetB, 6, *sheetB911);
}

void TaxRules::carrySheetC()
{
    // (9111+9112+9113+9114+9115)
    sheetTotal(sheetC, 5, *sheetC911);
}

void TaxRules::carrySheetD()
{
    // [9111+9112-(9113+9114+9115)]
    sheetTotal(sheetD, 2, *sheetD911);
}

// --- Sheet "E" ----------------------------------------------------------------

void TaxRules::carrySheetE(const Field &result)
{
    const Amount v = result.value();
    f915->setValue(v);
    f919->setValue(v);
}

void TaxRules::carryFlatRateBase()
{
    flatRateIncrease->setValue(fifthOf(flatRateIncome->value()));
    const Amount base = flatRateIncome->value();
    flatRateBase->setValue(base + flatRateIncrease->value());
    carrySheetE(*flatRateBase);
}

void TaxRules::carryNetRevenueBase()
{
    netRevenueBase->setValue(fourFifthsOf(netRevenue->value()));
    carrySheetE(*netRevenueBase);
}

void TaxRules::carrySimplifiedTaxBase()
{
    simplifiedTaxHalf->setValue(halfOf(simplifiedTaxBase->value()));
    carrySheetE(*simplifiedTaxHalf);
}

// --- Choice rules ---------------------------------------------------------------

void TaxRules::applyDeclarationType()
{
    const bool closing = declarationType->isChecked(closingReturnItem);
    applySteps(m_model, closingReturnStates(closing));
    closingReason->setItemIndex(closing ? 0 : -1); // "Felszámolás" or none
    applyPeriodLimits(m_model, periodLimits(declarationType->isChecked(fiscalYearItem)));
}

void TaxRules::applyMethod()
{
    // The chosen item's step list (choicestates.cpp); nothing for no choice.
    for (const StateStep &step : methodStates(method->itemIndex())) {
        switch (step.kind) {
        case StateStep::Enabled:
        case StateStep::Visible:
            applySteps(m_model, {&step, 1});
            break;
        case StateStep::WriteZero:
            m_model.field(QLatin1String(step.name)).setValue(0);
            break;
        case StateStep::RowComputations:
            runRows(true);
            break;
        case StateStep::RevenueRule:
            recomputeRows();
            break;
        }
    }
}

void TaxRules::applyApportionment()
{
    applySteps(m_model, apportionmentStates(apportionment->itemIndex()));
}

// --- Registration -------------------------------------------------------------

template <void (TaxRules::*Rule)()>
void TaxRules::registerRule(const char *name)
{
    // Small enough to be held inside the std::function without allocation.
    m_model.registerHandler(QLatin1String(name), [self = this](Field &) { (self->*Rule)(); });
}

void TaxRules::install()
{
    registerRule<&TaxRules::recomputeRows>("recomputeRows");
    registerRule<&TaxRules::computeNetRevenue>("computeNetRevenue");
    registerRule<&TaxRules::recomputeInstalment2>("recomputeInstalment2");
    registerRule<&TaxRules::carrySheetA>("carrySheetA");
    registerRule<&TaxRules::carrySheetB>("carrySheetB");
    registerRule<&TaxRules::carrySheetC>("carrySheetC");
    registerRule<&TaxRules::carrySheetD>("carrySheetD");
    registerRule<&TaxRules::carryFlatRateBase>("carryFlatRateBase");
    registerRule<&TaxRules::carryNetRevenueBase>("carryNetRevenueBase");
    registerRule<&TaxRules::carrySimplifiedTaxBase>("carrySimplifiedTaxBase");
    registerRule<&TaxRules::applyDeclarationType>("applyDeclarationType");
    registerRule<&TaxRules::applyMethod>("applyMethod");
    registerRule<&TaxRules::applyApportionment>("applyApportionment");
}

} // namespace vkt::rules
