// Network registration notices.
#include "at/urc/AtNotifyStatus.h"
#include "at/urc/NoticeFields.h"
#include "at/urc/StatusSlots.h"

using pem::at::urc::NoticeFields;
using Text = NoticeFields::Text;

namespace {
constexpr std::size_t kCregTextSize = 36;
} // namespace

int RegCregNotifyCallBack(CregNotifyCallBack callback) { return pem::at::urc::slots().creg.registerFn(callback); }

int CREG_Notify(AT_RES_T* result)
{
    if (result == nullptr) return 1;
    NoticeFields fields(*result, Text::Normalised);
    const s32 status = fields.nextInt();
    char lac[kCregTextSize];
    char cellId[kCregTextSize];
    fields.nextText(lac, sizeof(lac));
    fields.nextText(cellId, sizeof(cellId));
    if (auto fn = pem::at::urc::slots().creg.get()) fn(status, lac, cellId);
    return 0;
}

int ZDONR_Notify(AT_RES_T*) { return 0; }
int ZPASR_Notify(AT_RES_T*) { return 0; }

int ZUNSUPPORT_Notify(AT_RES_T* result)
{
    if (result == nullptr) return 1;
    NoticeFields(*result, Text::Normalised).nextInt(); // nothing uses it
    return 0;
}

int ZMTIME_Notify(AT_RES_T* result)
{
    if (result == nullptr) return 1;
    NoticeFields(*result, Text::Normalised).nextInt(); // nothing uses it
    return 0;
}
