/*
 * Holds every field and display element of the return, built once from the field and element
 * catalogues and found by name with ASCII letter case folded. runHandler looks a change handler up
 * by name and runs it at once, unless a HandlersPaused guard is alive. restoreStart puts
 * everything back under such a guard, then writes the grids' start values and the declaration-type
 * tick again.
 */
#include "returnmodel.h"

#include "catalogue.h"
#include "error.h"

namespace vkt {

namespace {
// Names match whatever the case of their ASCII letters; no other character
// is folded (the Kelvin sign is not a "k").
QString key(QAnyStringView name)
{
    // Only A-Z are lowered, so "PBNumEdit14" and "pbnumedit14" share a key, while non-ASCII
    // letters keep their case.
    QString k = name.toString();
    for (QChar &c : k)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return k;
}
} // namespace

ReturnModel::ReturnModel(RegionalSettings regional, QObject *parent) : QObject(parent), m_regional(std::move(regional))
{
    const auto catalogue = fieldCatalogue();
    m_fields.reserve(catalogue.size());
    for (const FieldSpec &def : catalogue) {
        // Each Field gets a reference to this model. The hash keeps raw pointers to the heap
        // objects, which stay put even when the vector grows.
        m_fields.push_back(std::make_unique<Field>(*this, def));
        Field *f = m_fields.back().get();
        m_byName.insert(key(f->name()), f); // names are unique
    }
    for (const ElementSpec &def : elementCatalogue()) {
        m_elements.push_back(
            std::make_unique<DisplayElement>(*this, QString::fromLatin1(def.name), def.enabled, def.visible));
        m_elementsByName.insert(key(m_elements.back()->name()), m_elements.back().get());
    }
}

ReturnModel::~ReturnModel() = default;

Field *ReturnModel::find(QAnyStringView name) const { return m_byName.value(key(name), nullptr); }

Field &ReturnModel::field(QAnyStringView name) const
{
    Field *f = find(name);
    // In a debug build the assertion stops here; otherwise the missing name surfaces as an Error.
    Q_ASSERT_X(f, "ReturnModel::field", "no field of that name");
    if (!f)
        throw Error(QStringLiteral("No field named %1").arg(name.toString()));
    return *f;
}

DisplayElement *ReturnModel::findElement(QAnyStringView name) const
{
    // An empty name finds no element, without a hash lookup.
    if (name.isEmpty())
        return nullptr;
    return m_elementsByName.value(key(name), nullptr);
}

DisplayElement &ReturnModel::element(QAnyStringView name) const
{
    DisplayElement *e = findElement(name);
    Q_ASSERT_X(e, "ReturnModel::element", "no display element of that name");
    if (!e)
        throw Error(QStringLiteral("No element named %1").arg(name.toString()));
    return *e;
}

void ReturnModel::registerHandler(const QString &name, Handler handler) { m_handlers.insert(name, std::move(handler)); }

bool ReturnModel::hasHandler(const QString &name) const { return m_handlers.contains(name); }

void ReturnModel::runHandler(const QString &name, Field &sender)
{
    // While any HandlersPaused guard lives, the count is positive and every handler is skipped,
    // not queued for later.
    if (m_handlersPaused > 0)
        return;
    const auto it = m_handlers.constFind(name);
    if (it == m_handlers.constEnd())
        return;
    // A copy: a handler may (re-)enter the registry while it runs.
    const Handler handler = it.value();
    handler(sender);
}

void ReturnModel::applyStartState()
{
    // Column 3 of rows 1-5 of the first grid and column 4 of rows 1-10 of the second start at "0".
    // Ticking item 0 of LMDCheckGroup1 comes last.
    Field &debts = field(u"AdvStringGrid1");
    for (int row = 1; row <= 5; ++row)
        debts.setCell(3, row, QStringLiteral("0"));
    Field &subcontractors = field(u"AdvStringGrid2");
    for (int row = 1; row <= 10; ++row)
        subcontractors.setCell(4, row, QStringLiteral("0"));
    field(u"LMDCheckGroup1").setChecked(0, true);
}

void ReturnModel::restoreStart()
{
    // The guard also covers applyStartState, so during a restore the tick set there runs no
    // handler.
    const HandlersPaused paused(*this);
    for (const auto &f : m_fields)
        f->restoreStart();
    for (const auto &e : m_elements)
        e->restoreStart();
    // The start-up rule of the ticked "Éves bevallás" leaves the states of
    // the form description as they are.
    applyStartState();
}

} // namespace vkt
