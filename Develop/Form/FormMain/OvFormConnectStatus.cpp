/*
 * Shows the state of the connection: a status text, an optional animation, and traffic, rate and
 * duration labels. Signals from the read-beans drive it; a state change goes through
 * slotRefreshConnectStatus to one SetForm method, which sets text, animation and statistics
 * together. The wording id of the current text doubles as the panel's state, since translation and
 * the frame timer both read it. Animation is either a GIF movie or a timer stepping through
 * numbered pictures, and both rest while the panel is hidden. Reaching connected or disconnected
 * also plays a sound and records the state in a config file.
 */
#include "OvFormConnectStatus.h"
#include "OvConfigValue.h"

#include "OvAlertSound.h"
#include "OvDataTransformTool.h"
#include "OvFormMessageBox.h"
#include "OvFunctionConfig.h"
#include "OvGlobalEnv.h"
#include "OvPictureTool.h"
#include "OvServiceConnectBeanForUiRead.h"
#include "OvServiceMainBeanForUiRead.h"
#include "OvServiceManager.h"
#include "OvServiceRasInterface.h"
#include "OvServiceWifiConnectBeanForUiRead.h"
#include "OvTopFormManager.h"

#include <QDir>
#include <QLabel>
#include <QMovie>
#include <QTimer>
#include <QTimerEvent>
#include <QUrl>

namespace {

// Object-name id of "ConnectStatusForm".
constexpr FormNameId kConnectStatusNameId = 32;

// These ids are compared in timerEvent to choose the picture series, so a state that animates must
// set one of them through setStatusText.
const QString kConnecting = QStringLiteral("Internet_Connecting_Str");
const QString kDisconnecting = QStringLiteral("Internet_Disconnecting_Str");
const QString kConnected = QStringLiteral("Internet_Connected_Str");
const QString kDisconnected = QStringLiteral("Internet_Disconnected_Str");

// Bytes per second as bits per second, without wrapping.
quint64 bitsFromBytes(quint64 bytesPerSecond)
{
    // The limit is tested before multiplying: 1000 becomes 8000, while anything above a eighth of
    // the 64-bit range stays at the maximum instead of wrapping to a small rate.
    return bytesPerSecond > std::numeric_limits<quint64>::max() / 8 ? std::numeric_limits<quint64>::max()
                                                                      : bytesPerSecond * 8;
}

} // namespace

OvFormConnectStatus::OvFormConnectStatus(OvFormBase *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kConnectStatusNameId));
    // The settings are read once here, so a changed value takes effect only when the panel is
    // built again. Without an entry the picture series has 24 frames.
    m_AnimationFrameCount = int(OvConfig::number({OvConfigSection::Public, QStringLiteral("ConnectAnimationPicCount")}, 24));
    m_UseGifAnimation = OvConfig::isOn({OvConfigSection::Public, QStringLiteral("ConnectGifAnimation")});
    m_NeedConnectingAnimation = OvConfig::isOn({OvConfigSection::Public, QStringLiteral("NeedConnectingAnimation")});
    m_NeedConnectedAnimation = OvConfig::isOn({OvConfigSection::Public, QStringLiteral("NeedConnectedAnimation")});
    m_OpenUrlWhenConnected = OvConfig::isOn({OvConfigSection::Public, QStringLiteral("OpenUrlWhenConnected")});
    m_HomePageUrl = OvConfig::text({OvConfigSection::Public, QStringLiteral("HomePageUrl")});
    m_AnimationInterval = int(OvConfig::number({OvConfigSection::Public, QStringLiteral("ConnectAnimPicInterval")}, 50));
}

// The movie is a child of the panel and goes with it.
OvFormConnectStatus::~OvFormConnectStatus()
{
    deleteAnimationTimer();
}

void OvFormConnectStatus::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvFormConnectStatus"),
                       QStringLiteral("OvFormConnectStatus::GenerateFormCtrl load ui file failed"));
}

