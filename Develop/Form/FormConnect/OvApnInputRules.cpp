/*
 * Judges an editor field's text in two stages: a character scan shared by all kinds, then the
 * pattern validator, which the constructor makes only for a kind that has one.
 */
#include "OvApnInputRules.h"

bool OvApnInputRules::hasForbiddenChar(const QString &text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char(',') || c == QLatin1Char(';'))
            return true;
        // C0 and C1 controls, DEL, and the line and paragraph separators.
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return true;
    }
    return false;
}

OvApnFieldValidator::OvApnFieldValidator(Input_Check_Type kind, QObject *parent)
    : QValidator(parent)
{
    if (kind != INPUT_CHECK_NONE)
        m_Pattern = new QRegularExpressionValidator(OvLimitChar::GetInstance()->regularExpression(kind), this);
}

QValidator::State OvApnFieldValidator::validate(QString &input, int &pos) const
{
    // Invalid, not Intermediate: a line edit then drops the whole change, so a pasted text is
    // refused for one such character.
    if (OvApnInputRules::hasForbiddenChar(input))
        return Invalid;
    return m_Pattern ? m_Pattern->validate(input, pos) : Acceptable;
}
