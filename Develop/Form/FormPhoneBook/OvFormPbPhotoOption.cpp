/*
 * Lets the user pick a picture file, mark a part of it with the mouse and hand that part to the
 * contact editor as a square portrait. Loading keeps the source at full size beside a copy scaled
 * to the display area, and places a selection on it. Mouse events reach the page through an event
 * filter on the picture label; they change the selection, and each change runs ShowCurrentImage,
 * which repaints the label and cuts the portrait anew from the source. Saving writes the latest
 * cut to a file and passes on its path. Selection, handles and mouse positions share the label's
 * coordinates, while the pictures are shifted by m_OffsetX and m_OffsetY.
 */
#include "OvFormPbPhotoOption.h"

#include "OvCropPlacement.h"
#include "OvFileDialogFolder.h"
#include "OvFormCreateContact.h"
#include "OvFormMessageBox.h"
#include "OvFormPhonebookModule.h"
#include "OvGlobalEnv.h"
#include "OvTopFormManager.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryFile>

namespace {

// Object-name id of "PbPhotoOptionForm".
constexpr FormNameId kPbPhotoOptionNameId = 26;
const QColor kFog(160, 160, 165, 192);
const QColor kBackground(245, 247, 248, 255);
// The values index m_Handles, so the corners in ShowCurrentImage and the grips in MousePressAction
// must be listed in this same order.
enum Handle { BottomLeft = 0, BottomRight = 1, TopRight = 2, TopLeft = 3 };

void pbPhotoOptionShowEditor()
{
    if (OvFormPhonebookModule *module = OvFormPhonebookModule::instance())
        module->slotToCreateContacts();
}

} // namespace

OvFormPbPhotoOption::OvFormPbPhotoOption(QWidget *parent)
    : OvFormBase(parent)
{
    setObjectName(OvTopFormManager::GetFormObjName(kPbPhotoOptionNameId));
}

OvFormPbPhotoOption::~OvFormPbPhotoOption() = default;

void OvFormPbPhotoOption::generateFormByUiFile()
{
    generateFromUiFile(QStringLiteral("OvPbphoto"), QStringLiteral("OvPbphoto::GenerateFormCtrl load ui file failed"));
}

void OvFormPbPhotoOption::bindFormCtrlToWidget()
{
    m_pButtonSave = child<QPushButton>("pushButtonSave");
    m_pButtonCancel = child<QPushButton>("pushButtonCancel");
    m_pButtonScan = child<QPushButton>("pushButtonScan");
    m_pLabelPhoto = child<QLabel>("labelPhoto");
    m_pLabelReCutImage = child<QLabel>("labelReCutImage");
    m_pLabelPhotoPreview = child<QLabel>("labelPhotoPreview");
    m_pEditDir = child<QLineEdit>("lineEditDir");
}

void OvFormPbPhotoOption::bindCtrlSlot()
{
    if (m_pButtonSave)
        connect(m_pButtonSave, &QPushButton::clicked, this, &OvFormPbPhotoOption::slotSaveButtonClicked);
    if (m_pButtonCancel)
        connect(m_pButtonCancel, &QPushButton::clicked, this, &OvFormPbPhotoOption::slotCancelButtonClicked);
    if (m_pButtonScan)
        connect(m_pButtonScan, &QPushButton::clicked, this, &OvFormPbPhotoOption::slotScanButtonClicked);
}

void OvFormPbPhotoOption::initFormCtrl()
{
    if (m_pLabelPhoto) {
        m_pLabelPhoto->installEventFilter(this);
        // Without tracking, Qt sends move events only while a button is held, and the cursor could
        // not change when the mouse merely passes over the selection or a handle.
        m_pLabelPhoto->setMouseTracking(true);
    }
    initDefaultPhoto();
}

void OvFormPbPhotoOption::translateFormCtrl()
{
    SetLabelText(m_pLabelPhotoPreview, GetWording(QStringLiteral("FormPhonebook_PhotoPreview_Str")));
    SetButtonText(m_pButtonSave, GetWording(QStringLiteral("FormPhonebook_pushButtonOK_Str")));
    SetButtonText(m_pButtonCancel, GetWording(QStringLiteral("FormPhonebook_pushButtonCancel_Str")));
    SetButtonText(m_pButtonScan, GetWording(QStringLiteral("FormPhonebook_PhotoBrowse_Str")));
}

