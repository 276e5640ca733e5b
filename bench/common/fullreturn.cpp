#include "bench/common/fullreturn.h"

#include "rules/rules.h"

namespace vkt::bench {

std::unique_ptr<ReturnModel> fullReturn()
{
    auto model = rules::createReturn(RegionalSettings::hungarian());
    auto type = [&](const char *name, const char *text) {
        Field &f = model->field(QString::fromLatin1(name));
        f.setText(QString::fromLatin1(text));
        f.leave();
    };
    model->field(u"LMDRadioGroup5").choose(3);
    // Section V: rows 9111-9115 and 912-928.
    type("PBNumEdit30", "250000000");
    type("PBNumEdit31", "1000000");
    type("PBNumEdit32", "200000");
    type("PBNumEdit33", "30000");
    type("PBNumEdit34", "4000");
    type("PBNumEdit2", "20000000");
    type("PBNumEdit3", "3000000");
    type("PBNumEdit4", "1000000");
    type("PBNumEdit5", "400000");
    type("PBNumEdit7", "50000");
    type("PBNumEdit8", "6000");
    type("PBNumEdit12", "700");
    type("PBNumEdit10", "150000000");
    type("PBNumEdit11", "0");
    type("PBNumEdit14", "150000000");
    type("PBNumEdit16", "12345");
    type("PBNumEdit17", "678");
    type("PBNumEdit19", "1000000");
    type("PBNumEdit20", "200000");
    type("PBNumEdit28", "5000");
    type("PBNumEdit72", "900000");
    // Sheets "A" to "D": every source above S.
    for (const char *name : {"PBNumEdit36", "PBNumEdit37", "PBNumEdit38", "PBNumEdit39", "PBNumEdit41",
                             "PBNumEdit40"})
        type(name, "40000000");
    type("PBNumEdit42", "1000000");
    for (const char *name : {"PBNumEdit44", "PBNumEdit45", "PBNumEdit47", "PBNumEdit48", "PBNumEdit49",
                             "PBNumEdit46"})
        type(name, "30000000");
    type("PBNumEdit50", "2000000");
    for (const char *name : {"PBNumEdit52", "PBNumEdit53", "PBNumEdit54", "PBNumEdit55", "PBNumEdit56"})
        type(name, "50000000");
    type("PBNumEdit58", "300000000");
    type("PBNumEdit62", "1000000");
    type("PBNumEdit59", "100000");
    type("PBNumEdit61", "20000");
    type("PBNumEdit60", "3000");
    // Sheet "E" part I, sheets "F" and "H".
    type("PBNumEdit23", "1000000");
    for (const char *name : {"PBNumEdit63", "PBNumEdit65", "PBNumEdit66", "PBNumEdit67", "PBNumEdit68",
                             "PBNumEdit64", "PBNumEdit70", "PBNumEdit71", "PBNumEdit74", "PBNumEdit75",
                             "PBNumEdit76", "PBNumEdit77"})
        type(name, "1000");
    return model;
}

} // namespace vkt::bench