void OvFormConnectStatus::bindFormCtrlToWidget()
{
    m_pLabelConnectStatus = child<QLabel>("labelConnectStatus");
    m_pLabelConnectStatusAnimation = child<QLabel>("labelConnectStatusAnimation");
    m_pLabelTrans = child<QLabel>("labelTrans");
    m_pLabelRecv = child<QLabel>("labelRecv");
    m_pLabelTransPix = child<QLabel>("labelTransPix");
    m_pLabelRecvPix = child<QLabel>("labelRecvPix");
    m_pLabelDuration = child<QLabel>("labelDuration");
    m_pLabelRecvRate = child<QLabel>("labelRecvRate");
    m_pLabelTransRate = child<QLabel>("labelTransRate");
}

void OvFormConnectStatus::bindServiceSignal()
{
    OvServiceConnectBeanForUiRead *bean = getConnectReadBean();
    connect(bean, &OvServiceConnectBeanForUiRead::signalConnectStatusChanged, this,
            &OvFormConnectStatus::slotRefreshConnectStatus);
    connect(bean, &OvServiceConnectBeanForUiRead::signalConnectStatisticsChanged, this,
            &OvFormConnectStatus::slotUpdateConnectStatistics);
    connect(bean, &OvServiceConnectBeanForUiRead::signalConnectFailed, this, &OvFormConnectStatus::slotConnectFailed);
    connect(bean, &OvServiceConnectBeanForUiRead::signalConnectTimeChanged, this,
            &OvFormConnectStatus::slotConnectTimeChanged);
    connect(getMainReadBean(), &OvServiceBeanBase::signalStatusChanged, this,
            &OvFormConnectStatus::slotDeviceStatusChanged);
    // The Wi-Fi bean may be absent, in which case the panel shows only the figures of the
    // connection bean.
    if (OvServiceWifiConnectBeanForUiRead *wifi = getWifiReadBean())
        connect(wifi, &OvServiceWifiConnectBeanForUiRead::signalStatisticsChanged, this,
                &OvFormConnectStatus::slotUpdateWifiConnectStatistics);
}

void OvFormConnectStatus::initFormCtrl()
{
    // The starting state has its own method because the ordinary disconnected one would also play
    // the alert and write the config file, though no connection has ended.
    SetFormInitDisconnectedStatus();
}

void OvFormConnectStatus::translateFormCtrl()
{
    OvFormBase::translateFormCtrl();
    // The status text depends on the state, so it is looked up again from the remembered id after
    // the base class has translated the form.
    SetLabelText(m_pLabelConnectStatus, GetWording(m_StatusWordingId));
}

void OvFormConnectStatus::setStatusText(const QString &wordingId)
{
    // The id is kept, not just the text, so that a language change can fetch the wording anew and
    // the timer can tell which state is shown.
    m_StatusWordingId = wordingId;
    SetLabelText(m_pLabelConnectStatus, GetWording(m_StatusWordingId));
}

// ---- states

void OvFormConnectStatus::slotRefreshConnectStatus(DATA_CONNECT_STATE state)
{
    switch (state) {
    case CONNECT_STATE_DISCONNECTED:
        SetFormDisconnectedStatus();
        break;
    case CONNECT_STATE_CONNECTED:
        SetFormConnectedStatus();
        break;
    case CONNECT_STATE_CONNECTING:
        SetFormConnectingStatus();
        break;
    case CONNECT_STATE_DISCONNECTING:
        SetFormDisconnectingStatus();
        break;
    // A state not listed leaves text, animation and statistics as they were.
    default:
        break;
    }
}

void OvFormConnectStatus::SetFormInitDisconnectedStatus()
{
    WriteLog(QStringLiteral("OvFormConnectStatus::SetFormInitDisconnectedStatus  begin"));
    setConnectStatusAnimation(false, QString());
    SetCtrlVisible(m_pLabelConnectStatus, true);
    setStatusText(kDisconnected);
    setShowDataStatistics(false);
}

void OvFormConnectStatus::SetFormDisconnectedStatus()
{
    WriteLog(QStringLiteral("OvFormConnectStatus::SetFormDisconnectedStatus  begin"));
    // The animation stops before the alert and the text change, so no further frame is drawn for
    // the state that has ended.
    setConnectStatusAnimation(false, QString());
    playDisconnectedAlert();
    SetCtrlVisible(m_pLabelConnectStatus, true);
    setStatusText(kDisconnected);
    setShowDataStatistics(false);
    saveConnectStatusForUpdate(QStringLiteral("0"));
}