// A file of its own for each crop: the contact's save copies it later on the store
// thread, and a second crop meanwhile must not change the picture the first save
// takes. Crops older than a few minutes have long been copied (or their save refused)
// and are removed.
QString OvFormPbPhotoOption::WriteCutImage(const QImage &image)
{
    // Returns an empty path when there is no picture or any step of the writing fails, which the
    // save slot takes as a failure.
    const QDir folder(OvGlobalEnv::GetUserDataAbsolutePath());
    if (image.isNull() || !folder.mkpath(QStringLiteral(".")))
        return {};
    // The limit is 600 seconds: a crop written 11 minutes ago is removed, one written 9 minutes
    // ago stays. Both times are compared in UTC.
    const QDateTime stale = QDateTime::currentDateTimeUtc().addSecs(-600);
    for (const QFileInfo &old : folder.entryInfoList({QStringLiteral("cutImage*.png")}, QDir::Files))
        if (old.lastModified().toUTC() < stale)
            QFile::remove(old.absoluteFilePath());
    // Qt replaces the XXXXXX with characters that make the name unique. The rest must keep
    // matching the cutImage*.png filter above, or old crops would no longer be found and removed.
    QTemporaryFile file(folder.filePath(QStringLiteral("cutImage-XXXXXX.png")));
    // Otherwise the file would be deleted when this object goes out of scope, before anyone could
    // use the returned path.
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    // The flush pushes out buffered data, so that a write error shows here and not after the path
    // has been returned. A partly written file is removed.
    if (!image.save(&file, "PNG") || !file.flush()) {
        file.remove();
        return {};
    }
    return file.fileName();
}

void OvFormPbPhotoOption::initDefaultPhoto()
{
    showChoseFileImage(OvGlobalEnv::GetSkinAbsolutePath() + QDir::separator() +
                       QStringLiteral("Contacts_portrait_loading.png"));
}

void OvFormPbPhotoOption::slotScanButtonClicked()
{
    const QString path = OvFileDialogFolder::chooseFile(this, GetWording(QStringLiteral("PhoneBook_UpLoadPhoto_Str")),
                                                        OvFileDialogFolder::start(),
                                                        QStringLiteral("Image Files (*.png *.jpg)"), false);
    OvFileDialogFolder::remember(path);
    showChoseFileImage(path);
}

QImage OvFormPbPhotoOption::ScaledImageToSize(const QImage &image, int width, int height)
{
    // scaledToFit has already worked out the size to use, so scaled() must hit it exactly and not
    // apply a ratio rule of its own.
    return image.scaled(OvCropPlacement::scaledToFit(image.size(), QSize(width, height)), Qt::IgnoreAspectRatio,
                        Qt::FastTransformation);
}

// ---------------------------------------------------------------- loading and painting

void OvFormPbPhotoOption::showChoseFileImage(const QString &path)
{
    // An empty path leaves the present picture, selection and path field untouched.
    if (path.isEmpty())
        return;
    // ShowCurrentImage takes only the size of this image for its pixmap; nothing is painted into
    // it.
    m_CanvasImage = QImage(m_pLabelPhoto ? m_pLabelPhoto->size() : QSize(kAreaWidth, kAreaHeight),
                           QImage::Format_ARGB32_Premultiplied);
    m_SourceImage = QImage(path);
    m_DisplayImage = ScaledImageToSize(m_SourceImage, kAreaWidth, kAreaHeight);
    // Offset and selection come from the same placement, so they agree with each other; a
    // selection left from the previous picture is replaced.
    const OvCropPlacement placement = OvCropPlacement::place(m_DisplayImage.size(), QSize(kAreaWidth, kAreaHeight));
    m_OffsetX = placement.offset.x();
    m_OffsetY = placement.offset.y();
    m_Selection = std::make_unique<OvReCutImage>(placement.makeSelection());
    setLineEditText(m_pEditDir, path);
    ShowCurrentImage();
}

