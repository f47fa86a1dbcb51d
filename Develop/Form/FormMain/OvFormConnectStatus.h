#pragma once
// The connection status panel of the connect page: the state of the data connection as
// a line of text with an optional animation, and while connected the totals, the rates
// (bit/s, as every page shows them) and the connection time. It plays the connected and
// disconnected alert sounds, records the state for the external updater and can open a
// configured home page a while after a connection comes up.
#include "OvConnectionTypes.h"
#include "OvFormBase.h"
#include <QMovie>

class OvServiceRasInterface;
class QLabel;

class OvFormConnectStatus : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormConnectStatus(OvFormBase *parent = nullptr);
    ~OvFormConnectStatus() override;

    void translateFormCtrl() override;

    virtual QString getDataRateText(quint64 bitsPerSecond);
    virtual void SetFormConnectedStatus();
    virtual void setShowDataStatistics(bool show);

    // For the tests: the state text's wording id and the animation in progress.
    QString statusWordingId() const { return m_StatusWordingId; }
    bool isFrameAnimationRunning() const { return m_AnimationTimerId != 0; }
    bool isMovieRunning() const { return m_StatusMovie != nullptr; }
    QMovie::MovieState movieState() const { return m_StatusMovie ? m_StatusMovie->state() : QMovie::NotRunning; }

public slots:
    virtual void slotUpdateConnectStatistics();
    virtual void slotUpdateWifiConnectStatistics();
    virtual void slotConnectFailed();
    virtual void slotRefreshConnectStatus(DATA_CONNECT_STATE state);
    virtual void slotDeviceStatusChanged();
    virtual void slotConnectTimeChanged();
    virtual void slotOpenHomePage();

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override {}
    void bindServiceSignal() override;
    void initFormCtrl() override;
    void timerEvent(QTimerEvent *event) override;
    // The animation only runs while the panel can be seen (not hidden to the tray).
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void SetFormInitDisconnectedStatus();
    void SetFormDisconnectedStatus();
    void SetFormConnectingStatus();
    void SetFormDisconnectingStatus();
    void setStatusText(const QString &wordingId);
    void setConnectStatusAnimation(bool on, const QString &gifName);
    void setConnectStatusMovie(const QString &gifName);
    void deleteConnectStatusMovie();
    void startAnimationTimer();
    void deleteAnimationTimer();
    QString getTotalDataText(quint64 bytes);
    QPixmap getPixmapFromName(const QString &name);
    void playConnectedAlert();
    void playDisconnectedAlert();
    void saveConnectStatusForUpdate(const QString &status);
    OvServiceRasInterface *getServiceConnect();

    QLabel *m_pLabelConnectStatus = nullptr;
    QLabel *m_pLabelConnectStatusAnimation = nullptr;
    QLabel *m_pLabelTrans = nullptr;
    QLabel *m_pLabelRecv = nullptr;
    QLabel *m_pLabelTransPix = nullptr;
    QLabel *m_pLabelRecvPix = nullptr;
    QLabel *m_pLabelDuration = nullptr;
    QLabel *m_pLabelRecvRate = nullptr;
    QLabel *m_pLabelTransRate = nullptr;

    QString m_StatusWordingId;
    int m_AnimationTimerId = 0;
    bool m_AnimationWanted = false;  // the state asks for frames; they run while shown
    int m_AnimationFrame = 1;
    int m_AnimationFrameCount = 24;
    int m_AnimationInterval = 50;
    QMovie *m_StatusMovie = nullptr;
    bool m_UseGifAnimation = false;
    bool m_NeedConnectingAnimation = false;
    bool m_NeedConnectedAnimation = false;
    bool m_OpenUrlWhenConnected = false;
    QString m_HomePageUrl;
};
