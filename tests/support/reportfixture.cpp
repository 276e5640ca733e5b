#include "reportfixture.h"

#include "returnwrites.h"

#include "rules/rules.h"

#include <tuple>
#include <vector>

namespace vkt::test {

// The rules are installed by rules::createReturn, unlike bareReturn below.
std::unique_ptr<ReturnModel> newReturn() { return rules::createReturn(RegionalSettings::hungarian()); }

std::unique_ptr<ReturnModel> bareReturn()
{
    // The model is constructed directly, so no rules are attached, and applyStartState alone sets
    // its initial field state.
    auto model = std::make_unique<ReturnModel>(RegionalSettings::hungarian());
    model->applyStartState();
    return model;
}

namespace {

QStringList buildFilledReturn()
{
    QStringList e{
        QStringLiteral("Edit1=Kerekvárdai Fűszer- és Gyarmatáru Kereskedelmi Kft."),
        QStringLiteral("Edit2=9999 Kerekvárda, Kossuth Lajos utca 112/B. II. emelet 4."),
        QStringLiteral("Edit3=9999 Kerekvárda, Ipartelep 7."),
        QStringLiteral("Edit4=9999 Kerekvárda, Pf. 21."),
        QStringLiteral("Edit5=12345678-2-08"),
        QStringLiteral("Edit6=12345678-4690-113-08"),
        QStringLiteral("Edit7=8312345678"),
        QStringLiteral("Edit8=11737007-20123456-00000000"),
        QStringLiteral("Edit9=Szabó Erzsébet, +36 30 123 4567"),
        QStringLiteral("DateTimePicker1=2001-04-17"),
        QStringLiteral("LMDCheckGroup1=00001000"),
        QStringLiteral("LMDRadioGroup3=1"),
        QStringLiteral("LMDRadioGroup4=1"),
        QStringLiteral("LMDRadioGroup5=3"),
        QStringLiteral("LMDRadioGroup6=1"),
        QStringLiteral("LMDCheckBox1=1"),
        // Section V.
        QStringLiteral("PBNumEdit30=987654321"),
        QStringLiteral("PBNumEdit31=1234567"),
        QStringLiteral("PBNumEdit32=2345678"),
        QStringLiteral("PBNumEdit33=345678"),
        QStringLiteral("PBNumEdit34=45678"),
        QStringLiteral("PBNumEdit2=123456789"),
        QStringLiteral("PBNumEdit3=23456789"),
        QStringLiteral("PBNumEdit4=3456789"),
        QStringLiteral("PBNumEdit5=45678901"),
        QStringLiteral("PBNumEdit7=1500000"),
        QStringLiteral("PBNumEdit8=250000"),
        QStringLiteral("PBNumEdit12=125000"),
        QStringLiteral("PBNumEdit10=700000000"),
        QStringLiteral("PBNumEdit11=0"),
        QStringLiteral("PBNumEdit16=50000"),
        QStringLiteral("PBNumEdit17=12000"),
        QStringLiteral("PBNumEdit19=9000000"),
        QStringLiteral("PBNumEdit20=1000000"),
        QStringLiteral("PBNumEdit28=30000"),
        // Section VI.
        QStringLiteral("PBNumEdit72=2100000"),
        QStringLiteral("PBNumEdit73=3200000"),
        QStringLiteral("PBNumEdit22=3200000"),
    };
    // Sheets "A" to "D" and "F": every row a different amount (under the
    // rules each of the sheets "A" to "D" then has a 911 above zero).
    const char *const sheets[] = {
        "PBNumEdit36", "PBNumEdit37", "PBNumEdit38", "PBNumEdit39", "PBNumEdit41", "PBNumEdit40", "PBNumEdit42",
        "PBNumEdit44", "PBNumEdit45", "PBNumEdit47", "PBNumEdit48", "PBNumEdit49", "PBNumEdit46", "PBNumEdit50",
        "PBNumEdit52", "PBNumEdit53", "PBNumEdit54", "PBNumEdit55", "PBNumEdit56", "PBNumEdit58", "PBNumEdit62",
        "PBNumEdit59", "PBNumEdit61", "PBNumEdit60", "PBNumEdit63", "PBNumEdit67", "PBNumEdit65", "PBNumEdit66",
        "PBNumEdit68", "PBNumEdit64", "PBNumEdit70", "PBNumEdit71"};
    // k runs from 1 to 32, one step for each name in sheets.
    int k = 1;
    for (const char *name : sheets) {
        // The amount is 1000000 × (40 − k) + 12345 × k. For example, k = 1 gives 39012345 and k =
        // 32 gives 8395040. Each step changes the amount by −987655, so no two rows share an
        // amount.
        e << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(1000000LL * (40 - k) + 12345LL * k);
        ++k;
    }
    // Sheet "E": the simplified bases.
    e << QStringLiteral("PBNumEdit23=4500000") << QStringLiteral("PBNumEdit26=3900000")
      << QStringLiteral("PBNumEdit69=2750000");
    // Sheet "G": ten subcontractors.
    for (int row = 1; row <= 10; ++row) {
        // Each row gets numbered text. The address number is row × 3, and the third column's first
        // digit is row % 10, so row 10 gives 0. The fourth column is 1250000 × row.
        e << QStringLiteral("AdvStringGrid2[1,%1]=Alvállalkozó Építőipari Bt. %1").arg(row)
          << QStringLiteral("AdvStringGrid2[2,%1]=9999 Kerekvárda, Fő utca %2.").arg(row).arg(row * 3)
          << QStringLiteral("AdvStringGrid2[3,%1]=").arg(row) + QStringLiteral("2%1345678-2-08").arg(row % 10)
          << QStringLiteral("AdvStringGrid2[4,%1]=%2").arg(row).arg(1250000 * row);
    }
    // Sheet "H": option 3 with both amounts, three public debts.
    e << QStringLiteral("LMDRadioGroup1=2") << QStringLiteral("PBNumEdit75=1500000")
      << QStringLiteral("PBNumEdit76=250000");
    // The three arrays are indexed by row − 1, so they must stay the same length as the loop's
    // three rows.
    const char16_t *const institutions[] = {u"NAV Nyugat-dunántúli Regionális Igazgatósága",
                                            u"Kerekvárda Város Önkormányzata", u"Vám- és Pénzügyőrség"};
    const char16_t *const kinds[] = {u"általános forgalmi adó", u"gépjárműadó", u"jövedéki adó"};
    for (int row = 1; row <= 3; ++row) {
        // Columns 1, 2 and 4 get text, and column 3 gets the amount 83000 × row.
        e << QStringLiteral("AdvStringGrid1[1,%1]=%2").arg(row).arg(QString::fromUtf16(institutions[row - 1]))
          << QStringLiteral("AdvStringGrid1[2,%1]=%2").arg(row).arg(QString::fromUtf16(kinds[row - 1]))
          << QStringLiteral("AdvStringGrid1[3,%1]=%2").arg(row).arg(83000 * row)
          << QStringLiteral("AdvStringGrid1[4,%1]=").arg(row) + QStringLiteral("10032000-0128%1000-00000000").arg(row);
    }
    return e;
}

} // namespace

const QStringList &filledReturn()
{
    // The list is built on the first call only. Later calls return the same object, and C++
    // guarantees this local static is initialised only once.
    static const QStringList entries = buildFilledReturn();
    return entries;
}

void fillCompletely(ReturnModel &m)
{
    // In a model with rules, writing these entries already yields non-zero 911 values, so the loop
    // below writes nothing.
    writeEntries(m, filledReturn());
    // A return without rules computes no 911 of sheets "A" to "D": each gets
    // one of its own, so that those sheets print too.
    for (const char *name : {"PBNumEdit35", "PBNumEdit43", "PBNumEdit51", "PBNumEdit57"})
        if (m.field(QLatin1String(name)).value() == 0)
            writeEntries(m, {QLatin1String(name) + QStringLiteral("=123456789")});
}

// Each call to longText takes the next piece, alternating between two: the first has no blank and
// the second has blanks. Edit1 through Edit9 take calls 0 to 8, so Edit1, Edit3, Edit5, Edit7 and
// Edit9 get the text without a break. The grid cells continue the sequence row by row.
void fillLongTexts(ReturnModel &m, int length)
{
    int k = 0;
    auto longText = [&] {
        const QString piece =
            k++ % 2 == 0 ? QStringLiteral("Árvíztűrő0tükörfúrógép") : QStringLiteral("Fűszer és gyarmatáru ");
        QString text;
        // Reserving length plus one piece covers the largest overshoot, because the loop stops
        // after at most one extra piece.
        text.reserve(length + piece.size());
        while (text.size() < length)
            text += piece;
        // The text is cut to exactly length characters. A length of 0 skips the loop and gives an
        // empty text.
        text.truncate(length);
        return text;
    };
    for (const char *name : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "Edit8", "Edit9"})
        m.field(QLatin1String(name)).setText(longText());
    // Column 3 of AdvStringGrid1 is left out because it holds the amounts, so only text cells are
    // overwritten. That grid is filled for 5 rows, while filledReturn writes 3.
    for (const auto &[grid, rows, textColumns] : {std::tuple{u"AdvStringGrid2", 10, std::vector<int>{1, 2, 3}},
                                                  std::tuple{u"AdvStringGrid1", 5, std::vector<int>{1, 2, 4}}}) {
        Field &g = m.field(grid);
        for (int row = 1; row <= rows; ++row)
            for (int column : textColumns)
                g.setCell(column, row, longText());
    }
}

// The value is a constant, so printed timestamps are the same on every run.
QDateTime fixedNow() { return QDateTime(QDate(2010, 3, 1), QTime(10, 30)); }

} // namespace vkt::test
