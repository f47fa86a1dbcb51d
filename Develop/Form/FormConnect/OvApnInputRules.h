#pragma once
// What the APN profile editor lets into a profile. Every text of a profile ends up in
// a quoted AT parameter or in a line of the dial-up files, so a double quote, a comma,
// a semicolon or a control character is refused anywhere in any field, the first
// character included; on top of that a field may carry its own pattern (APN, profile
// name, dial number), matched against the whole text.
#include "OvLimitChar.h"

#include <QRegularExpression>
#include <QValidator>

namespace OvApnInputRules {

// True when the text holds a character that no profile field may carry.
bool hasForbiddenChar(const QString &text);

} // namespace OvApnInputRules

// Validator of one editor field: the forbidden characters first, then the kind's
// pattern (none for INPUT_CHECK_NONE).
class OvApnFieldValidator : public QValidator {
    Q_OBJECT
public:
    OvApnFieldValidator(Input_Check_Type kind, QObject *parent);
    State validate(QString &input, int &pos) const override;

private:
    QRegularExpressionValidator *m_Pattern = nullptr;
};