void OvFormConnectStatus::SetFormConnectingStatus()
{
    WriteLog(QStringLiteral("OvFormConnectStatus::SetFormConnectingStatus  begin"));
    setStatusText(kConnecting);
    // When the setting turns this animation off, the same call clears whatever animation ran
    // before.
    setConnectStatusAnimation(m_NeedConnectingAnimation, QStringLiteral("connecting.gif"));
}

void OvFormConnectStatus::SetFormConnectedStatus()
{
    WriteLog(QStringLiteral("OvFormConnectStatus::SetFormConnectedStatus  begin"));
    // Showing the statistics also empties them, so figures from an earlier connection do not
    // appear before the first update arrives.
    setShowDataStatistics(true);
    setConnectStatusAnimation(m_NeedConnectedAnimation, QStringLiteral("connected.gif"));
    playConnectedAlert();
    SetCtrlVisible(m_pLabelConnectStatus, false);
    // The label is hidden while connected, yet its id must still be set: timerEvent uses it to
    // pick the connected pictures.
    setStatusText(kConnected);
    saveConnectStatusForUpdate(QStringLiteral("1"));
    if (m_OpenUrlWhenConnected) {
        const int delay = int(OvConfig::number({OvConfigSection::Public, QStringLiteral("intervalToOpenUrlWhenConnected")}));
        // Passing this as the context drops the pending call if the panel is destroyed before the
        // delay ends.
        QTimer::singleShot(delay, this, &OvFormConnectStatus::slotOpenHomePage);
    }
}

void OvFormConnectStatus::SetFormDisconnectingStatus()
{
    WriteLog(QStringLiteral("OvFormConnectStatus::SetFormDisconnectingStatus  begin"));
    // Disconnecting shares the picture series and the on/off setting of connecting; only the
    // wording differs.
    setConnectStatusAnimation(m_NeedConnectingAnimation, QStringLiteral("connecting.gif"));
    setShowDataStatistics(false);
    setStatusText(kDisconnecting);
    SetCtrlVisible(m_pLabelConnectStatus, true);
}

void OvFormConnectStatus::slotConnectFailed()
{
    // The animation goes first because the failure wording belongs to no picture series.
    setConnectStatusAnimation(false, QString());
    setStatusText(QStringLiteral("Internet_ConnectFailed_Str"));
    OvFormMessageBox::Information(GetWording(QStringLiteral("Warning_ConnectionFail_str")), 5, 3000);
}

void OvFormConnectStatus::slotDeviceStatusChanged()
{
    // Only removal of the device is handled here; other device states return without touching the
    // panel.
    if (getMainReadBean()->m_DeviceStatus != OvServiceMainBeanForUiRead::DeviceRemoved)
        return;
    setConnectStatusAnimation(false, QString());
    setShowDataStatistics(false);
}

// ---- animation

void OvFormConnectStatus::setConnectStatusAnimation(bool on, const QString &gifName)
{
    // Any running timer is stopped before a new start, so a change from connecting to connected
    // begins the new series at frame 1 when the timer was running. The movie call is made in
    // picture mode too, where it only removes an old movie.
    if (on) {
        deleteAnimationTimer();
        if (!m_UseGifAnimation)
            startAnimationTimer();
        setConnectStatusMovie(gifName);
    } else {
        deleteAnimationTimer();
        deleteConnectStatusMovie();
    }
    SetCtrlVisible(m_pLabelConnectStatusAnimation, on);
}

void OvFormConnectStatus::setConnectStatusMovie(const QString &gifName)
{
    deleteConnectStatusMovie();
    if (!m_UseGifAnimation)
        return;
    // The panel owns the movie as its parent, but deleteConnectStatusMovie normally frees it
    // earlier, at the next state change.
    m_StatusMovie = new QMovie(
        QDir::toNativeSeparators(OvGlobalEnv::GetSkinAbsolutePath() + QDir::separator() + gifName), QByteArray(), this);
    if (m_pLabelConnectStatusAnimation)
        m_pLabelConnectStatusAnimation->setMovie(m_StatusMovie);
    m_StatusMovie->start();
    // A movie started on a hidden panel is held at once; showEvent lets it run.
    if (!isVisible())
        m_StatusMovie->setPaused(true);
}

