// GPS position, measurement, error and event notices, and the XTRA
// assistance notices.
#include <array>
#include <cstdint>

#include "at/urc/AtNotifyStatus.h"
#include "at/urc/NoticeFields.h"
#include "at/urc/StatusSlots.h"

using pem::at::urc::NoticeFields;
using pem::at::urc::slots;
using Text = NoticeFields::Text;

namespace {

constexpr std::size_t kFileResultSize = 256;

// The measurement block: three masks and counts, then the satellite pairs.
struct GpsMeasure {
    s32 ephSvMask = 0;
    s32 almSvMask = 0;
    s32 svNum = 0;
    // The two arrays run in parallel: prn[i] and cno[i] come from the same pair of the notice.
    // Both start as zeros.
    std::array<s32, AT_GPS_MEASURE_PAIRS> prn{};
    std::array<s32, AT_GPS_MEASURE_PAIRS> cno{};
};

// XTRA values travel as 16-bit unsigned numbers; wider ones keep their low 16 bits.
s32 as16Bits(s32 value) { return static_cast<std::uint16_t>(value); }

} // namespace

int RegGpsDataChangeCallBack(GpsDataChangeCallBack callback) { return slots().gpsData.registerFn(callback); }
int RegGpsErrorCallBack(GpsErrorCallBack callback) { return slots().gpsError.registerFn(callback); }
int RegGpsMeasureCallBack(GpsMeasureCallBack callback) { return slots().gpsMeasure.registerFn(callback); }
int RegGpsEventCallBack(GpsEventCallBack callback) { return slots().gpsEvent.registerFn(callback); }
int RegXtraValidityCallBack(XtraValidityCallBack callback) { return slots().xtraValidity.registerFn(callback); }
int RegXtraFileInjectEventCallBack(XtraFileInjectEventCallBack callback)
{
    return slots().xtraFileInject.registerFn(callback);
}
int RegXtraTimeInjectEventCallBack(XtraTimeInjectEventCallBack callback)
{
    return slots().xtraTimeInject.registerFn(callback);
}

// Seven numbers go to the callback in the order in which the notice lists them; nothing is scaled
// or checked here.
int ZGPSR_Notify(AT_RES_T* result)
{
    if (result == nullptr) return 1;
    NoticeFields fields(*result, Text::Normalised);
    std::array<s32, 7> v{};
    // The loop fills v from front to back, so v[0] is the first field and v[6] the seventh. The
    // loop, the array size and the callback's argument list have to change together.
    for (s32& x : v) x = fields.nextInt();
    if (auto fn = slots().gpsData.get()) fn(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
    return 0;
}

int ZGPSERROR_Notify(AT_RES_T* result)
{
    if (result == nullptr) return 1;
    // A single number needs no named reader; the temporary is gone after this line.
    const s32 error = NoticeFields(*result, Text::AsSent).nextInt();
    if (auto fn = slots().gpsError.get()) fn(error);
    return 0;
}

// Collects the whole block in a local GpsMeasure before the callback runs, so the callback gets
// one complete set of values.
int ZGMEASURE_Notify(AT_RES_T* result)
{
    if (result == nullptr) return 1;
    NoticeFields fields(*result, Text::Normalised);
    GpsMeasure m;
    m.ephSvMask = fields.nextInt();
    m.almSvMask = fields.nextInt();
    m.svNum = fields.nextInt();
    // Reads a fixed AT_GPS_MEASURE_PAIRS pairs, whatever svNum says. The values alternate in the
    // notice, so each turn takes one for prn and then one for cno; two separate loops would mix
    // them up.
    for (std::size_t i = 0; i < AT_GPS_MEASURE_PAIRS; ++i) {
        m.prn[i] = fields.nextInt();
        m.cno[i] = fields.nextInt();
    }
    // Both array pointers lead into the local m and end with this call. A callback that keeps the
    // measurements has to copy them.
    if (auto fn = slots().gpsMeasure.get()) fn(m.ephSvMask, m.almSvMask, m.svNum, m.prn.data(), m.cno.data());
    return 0;
}

int GPSEVENT_Notify(AT_RES_T* result)
{
    if (result == nullptr) return 1;
    const s32 event = NoticeFields(*result, Text::AsSent).nextInt();
    if (auto fn = slots().gpsEvent.get()) fn(event);
    return 0;
}

int ZGPS_XTRA_VALID_Notify(AT_RES_T* result)
{
    if (result == nullptr) return 1;
    NoticeFields fields(*result, Text::Normalised);
    // Each of the three is narrowed on its own: 65537 arrives as 1, and -1 as 65535. The callback
    // therefore sees values from 0 to 65535 only.
    const s32 week = as16Bits(fields.nextInt());
    const s32 offset = as16Bits(fields.nextInt());
    const s32 duration = as16Bits(fields.nextInt());
    if (auto fn = slots().xtraValidity.get()) fn(week, offset, duration);
    return 0;
}

int ZGPS_XTRA_FILE_DOWN_Notify(AT_RES_T* result)
{
    if (result == nullptr) return 1;
    char text[kFileResultSize];
    NoticeFields(*result, Text::AsSent).nextText(text, sizeof(text));
    // The callback borrows the stack buffer for the length of the call and must not keep the
    // pointer.
    if (auto fn = slots().xtraFileInject.get()) fn(text);
    return 0;
}

// No end-flag row leads here; kept for the GPS service's time injection.
int ZGPS_XTRA_TIME_INJEC_Notify(AT_RES_T*)
{
    // The result is not looked at, so this one handler of the group returns 0 for null too.
    if (auto fn = slots().xtraTimeInject.get()) fn();
    return 0;
}