void OvFormPbPhotoOption::ShowCurrentImage()
{
    if (!m_Selection || !m_pLabelPhoto)
        return;
    const QPoint l = m_Selection->GetLeftUp();
    const QPoint r = m_Selection->GetRightDown();
    const int width = r.x() - l.x();
    const int height = r.y() - l.y();
    QPixmap pixmap(m_CanvasImage.size());
    pixmap.fill(kBackground);
    QPainter painter(&pixmap);
    const QPoint offset(m_OffsetX, m_OffsetY);
    painter.drawImage(offset, m_DisplayImage);
    // The fog covers the whole picture, and the selected part is drawn over it again further down.
    // That order is what leaves only the selection clear.
    painter.fillRect(QRect(offset, m_DisplayImage.size()), kFog);
    const QRect s(l, QSize(width, height));
    // Subtracting the offset turns label coordinates into coordinates of the scaled picture.
    m_SelectionImage = m_DisplayImage.copy(QRect(l - offset, s.size()));
    // Stays null when the file could not be read as a picture or the selection has no area;
    // WriteCutImage then refuses it, so an earlier cut cannot be saved by mistake.
    m_CutImage = QImage();
    if (m_DisplayImage.width() > 0 && width > 0 && height > 0) {
        // Maps the selection back to the source, so the portrait keeps the detail of the original
        // file. A source 800 wide shown 200 wide gives a ratio of 4; a selection starting at x 50
        // with an offset of 20 and a width of 60 becomes x 120 and width 240. Using the one ratio
        // for heights too relies on the scaled picture having the source's proportions.
        const double ratio = double(m_SourceImage.width()) / m_DisplayImage.width();
        const QRect part(int((l.x() - m_OffsetX) * ratio), int((l.y() - m_OffsetY) * ratio), int(width * ratio),
                         int(height * ratio));
        m_CutImage = m_SourceImage.copy(part).scaled(kCutSide, kCutSide, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    painter.drawImage(s.topLeft(), m_SelectionImage);
    if (width != 0 && height != 0) {
        painter.setPen(QPen(Qt::darkGreen, 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawRect(s);
        const QPoint corners[4] = {s.bottomLeft(), s.bottomRight(), s.topRight(), s.topLeft()};
        painter.setPen(QPen(Qt::darkGreen));
        for (int i = 0; i < 4; ++i) {
            // Both points belong to a QRect built this way, so a handle is 4 by 4 pixels: a corner
            // at (50, 80) gives x 48 to 51 and y 78 to 81. handleAt tests the mouse against the
            // same rectangles.
            m_Handles[i] = QRect(corners[i] - QPoint(2, 2), corners[i] + QPoint(1, 1));
            painter.fillRect(m_Handles[i], Qt::green);
            painter.drawRect(m_Handles[i]);
        }
    }
    // Painting has to end before the label takes the pixmap.
    painter.end();
    m_pLabelPhoto->setPixmap(pixmap);
    ShowCurrentCutImage();
}

void OvFormPbPhotoOption::ShowCurrentCutImage()
{
    if (m_pLabelReCutImage)
        m_pLabelReCutImage->setPixmap(QPixmap::fromImage(m_CutImage));
}

// ---------------------------------------------------------------- mouse

bool OvFormPbPhotoOption::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_pLabelPhoto || !m_pLabelPhoto)
        return false;
    // The cast is valid only for mouse events, so the pointer must not be used outside the four
    // mouse cases below.
    auto *mouse = static_cast<QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: return MousePressAction(mouse);
    case QEvent::MouseButtonRelease: return MouseReleaseAction(mouse);
    case QEvent::MouseButtonDblClick: return MouseDoubleClickAction(mouse);
    case QEvent::MouseMove: return MouseMoveAction(mouse);
    default: return false;
    }
}

// Handles that have not been drawn yet are null and never match. Where handles overlap on a very
// small selection, the lowest index wins.
int OvFormPbPhotoOption::handleAt(QPoint p) const
{
    for (int i = 0; i < 4; ++i)
        if (!m_Handles[i].isNull() && m_Handles[i].contains(p))
            return i;
    return -1;
}

bool OvFormPbPhotoOption::MousePressAction(QMouseEvent *event)
{
    m_Pressed = true;
    if (!m_Selection)
        return false;
    const QPoint p = event->position().toPoint();
    const bool inside = m_Selection->IsInArea(p);
    const int handle = handleAt(p);
    // Handles reach a little beyond the selection, so a press just outside it can still grip a
    // corner.
    if (!inside && handle < 0)
        return false;
    if (m_Selection->GetStatus() == OvReCutImage::STATUS_IDLE && inside) {
        setCursor(Qt::SizeAllCursor);
        m_MoveX = p.x();
        m_MoveY = p.y();
    }
    struct Grip {
        Qt::CursorShape cursor;
        QPoint start;
        OvReCutImage::PULLTYPE pull;
    };
    const OvReCutImage &s = *m_Selection;
    // Each start is the corner diagonally opposite the handle, the one that stays in place:
    // pulling the bottom left handle starts from the top right corner.
    const Grip grips[4] = {{Qt::SizeBDiagCursor, s.GetRightUp(), OvReCutImage::PULL_BOTTOM_LEFT},
                           {Qt::SizeFDiagCursor, s.GetLeftUp(), OvReCutImage::PULL_BOTTOM_RIGHT},
                           {Qt::SizeBDiagCursor, s.GetLeftDown(), OvReCutImage::PULL_TOP_RIGHT},
                           {Qt::SizeFDiagCursor, s.GetRightDown(), OvReCutImage::PULL_TOP_LEFT}};
    // Comes after the move case on purpose: a press on a handle that also lies inside the
    // selection becomes a pull, and the handle's cursor replaces the move cursor.
    if (handle >= 0) {
        setCursor(grips[handle].cursor);
        m_Selection->SetStart(grips[handle].start);
        m_Selection->SetPullType(grips[handle].pull);
        m_MoveX = p.x();
        m_MoveY = p.y();
        m_Selection->SetStatus(OvReCutImage::STATUS_PULLING);
    }
    return true;
}

bool OvFormPbPhotoOption::MouseMoveAction(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton) {
        setMouseSizeCursor(event);
        return false;
    }
    if (!m_Selection)
        return false;
    const QPoint p = event->position().toPoint();
    const bool pulling = m_Selection->GetStatus() == OvReCutImage::STATUS_PULLING;
    const bool inside = m_Selection->IsInArea(p);
    // A pull goes on when the mouse leaves the selection, as it must for the selection to grow; a
    // move needs the mouse inside.
    if (!inside && !pulling)
        return false;
    // Keeps the drag within the display area: a mouse at x -5 counts as 0.
    const QPoint clamped(std::clamp(p.x(), 0, kAreaWidth), std::clamp(p.y(), 0, kAreaHeight));
    if (pulling) {
        m_Selection->SetEnd(clamped);
    } else if (inside) {
        // Moves by the step since the last event, then stores the new position: from (40, 40) to
        // (47, 43) the selection shifts by (7, 3). Without storing it, each event would add the
        // whole distance again.
        m_Selection->Move(clamped - QPoint(m_MoveX, m_MoveY));
        m_MoveX = clamped.x();
        m_MoveY = clamped.y();
    }
    ShowCurrentImage();
    return true;
}

