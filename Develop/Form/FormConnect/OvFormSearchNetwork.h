#pragma once
// The searching pop-up: one line of text and an animated picture, shown modal but not
// blocking while an operator search or a registration runs. Its owner shows and hides
// it; it has no time-out of its own.
#include "OvFormBase.h"

class QMovie;

class OvFormSearchNetwork : public OvFormBase {
    Q_OBJECT
public:
    explicit OvFormSearchNetwork(QWidget *parent = nullptr);

    void translateFormCtrl() override { OvFormBase::translateFormCtrl(); }

    void setSearchingLabelText(const QString &text);
    QString searchingLabelText() const;
    void startSearchingMovie();
    void stopSearchingMovie();
    void startRegisteringMovie();
    void stopRegisteringMovie();
    // The movie the animation label plays now, or null.
    QMovie *runningMovie() const;

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override {}
    void bindServiceSignal() override {}
    void initFormCtrl() override;

private:
    void startMovie(QMovie *movie);
    void stopMovie(QMovie *movie);

    QLabel *m_SearchingLabel = nullptr;
    QLabel *m_AnimationLabel = nullptr;
    QMovie *m_SearchMovie = nullptr;
    QMovie *m_RegisterMovie = nullptr;
};
