#include "rules/taxrules.h"

#include "model/choices.h"
#include "rules/choicestates.h"
#include "rules/rounding.h"

#include <QDate>
#include <memory>

namespace vkt::rules {

TaxRules::TaxRules(ReturnModel &model) : m_model(model)
{
    auto f = [&](const auto &key) { return &m_model.field(key); };

    f911 = f(rows::r911);
    f912 = f(rows::r912);
    f913 = f(rows::r913);
    f914 = f(rows::r914);
    f915 = f(rows::r915);
    f916 = f(rows::r916);
    f917 = f(rows::r917);
    f918 = f(rows::r918);
    f919 = f(rows::r919);
    f922 = f(rows::r922);
    f923 = f(rows::r923);
    f924 = f(rows::r924);
    f925 = f(rows::r925);
    f926 = f(rows::r926);
    f927 = f(rows::r927);
    f928 = f(rows::r928);
    f929 = f(rows::r929);
    f9111 = f(rows::r9111);
    f9112 = f(rows::r9112);
    f9113 = f(rows::r9113);
    f9114 = f(rows::r9114);
    f9115 = f(rows::r9115);
    f911Work = f(rows::r911Work);

    advance1 = f(rows::advance1);
    advance2 = f(rows::advance2);
    advance3 = f(rows::advance3);

    sheetA911 = f(rows::sheetA::r911);
    sheetA = {f(rows::sheetA::r9111), f(rows::sheetA::r9112), f(rows::sheetA::r9113), f(rows::sheetA::r9114),
              f(rows::sheetA::r9115), f(rows::sheetA::r9116), f(rows::sheetA::r9117)};
    sheetB911 = f(rows::sheetB::r911);
    sheetB = {f(rows::sheetB::r9111), f(rows::sheetB::r9112), f(rows::sheetB::r9113), f(rows::sheetB::r9114),
              f(rows::sheetB::r9115), f(rows::sheetB::r9116), f(rows::sheetB::r9117)};
    sheetC911 = f(rows::sheetC::r911);
    sheetC = {f(rows::sheetC::r9111), f(rows::sheetC::r9112), f(rows::sheetC::r9113), f(rows::sheetC::r9114),
              f(rows::sheetC::r9115)};
    sheetD911 = f(rows::sheetD::r911);
    sheetD = {f(rows::sheetD::r9111), f(rows::sheetD::r9112), f(rows::sheetD::r9113), f(rows::sheetD::r9114),
              f(rows::sheetD::r9115)};
    sources911 = {f911Work, sheetA911, sheetB911, sheetC911, sheetD911};

    flatRateIncome = f(rows::sheetE::flatRateIncome);
    flatRateIncrease = f(rows::sheetE::flatRateIncrease);
    flatRateBase = f(rows::sheetE::flatRateBase);
    netRevenue = f(rows::sheetE::netRevenue);
    netRevenueBase = f(rows::sheetE::netRevenueBase);
    simplifiedTaxBase = f(rows::sheetE::simplifiedTaxBase);
    simplifiedTaxHalf = f(rows::sheetE::simplifiedTaxHalf);

    declarationType = f(choices::declarationType::group);
    closingReason = f(choices::closingReason::group);
    method = f(choices::method2009::group);
    apportionment = f(choices::apportionment::group);
}

// --- Section V: the row computations ---------------------------------------

Amount TaxRules::deductionSum() const
{
    Amount s = f912->value();
    s += f913->value();
    s += f914->value();
    return s;
}

bool TaxRules::noSimplifiedMethod() const { return method->itemIndex() == choices::method2009::none; }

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

void TaxRules::computeRow923() { f923->setValue(twoPercent(f922->value())); }

void TaxRules::computeRow926()
{
    const std::int64_t t923 = f923->truncatedValue();
    const std::int64_t t924 = f924->truncatedValue();
    const std::int64_t t925 = f925->truncatedValue();
    f926->setValue(Amount(payableTax(payableBase(t923, t924, t925))));
    computeAdvances();
}

bool TaxRules::closingReturn() const { return declarationType->isChecked(choices::declarationType::closingReturn); }

void TaxRules::computeAdvances()
{
    // After the activity has ended there is nothing to pay in advance: a
    // closing return declares every advance of section VI as 0.
    if (closingReturn())
        advance1->setValue(0);
    // Both advances carry recomputeRows: each write that changes one
    // runs the whole rule again before it returns, so every value is read
    // afresh after it.
    advance3->setValue(closingReturn() ? Amount(0) : f926->value() / 2);
    recomputeAdvance2();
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

void TaxRules::recomputeAdvance2()
{
    const Amount row926 = f926->value();
    const Amount difference = row926 - advance1->value();
    advance2->setValue(difference > 0 && !closingReturn() ? difference : Amount(0));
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
    f915->setValue(result.value());
    // 919 and the rows after it follow the new 915 at once.
    runRows(false);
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
    const bool closing = declarationType->isChecked(choices::declarationType::closingReturn);
    // The reason is open exactly while "Záró bevallás" is ticked, so its
    // enabled state tells whether it was ticked before this change.
    const bool wasClosing = closingReason->isEnabled();
    applySteps(m_model, closingReturnStates(closing));
    // A reason chosen for a closing return stays while other items change;
    // a newly ticked closing return waits for the taxpayer's reason.
    if (!closing || !wasClosing)
        closingReason->setItemIndex(-1);
    applyPeriodLimits(m_model, periodLimits(declarationType->isChecked(choices::declarationType::otherBusinessYear)));
    // Section VI follows at once: the advances go to 0 with "Záró bevallás"
    // ticked and come back from 926 when it is unticked.
    if (closing != wasClosing)
        computeAdvances();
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

void TaxRules::applyApportionment() { applySteps(m_model, apportionmentStates(apportionment->itemIndex())); }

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
    registerRule<&TaxRules::recomputeAdvance2>("recomputeAdvance2");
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
