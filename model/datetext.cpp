/*
 * Reads a date typed into a date field and describes the field's format in letters. partOrder
 * finds where year, month and day stand in the regional short format. readTypedDate uses that
 * order to split the typed text into three parts, or to slice eight bare digits, then checks each
 * part's width and range, the day against the month's real length, and the date against the
 * field's limits. Every refusal carries the same tail naming the range and the spelled form, built
 * once before parsing starts.
 */
#include "model/datetext.h"

#include <QList>
#include <QLocale>
#include <array>

namespace vkt {

namespace {

// The three date parts; an order array says which part each slot of a split text holds.
enum class Part { Year, Month, Day };

// The order of year, month and day in a short date format.
std::array<Part, 3> partOrder(const QString &format)
{
    // Year, month, day is the fallback whenever the format lacks any of y, M or d.
    std::array<Part, 3> order{Part::Year, Part::Month, Part::Day};
    const qsizetype y = format.indexOf(QLatin1Char('y'));
    const qsizetype m = format.indexOf(QLatin1Char('M'));
    const qsizetype d = format.indexOf(QLatin1Char('d'));
    if (y < 0 || m < 0 || d < 0)
        return order;
    // Pairs each letter's first position with its part and sorts by position: for "dd/MM/yyyy" the
    // positions 6, 3, 0 give Day, Month, Year.
    std::array<std::pair<qsizetype, Part>, 3> at{{{y, Part::Year}, {m, Part::Month}, {d, Part::Day}}};
    std::sort(at.begin(), at.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (size_t i = 0; i < at.size(); ++i)
        order[i] = at[i].second;
    return order;
}

bool allDigits(const QString &text)
{
    // An empty text is not all digits, so an empty entry goes to the separator path and is refused
    // there as incomplete.
    if (text.isEmpty())
        return false;
    // Only ASCII 0 to 9 count, matching the digit test in readTypedDate.
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString monthName(int month)
{
    static const char *const names[] = {"január", "február",   "március",    "április", "május",    "június",
                                        "július", "augusztus", "szeptember", "október", "november", "december"};
    // The month must be 1 to 12; readTypedDate calls this only after the month has passed that
    // check.
    return QString::fromUtf8(names[month - 1]);
}

} // namespace

// Maps only y, M and d; every other character, separators and other letters alike, is copied as it
// stands.
QString spelledDateFormat(const QString &format)
{
    QString out;
    for (QChar c : format) {
        switch (c.unicode()) {
        case 'y':
            out += QChar(0x00E9); // é(v)
            break;
        case 'M':
            out += QLatin1Char('h'); // h(ónap)
            break;
        case 'd':
            out += QLatin1Char('n'); // n(ap)
            break;
        default:
            out += c;
        }
    }
    return out;
}

TypedDate readTypedDate(const QString &text, const RegionalSettings &regional, const QDate &lowest,
                        const QDate &highest)
{
    // The refusal tail depends only on the limits and the format, so it is built once: with both
    // limits it names the range, with one the open side, with neither only the form.
    const QString form = spelledDateFormat(regional.shortDateFormat);
    QString takes;
    if (lowest.isValid() && highest.isValid())
        takes = QStringLiteral(" A mezőbe %1 és %2 közötti dátum írható, alakja %3")
                    .arg(regional.formatDate(lowest), regional.formatDate(highest), form);
    else if (lowest.isValid())
        takes =
            QStringLiteral(" A mezőbe %1 vagy későbbi dátum írható, alakja %2").arg(regional.formatDate(lowest), form);
    else if (highest.isValid())
        takes =
            QStringLiteral(" A mezőbe %1 vagy korábbi dátum írható, alakja %2").arg(regional.formatDate(highest), form);
    else
        takes = QStringLiteral(" A dátum alakja %1").arg(form);
    // Every refusal returns a null date and the reason followed by that tail.
    const auto refuse = [&](const QString &why) { return TypedDate{QDate(), why + takes}; };

    const QString typed = text.trimmed();
    // The parts between the separators; the separators of the regional
    // format, the ISO hyphen and the slash are all taken, a full stop after
    // the last part too, blanks after a separator as the Hungarian form writes them.
    QStringList parts;
    std::array<Part, 3> order = partOrder(regional.shortDateFormat);
    // Exactly eight digits are cut by the regional order, four for the year and two for the
    // others: with order Day, Month, Year, "15032009" gives "15", "03", "2009".
    if (allDigits(typed) && typed.size() == 8) {
        int at = 0;
        QList<QString> cut(3);
        for (size_t i = 0; i < order.size(); ++i) {
            const int width = order[i] == Part::Year ? 4 : 2;
            cut[qsizetype(i)] = typed.mid(at, width);
            at += width;
        }
        parts = cut;
    } else {
        QString part;
        for (QChar c : typed) {
            // Non-ASCII digits are letter-or-number characters, so they fall through to the final
            // refusal.
            if (c.isDigit() && c.unicode() < 128) {
                part += c;
            } else if (c == QLatin1Char(' ')) {
                // A blank is skipped after a separator but refused inside or right after a part,
                // so "2009. 03. 15." reads while "2009 03 15" is refused.
                if (!part.isEmpty())
                    return refuse(QStringLiteral("„%1”: a dátumban szóköz csak elválasztó után állhat.").arg(typed));
            } else if (c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('/')
                       || (!c.isLetterOrNumber() && regional.shortDateFormat.contains(c))) {
                // A separator with no part before it (a leading one, or two in a row) is refused;
                // a trailing full stop closes the last part and adds nothing.
                if (part.isEmpty())
                    return refuse(QStringLiteral("„%1” nem olvasható dátumként.").arg(typed));
                parts.append(part);
                part.clear();
            } else {
                return refuse(QStringLiteral("„%1” nem olvasható dátumként.").arg(typed));
            }
        }
        // The last part needs no closing separator: "2009.3.15" gives three parts.
        if (!part.isEmpty())
            parts.append(part);
        // A year of four digits first is read as year, month, day whatever
        // the regional order (the ISO form).
        if (parts.size() == 3 && parts.front().size() == 4)
            order = {Part::Year, Part::Month, Part::Day};
    }
    // Two parts, four parts and an empty entry all end here.
    if (parts.size() != 3)
        return refuse(QStringLiteral("„%1” nem teljes dátum: év, hónap és nap kell.").arg(typed));

    int year = 0;
    int month = 0;
    int day = 0;
    // Widths are checked before values: a month "012" is refused even though it reads as 12.
    for (size_t i = 0; i < order.size(); ++i) {
        const QString &p = parts[qsizetype(i)];
        switch (order[i]) {
        case Part::Year:
            if (p.size() != 4)
                return refuse(QStringLiteral("Az év négy számjegy: „%1”.").arg(p));
            year = p.toInt();
            break;
        case Part::Month:
            if (p.size() > 2 || p.toInt() < 1 || p.toInt() > 12)
                return refuse(QStringLiteral("A hónap 1 és 12 közötti szám, nem %1.").arg(p));
            month = p.toInt();
            break;
        case Part::Day:
            if (p.size() > 2 || p.toInt() < 1 || p.toInt() > 31)
                return refuse(QStringLiteral("A nap 1 és 31 közötti szám, nem %1.").arg(p));
            day = p.toInt();
            break;
        }
    }
    // Years before 1753 are refused.
    if (year < 1753)
        return refuse(QStringLiteral("Az év nem lehet %1.").arg(year));
    // The 1 to 31 check above cannot catch short months: for "2009.02.30" February 2009 has 28
    // days, so the day is refused with the month's name and length.
    const int days = QDate(year, month, 1).daysInMonth();
    if (day > days)
        return refuse(
            QStringLiteral("%1. %2 %3 napos, %4. napja nincs.").arg(year).arg(monthName(month)).arg(days).arg(day));
    const QDate date(year, month, day);
    // The limits are applied to the finished date, and a date outside them is refused, never moved
    // onto the limit.
    if ((lowest.isValid() && date < lowest) || (highest.isValid() && date > highest))
        return refuse(QStringLiteral("%1 kívül esik a mező határain.").arg(regional.formatDate(date)));
    return TypedDate{date, QString()};
}

} // namespace vkt
