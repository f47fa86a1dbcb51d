#include "OvLimitChar.h"

#include "OvConfigValue.h"

#include <algorithm>
#include <array>

namespace {

// The largest repeat count a quantifier accepts.
constexpr int kMaxRepeat = 65535;

// Letters, digits, white space and every character from U+00FF to U+FFFF.
const QString &letterClass()
{
    static const QString cls = QStringLiteral("[a-zA-Z0-9\\s") + QChar(0x00FF) + QLatin1Char('-')
                               + QChar(0xFFFF) + QLatin1Char(']');
    return cls;
}

QString fixedPattern(int type)
{
    static const std::array<QString, 23> table = {
        QString(),                                                                   // 0
        QStringLiteral("\\d+"),                                                      // 1
        QStringLiteral("[_a-zA-Z0-9-]+(\\.[_a-zA-Z0-9-]+)*@[a-zA-Z0-9-]+(\\.[a-zA-Z0-9-]+)+"), // 2
        QStringLiteral("(\\+)?[0-9\\*#]{0,40}"),                                      // 3
        QStringLiteral("[^\\.][A-Za-z0-9\\.-]+"),                                    // 4
        QStringLiteral("[^*/?\\\\|]+"),                                              // 5
        QStringLiteral("(\\+)?[0-9\\*#]+:*"),                                        // 6
        QStringLiteral("[\\d+]{0,8}"),                                               // 7
        QStringLiteral("[\\d+]{0,12}"),                                              // 8
        QString(),                                                                   // 9
        QStringLiteral("(\\+)?[0-9\\*#]"),                                           // 10
        QStringLiteral("^[1-9][0-9]*$"),                                             // 11
        QLatin1Char('^') + letterClass() + QStringLiteral("+$"),                     // 12
        QStringLiteral("[^;<>]{0,40}"),                                              // 13
        QStringLiteral("([0-9+]{0,40};){0,20}$"),                                    // 14
        QStringLiteral("[\\+]?[0-9\\*#]*"),                                          // 15
        QString(),                                                                   // 16: built from the length
        QStringLiteral("^[1-9][0-9]{0,6}$"),                                         // 17
        QStringLiteral("^[1-9][0-9]{0,6}$"),                                         // 18
        QLatin1Char('^') + letterClass() + QStringLiteral("{0,255}$"),               // 19
        QLatin1Char('^') + letterClass() + QStringLiteral("{0,40}$"),                // 20
        QStringLiteral("(\\+)?[0-9\\*#]+"),                                          // 21
        QStringLiteral("[^;<>]+"),                                                   // 22
    };
    return table.at(static_cast<std::size_t>(type));
}

} // namespace

OvLimitChar *OvLimitChar::GetInstance()
{
    static OvLimitChar instance;
    return &instance;
}

QString OvLimitChar::patternFor(int type, int unlockCodeLength)
{
    if (static_cast<unsigned>(type) > INPUT_CHECK_NO_SEPARATORS)
        return {};
    if (type == INPUT_CHECK_UNLOCK_CODE) {
        // At most N word characters; "{0,N}" because an empty lower bound is not a quantifier here.
        const int length = std::clamp(unlockCodeLength, 0, kMaxRepeat);
        return QStringLiteral("[\\w]{0,%1}").arg(length);
    }
    return fixedPattern(type);
}

QString OvLimitChar::setInputCheckUnlockCodeLength() const
{
    const QString text =
        OvConfig::text({OvConfigSection::Public, QStringLiteral("InputCheckUnlockNetCodeLength")}, QStringLiteral("16"));
    bool ok = false;
    const int length = text.toInt(&ok, 10);
    return patternFor(INPUT_CHECK_UNLOCK_CODE, ok ? length : 0);
}

QString OvLimitChar::GetLimitInputChar(Input_Check_Type type) const
{
    if (type == INPUT_CHECK_UNLOCK_CODE)
        return setInputCheckUnlockCodeLength();
    return patternFor(type, 0);
}

QRegularExpression OvLimitChar::regularExpression(Input_Check_Type type) const
{
    return QRegularExpression(GetLimitInputChar(type));
}

bool OvLimitChar::isAcceptable(Input_Check_Type type, const QString &text) const
{
    const QRegularExpression whole(QRegularExpression::anchoredPattern(GetLimitInputChar(type)));
    return whole.match(text).hasMatch();
}