void OvFormConnectStatus::deleteConnectStatusMovie()
{
    if (!m_StatusMovie)
        return;
    m_StatusMovie->stop();
    // The label is detached before the movie is deleted, and only if it still shows this movie, so
    // a different one would be left in place.
    if (m_pLabelConnectStatusAnimation && m_pLabelConnectStatusAnimation->movie() == m_StatusMovie)
        m_pLabelConnectStatusAnimation->setMovie(nullptr);
    delete m_StatusMovie;
    // Cleared because showEvent, hideEvent and the next deletion test this pointer.
    m_StatusMovie = nullptr;
    repaint();
}

void OvFormConnectStatus::startAnimationTimer()
{
    // The wish is noted even when the panel is hidden and no timer can start; showEvent then calls
    // this again. The zero id check prevents a second timer, and an interval of zero or less falls
    // back to 50 ms.
    m_AnimationWanted = true;
    if (m_AnimationTimerId == 0 && isVisible())
        m_AnimationTimerId = startTimer(m_AnimationInterval > 0 ? m_AnimationInterval : 50);
}

void OvFormConnectStatus::deleteAnimationTimer()
{
    // This comes before the early return because a hidden panel has no timer but may still want
    // one; otherwise showEvent would revive an animation that was switched off.
    m_AnimationWanted = false;
    if (m_AnimationTimerId == 0)
        return;
    m_AnimationFrame = 1;
    killTimer(m_AnimationTimerId);
    m_AnimationTimerId = 0;
}

void OvFormConnectStatus::showEvent(QShowEvent *event)
{
    OvFormBase::showEvent(event);
    // Picks up an animation requested or interrupted while the panel was hidden.
    if (m_AnimationWanted)
        startAnimationTimer();
    if (m_StatusMovie)
        m_StatusMovie->setPaused(false);
}

void OvFormConnectStatus::hideEvent(QHideEvent *event)
{
    // Frames nobody sees cost wake-ups; the state and the wish to animate stay.
    if (m_AnimationTimerId != 0) {
        // The timer is killed directly, since deleteAnimationTimer would also drop the wish and
        // reset the frame. Hidden at frame 7, the series goes on from 7 when shown again.
        killTimer(m_AnimationTimerId);
        m_AnimationTimerId = 0;
    }
    if (m_StatusMovie)
        m_StatusMovie->setPaused(true);
    OvFormBase::hideEvent(event);
}

void OvFormConnectStatus::timerEvent(QTimerEvent *event)
{
    // Timers other than the animation's belong to the base class. A zero id means none is running,
    // so no event may count as a frame.
    if (event->timerId() != m_AnimationTimerId || m_AnimationTimerId == 0) {
        OvFormBase::timerEvent(event);
        return;
    }
    QString name;
    if (m_StatusWordingId == kConnecting || m_StatusWordingId == kDisconnecting)
        name = QStringLiteral("connecting%1.png").arg(m_AnimationFrame++);
    else if (m_StatusWordingId == kConnected)
        name = QStringLiteral("connected%1.png").arg(m_AnimationFrame++);
    // A wording with no picture series gives an empty name, and the null pixmap then blanks the
    // label.
    SetLabelPixmap(m_pLabelConnectStatusAnimation, name.isEmpty() ? QPixmap() : getPixmapFromName(name));
    // The number was already advanced for the next tick: with 24 frames, drawing picture 24 leaves
    // 25, which wraps to 1. Picture files are therefore numbered from 1.
    if (m_AnimationFrame > m_AnimationFrameCount)
        m_AnimationFrame = 1;
}

QPixmap OvFormConnectStatus::getPixmapFromName(const QString &name)
{
    return OvPictureTool::GetFilePixmap(name);
}

// ---- statistics

