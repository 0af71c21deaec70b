/*
 * Converts between qint64 and Chinese numerals, and uses both directions to find the next name in
 * a numbered series. Writing splits the number into groups of four digits and joins them with big
 * units such as 万 and 亿. Reading chooses between a digit-by-digit and a unit-based parser by
 * whether a unit character occurs. The chart step is computed apart from these.
 */
#include "core/utils/number_utils.h"

#include <array>
#include <cmath>

namespace {

constexpr std::array<char16_t, 10> kDigits{u'零', u'一', u'二', u'三', u'四', u'五', u'六', u'七', u'八', u'九'};

// One group of four digits (0..9999) in the usual reading, without leading or trailing 零.
QString groupToChinese(int group)
{
    static constexpr std::array<char16_t, 4> units{0, u'十', u'百', u'千'};
    QString out;
    bool pendingZero = false;
    for (int pos = 3; pos >= 0; --pos) {
        const int digit = group / static_cast<int>(std::pow(10, pos)) % 10;
        // A zero is only remembered until a later digit needs it, so a run gives one 零 and
        // trailing zeros give none: 1005 is 一千零五, 1050 is 一千零五十, 1500 is 一千五百.
        if (digit == 0) {
            if (!out.isEmpty())
                pendingZero = true;
            continue;
        }
        if (pendingZero)
            out += kDigits[0];
        pendingZero = false;
        out += kDigits[digit];
        if (units[pos])
            out += units[pos];
    }
    return out;
}

int digitValue(QChar ch)
{
    switch (ch.unicode()) {
    case u'零':
    case u'〇':
        return 0;
    case u'一':
        return 1;
    case u'二':
    case u'两':
        return 2;
    case u'三':
        return 3;
    case u'四':
        return 4;
    case u'五':
        return 5;
    case u'六':
        return 6;
    case u'七':
        return 7;
    case u'八':
        return 8;
    case u'九':
        return 9;
    default:
        return -1;
    }
}

qint64 unitValue(QChar ch)
{
    switch (ch.unicode()) {
    case u'十':
        return 10;
    case u'百':
        return 100;
    case u'千':
        return 1000;
    case u'万':
        return 10000;
    case u'亿':
        return 100000000;
    default:
        return 0;
    }
}

// Digits written one by one, as in a year: 二〇二四.
std::optional<qint64> readPositional(QStringView text)
{
    qint64 value = 0;
    for (const QChar ch : text) {
        const int d = digitValue(ch);
        // 两 has the value 2 but is not used when digits are read one by one, so it is refused
        // here. The last test keeps value * 10 + d within qint64.
        if (d < 0 || ch == u'两' || value > (std::numeric_limits<qint64>::max() - d) / 10)
            return std::nullopt;
        value = value * 10 + d;
    }
    return value;
}

// The reading with units: 三千零五十, 一百五 (150), 两万, 十二.
std::optional<qint64> readWithUnits(QStringView text)
{
    qint64 high = 0;         // the part in 亿
    qint64 middle = 0;       // the part in 万
    qint64 section = 0;      // below 万
    qint64 digit = -1;       // a digit waiting for its unit
    qint64 lastUnit = 10000; // the unit before, inside the section
    qint64 lastBigUnit = 0;  // 万 or 亿 once seen
    bool zeroSeen = false;   // a 零 came since the last unit
    for (const QChar ch : text) {
        if (const int d = digitValue(ch); d >= 0) {
            if (digit >= 0)
                return std::nullopt; // two digits in a row
            if (d == 0) {
                zeroSeen = true;
                continue;
            }
            digit = d;
            continue;
        }
        const qint64 unit = unitValue(ch);
        if (unit == 0)
            return std::nullopt;
        if (unit < 10000) {
            // Units inside a section must fall: 一百二千 is refused because 千 is not below 百.
            if (unit >= lastUnit)
                return std::nullopt;
            if (digit < 0) {
                // 十 alone at the head of a section reads as 一十.
                if (unit != 10 || section != 0 || zeroSeen)
                    return std::nullopt;
                digit = 1;
            }
            section += digit * unit;
            digit = -1;
            lastUnit = unit;
            zeroSeen = false;
            continue;
        }
        // A digit directly before 万 or 亿 is the ones of its section: 十二万 makes section 10, then
        // 12, and ends as 120000.
        if (digit >= 0)
            section += digit;
        digit = -1;
        if (section == 0)
            return std::nullopt;
        if (unit == 10000) {
            if (lastBigUnit == 10000 || middle != 0)
                return std::nullopt;
            middle = section;
        } else {
            if (lastBigUnit == 100000000)
                return std::nullopt;
            // A part in 万 read before 亿 is counted in 亿 as well: 一万零二亿 has middle 1 and section 2,
            // so high becomes 10002.
            high = middle * 10000 + section;
            middle = 0;
        }
        if (high > 9999999999)
            return std::nullopt;
        section = 0;
        lastUnit = 10000;
        lastBigUnit = unit;
        zeroSeen = false;
    }
    // A 零 since the last unit keeps the last digit as ones: 一百零五 is 105, where 一百五 is 150.
    if (digit >= 0) {
        // A last digit right after a unit is counted in the next lower unit: 一百五 is 150, 一万五 is 15000.
        if (!zeroSeen && lastUnit >= 100 && lastUnit < 10000)
            section += digit * (lastUnit / 10);
        else if (!zeroSeen && lastUnit == 10000 && lastBigUnit != 0 && section == 0)
            section += digit * (lastBigUnit / 10);
        else
            section += digit;
    }
    return high * 100000000 + middle * 10000 + section;
}

} // namespace

