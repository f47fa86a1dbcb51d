#pragma once
// The default portraits (form 12, a page of the portrait chooser): ten portraits of a
// man and ten of a woman from the phonebook service's portrait table. A click selects
// one (red frame), Save or a double click hands it to the contact editor. It also
// names the portrait every new PC contact starts with.
#include "OvFormBase.h"

#include <QVector>

class OvServicePhonebookInterface;
class QStackedWidget;

class OvFormPbPhotoDefault : public OvFormBase {
    Q_OBJECT
public:
    static constexpr int kButtonsPerSet = 10;

    explicit OvFormPbPhotoDefault(QWidget *parent = nullptr);
    ~OvFormPbPhotoDefault() override;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void translateFormCtrl() override;

protected:
    void generateFormByUiFile() override;
    void bindFormCtrlToWidget() override;
    void bindCtrlSlot() override;
    void bindServiceSignal() override {}
    void initFormCtrl() override;

public slots:
    virtual void slotSaveButtonClicked();
    virtual void slotCancelButtonClicked();
    virtual void slotManRadioButtonClicked();
    virtual void slotWomanRadioButtonClicked();
    virtual void slotPhotoButton0Clicked() { m_SelectedIndex = 0; }
    virtual void slotPhotoButton1Clicked() { m_SelectedIndex = 1; }
    virtual void slotPhotoButton2Clicked() { m_SelectedIndex = 2; }
    virtual void slotPhotoButton3Clicked() { m_SelectedIndex = 3; }
    virtual void slotPhotoButton4Clicked() { m_SelectedIndex = 4; }
    virtual void slotPhotoButton5Clicked() { m_SelectedIndex = 5; }
    virtual void slotPhotoButton6Clicked() { m_SelectedIndex = 6; }
    virtual void slotPhotoButton7Clicked() { m_SelectedIndex = 7; }
    virtual void slotPhotoButton8Clicked() { m_SelectedIndex = 8; }
    virtual void slotPhotoButton9Clicked() { m_SelectedIndex = 9; }
    virtual void slotSetPhotoButtonStyle();
    virtual void initDefaultManButtons();
    virtual void initDefaultWomenButtons();

public:
    // The first portrait of the sex chosen ("" when the table has none); the
    // read-bean's portrait list then holds that sex's portraits.
    QString GetDefaultRecordPhotoPath();
    QString GetDirOfChoseImage() const { return m_ChosenPath; }
    // "boy" while the man set is chosen, else "girl".
    QString getImageListType() const;
    static QString getPhotoButtonClickedStyleSheet(const QString &path);
    static QString getPhotoButtonUnClickedStyleSheet(const QString &path);
    void resetPhotoButtonStyleSheet();
    void setPhotoButtonStyle(const QStringList &list);
    static OvServicePhonebookInterface *getServicePhoneBookInterface();

    int selectedIndex() const { return m_SelectedIndex; }
    const QVector<QPushButton *> &manButtons() const { return m_ManButtons; }
    const QVector<QPushButton *> &womanButtons() const { return m_WomanButtons; }

private:
    // The portraits of the current sex; empty when the table has none.
    QStringList currentPortraits(bool *found = nullptr);
    const QVector<QPushButton *> &currentButtons() const;
    void setupSet(QVector<QPushButton *> &set, const char *prefix);

    QVector<QPushButton *> m_ManButtons;
    QVector<QPushButton *> m_WomanButtons;
    QPushButton *m_pButtonSave = nullptr;
    QPushButton *m_pButtonCancel = nullptr;
    QRadioButton *m_pRadioMan = nullptr;
    QRadioButton *m_pRadioWoman = nullptr;
    QStackedWidget *m_pStack = nullptr;
    QString m_ChosenPath;
    int m_SelectedIndex = 0;
};