bool OvFormPbPhotoOption::MouseReleaseAction(QMouseEvent *)
{
    m_Pressed = false;
    // Ends the pull; if the status stayed at pulling, the next drag inside the selection would
    // resize it instead of moving it.
    if (m_Selection && m_Selection->GetStatus() == OvReCutImage::STATUS_PULLING)
        m_Selection->SetStatus(OvReCutImage::STATUS_IDLE);
    setCursor(Qt::ArrowCursor);
    return true;
}

// A double click inside the selection acts as the Save button; elsewhere it is left to the label.
bool OvFormPbPhotoOption::MouseDoubleClickAction(QMouseEvent *event)
{
    if (!m_Selection || !m_Selection->IsInArea(event->position().toPoint()))
        return false;
    slotSaveButtonClicked();
    return true;
}

// Opposite corners share a cursor because they are pulled along the same diagonal. Handles are
// tested first, since they overlap the selection's edge.
void OvFormPbPhotoOption::setMouseSizeCursor(QMouseEvent *event)
{
    if (!m_Selection)
        return;
    const QPoint p = event->position().toPoint();
    const int handle = handleAt(p);
    if (handle == BottomLeft || handle == TopRight)
        setCursor(Qt::SizeBDiagCursor);
    else if (handle == BottomRight || handle == TopLeft)
        setCursor(Qt::SizeFDiagCursor);
    else if (m_Selection->IsInArea(p) && m_Selection->GetStatus() == OvReCutImage::STATUS_IDLE)
        setCursor(Qt::SizeAllCursor);
    else
        setCursor(Qt::ArrowCursor);
}

// ---------------------------------------------------------------- save and cancel

void OvFormPbPhotoOption::slotSaveButtonClicked()
{
    // An empty path field means that no picture is loaded, so the page just returns to the editor.
    if (!getLineEditText(m_pEditDir).isEmpty()) {
        // Only a picture written now becomes the portrait: a stale file from an
        // earlier crop (perhaps another contact's face) is never handed over.
        if (const QString path = WriteCutImage(m_CutImage); !path.isEmpty()) {
            setLineEditText(m_pEditDir, path);
            if (auto *editor = qobject_cast<OvFormCreateContact *>(
                    OvTopFormManager::GetInstance()->GetOvForm(OvForms::CreateContact))) {
                editor->setRecordPhotoPath(path);
                editor->setPhotoButtonImage(path);
            }
        } else {
            OvFormMessageBox::Warning(GetWording(QStringLiteral("Warning_PhonebookFailed_str")), OvMsgBoxOk,
                                      OvMsgBoxWordingForm, OvForms::MessageBox);
        }
    }
    // Reached after a failed write as well: the page closes, and the editor keeps the portrait it
    // had.
    clearPage();
    pbPhotoOptionShowEditor();
}

void OvFormPbPhotoOption::slotCancelButtonClicked()
{
    clearPage();
    pbPhotoOptionShowEditor();
}

// Empties only what is visible. The images and the selection stay in their members until
// showChoseFileImage replaces them.
void OvFormPbPhotoOption::clearPage()
{
    clearLineEdit(m_pEditDir);
    clearLabel(m_pLabelPhoto);
    clearLabel(m_pLabelReCutImage);
}