QString NumberUtils::getNextName(const QString &name, const QString &suffix)
{
    // With an empty suffix the whole name is tried as a number, as when the suffix does not occur.
    // 第九章 with the suffix 章 leaves 九, which is read as 9 and comes back as 第十章.
    const qsizetype at = suffix.isEmpty() ? -1 : name.indexOf(suffix);
    QString part = at >= 0 ? name.left(at) : name;
    part.remove(u'第');

    bool ok = false;
    QString next;
    // The order of the attempts keeps the style of the name: 9 becomes 10, 1.5 becomes 2.5, and 九
    // becomes 十.
    const qint64 integer = part.toLongLong(&ok);
    if (ok) {
        next = QString::number(std::max<qint64>(integer, 0) + 1);
    } else if (const double decimal = part.toDouble(&ok); ok && std::isfinite(decimal)) {
        next = QString::number(std::max(decimal, 0.0) + 1, 'g', 15);
    } else if (const auto chinese = chineseToNumber(part); chinese && !part.isEmpty()) {
        next = numberToChinese(std::max<qint64>(*chinese, 0) + 1);
    } else {
        next = QStringLiteral("1");
    }
    return QStringLiteral("第") + next + suffix;
}

QString NumberUtils::numberToChinese(qint64 number)
{
    if (number == 0)
        return QString(kDigits[0]);
    if (number < 0) {
        // The minimum has no positive counterpart in qint64, so negating it would overflow; it
        // gives an empty string instead.
        if (number == std::numeric_limits<qint64>::min())
            return QString();
        return QStringLiteral("负") + numberToChinese(-number);
    }
    static constexpr std::array<const char16_t *, 5> bigUnits{u"", u"万", u"亿", u"万亿", u"亿亿"};
    std::array<int, 5> groups{};
    // The lowest group is stored first. Five groups reach 10^20, above the qint64 maximum, so the
    // index stays in range. 100005 gives groups[0] = 5 and groups[1] = 10, read as 十万零五.
    for (qint64 rest = number, level = 0; rest > 0; rest /= 10000, ++level)
        groups[level] = static_cast<int>(rest % 10000);
    QString out;
    bool skipped = false;
    for (int level = 4; level >= 0; --level) {
        const int group = groups[level];
        if (group == 0) {
            skipped = !out.isEmpty();
            continue;
        }
        // A gap or a group below 1000 behind a higher one is read with 零: 一万零五, 一亿零五.
        if (!out.isEmpty() && (skipped || group < 1000))
            out += kDigits[0];
        out += groupToChinese(group) + QString::fromUtf16(bigUnits[level]);
        skipped = false;
    }
    // Only the very front is shortened: 10 gives 十 and 100000 gives 十万, while 110 stays 一百一十.
    if (out.startsWith(QStringLiteral("一十")))
        out.remove(0, 1);
    if (out.endsWith(kDigits[0]))
        out.chop(1);
    return out;
}

std::optional<qint64> NumberUtils::chineseToNumber(const QString &text)
{
    QStringView view(text);
    bool negative = false;
    if (view.startsWith(u'负')) {
        negative = true;
        view = view.mid(1);
    }
    if (view.isEmpty())
        return std::nullopt;
    // One unit character anywhere selects the reading with units: 二十四 is 24 that way, while 二〇二四
    // is read digit by digit as 2024.
    bool hasUnit = false;
    for (const QChar ch : view)
        hasUnit = hasUnit || unitValue(ch) != 0;
    const auto value = hasUnit ? readWithUnits(view) : readPositional(view);
    if (!value)
        return std::nullopt;
    return negative ? -*value : *value;
}

double NumberUtils::getRank(double x)
{
    // Infinity divided by 10 stays infinite, so without this test the loop below would not end.
    if (!std::isfinite(x))
        return 0.1;
    int n = 0;
    // 250 takes three divisions (25, 2.5, 0.25), so n is 3 and the result 100. Exactly 10 stops at
    // 1 after one division and gives 1.
    while (x > 1) {
        x /= 10;
        ++n;
    }
    return n - 1 >= 0 ? std::pow(10.0, n - 1) : 0.1;
}