void OvFormConnectStatus::setShowDataStatistics(bool show)
{
    // The values are emptied whether they are being shown or hidden. The two Pix labels are
    // missing from this list and only change visibility below.
    for (QLabel *label : {m_pLabelTrans, m_pLabelRecv, m_pLabelDuration, m_pLabelRecvRate, m_pLabelTransRate})
        clearLabel(label);
    for (QLabel *label : {m_pLabelRecvRate, m_pLabelTransRate, m_pLabelTrans, m_pLabelRecv, m_pLabelTransPix,
                          m_pLabelRecvPix, m_pLabelDuration})
        SetCtrlVisible(label, show);
}

QString OvFormConnectStatus::getDataRateText(quint64 bitsPerSecond)
{
    return OvDataTransformTool::getDataRateText(bitsPerSecond, 2);
}

QString OvFormConnectStatus::getTotalDataText(quint64 bytes)
{
    return OvDataTransformTool::getTotalDataText(bytes, 2);
}

void OvFormConnectStatus::slotUpdateConnectStatistics()
{
    // The connection read-bean keeps its rates in bit/s already.
    const ConnectionDataItem &info = getConnectReadBean()->m_ConnectionInfo;
    // Totals are passed on in bytes but rates in bits per second. The Wi-Fi slot writes the same
    // four labels, so the latest signal decides what they show.
    SetLabelText(m_pLabelTrans, getTotalDataText(info.m_TxTotalBytes));
    SetLabelText(m_pLabelRecv, getTotalDataText(info.m_RxTotalBytes));
    SetLabelText(m_pLabelRecvRate, getDataRateText(info.m_RxRate));
    SetLabelText(m_pLabelTransRate, getDataRateText(info.m_TxRate));
}

void OvFormConnectStatus::slotUpdateWifiConnectStatistics()
{
    // Fetched again on each signal and tested, as in bindServiceSignal, because there may be no
    // Wi-Fi bean.
    OvServiceWifiConnectBeanForUiRead *wifi = getWifiReadBean();
    if (!wifi)
        return;
    // The Wi-Fi counters are bytes per second, shown in bit/s like the modem's.
    const WifiConnectionDataItem &item = wifi->m_DataItem;
    SetLabelText(m_pLabelTrans, getTotalDataText(item.sentBytes));
    SetLabelText(m_pLabelRecv, getTotalDataText(item.receivedBytes));
    SetLabelText(m_pLabelRecvRate, getDataRateText(bitsFromBytes(item.receiveRate)));
    SetLabelText(m_pLabelTransRate, getDataRateText(bitsFromBytes(item.sendRate)));
}

void OvFormConnectStatus::slotConnectTimeChanged()
{
    // The duration has its own signal and is refreshed apart from the traffic figures; the bean
    // holds it in milliseconds.
    SetLabelText(m_pLabelDuration,
                 OvDataTransformTool::getDurationText(getConnectReadBean()->m_ConnectionInfo.m_DurationInMS, 2,
                                                      QLatin1Char('0')));
}

// ---- side effects

void OvFormConnectStatus::slotOpenHomePage()
{
    openUrlForDiffOS(QUrl(m_HomePageUrl));
}

void OvFormConnectStatus::playConnectedAlert()
{
    // The result is ignored: a sound that cannot start must not hold up the state change.
    OvAlertSound::playAlertSoundType(OvAlertSound::Connected);
}

void OvFormConnectStatus::playDisconnectedAlert()
{
    OvAlertSound::playAlertSoundType(OvAlertSound::Disconnected);
}

void OvFormConnectStatus::saveConnectStatusForUpdate(const QString &status)
{
    // Only settled states are written, "1" for connected and "0" for disconnected; connecting,
    // disconnecting and the initial state leave the last value in place.
    OvFunctionConfig(QStringLiteral("UpdateInfo.xml"))
        .WriteConfigItem(QStringLiteral("UpdatingInfo"), QStringLiteral("connectStatus"), status);
}

OvServiceRasInterface *OvFormConnectStatus::getServiceConnect()
{
    // The cast yields null when the registered module is missing or of another type, so a caller
    // has to test the result.
    return dynamic_cast<OvServiceRasInterface *>(OvServiceManager::GetInstance()->GetServiceModule(ServiceConnect));
}
