#pragma once
// The picture crop (form 13, a page of the portrait chooser): a picture of the user's
// own, dimmed in a 288 x 150 area, with a square selection moved and resized by the
// mouse and a 70 x 70 preview. Save writes the selected part as a new file
// "cutImage-XXXXXX.png" (a name of its own) in the user-data folder and hands that file to the contact editor; only a file just
// written is handed over.
#include "OvFormBase.h"
#include "OvReCutImage.h"

#include <QImage>
#include <QRect>
#include <memory>

class QMouseEvent;

class OvFormPbPhotoOption : public OvFormBase {
    Q_OBJECT
public:
    static constexpr int kAreaWidth = 288;
    static constexpr int kAreaHeight = 150;
    static constexpr int kCutSide = 70;

    explicit OvFormPbPhotoOption(QWidget *parent = nullptr);
    ~OvFormPbPhotoOption() override;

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
    virtual void slotScanButtonClicked();

public:
    // The placeholder picture of the skin, as if the user had browsed it.
    void initDefaultPhoto();
    void showChoseFileImage(const QString &path);
    static QImage ScaledImageToSize(const QImage &image, int width, int height);
    void ShowCurrentImage();
    void ShowCurrentCutImage();
    bool MousePressAction(QMouseEvent *event);
    bool MouseMoveAction(QMouseEvent *event);
    bool MouseReleaseAction(QMouseEvent *event);
    bool MouseDoubleClickAction(QMouseEvent *event);
    void setMouseSizeCursor(QMouseEvent *event);
    // Writes the crop to a new file in the user-data folder; its path, empty when it
    // could not be written.
    static QString WriteCutImage(const QImage &image);
    bool mouseIsPressed() const { return m_Pressed; }

    // State, for tests.
    const OvReCutImage *selection() const { return m_Selection.get(); }
    QPoint displayOffset() const { return {m_OffsetX, m_OffsetY}; }
    QSize displaySize() const { return m_DisplayImage.size(); }
    const QImage &cutImage() const { return m_CutImage; }
    // The four handles as last painted: bottom-left, bottom-right, top-right, top-left.
    const QRect *handles() const { return m_Handles; }

private:
    void clearPage();
    // Which handle holds the point (its edges included); -1 for none.
    int handleAt(QPoint p) const;

    QPushButton *m_pButtonSave = nullptr;
    QPushButton *m_pButtonCancel = nullptr;
    QPushButton *m_pButtonScan = nullptr;
    QLabel *m_pLabelPhoto = nullptr;
    QLabel *m_pLabelReCutImage = nullptr;
    QLabel *m_pLabelPhotoPreview = nullptr;
    QLineEdit *m_pEditDir = nullptr;
    QImage m_SourceImage;
    QImage m_CutImage;
    QImage m_CanvasImage;
    QImage m_DisplayImage;
    QImage m_SelectionImage;
    std::unique_ptr<OvReCutImage> m_Selection;
    int m_MoveX = 0;
    int m_MoveY = 0;
    int m_OffsetX = 0;
    int m_OffsetY = 0;
    QRect m_Handles[4];
    bool m_Pressed = false;
};
