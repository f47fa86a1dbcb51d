// The R19K search field look (see the header).
#include "OvR19KSearchHint.h"

#include "OvFormWatercolour.h"

#include <QLineEdit>

namespace OvR19KSearchHint {

OvFormWatercolour *attach(QLineEdit *search, QPushButton *clear)
{
    // Only the field is checked here; the clear button is handed on as it comes, null or not.
    if (!search)
        return nullptr;
    auto *hint = new OvFormWatercolour(search->parentWidget());
    hint->watercolourCtrl(search, QStringLiteral("SmsChatForm_lineEditSearch_Str"), clear, 23, 0);
    // The padding keeps typed text 20 px away from the left and right borders, and the transparent
    // background lets what lies behind the field show through.
    hint->setWaterCtrlStylesheet(search, QStringLiteral("QLineEdit {border:2px solid rgb(127,157,185); "
                                                        "border-radius:8px;background:transparent;padding:0 20px;"
                                                        "min-height:22px;}"));
    return hint;
}

} // namespace OvR19KSearchHint
