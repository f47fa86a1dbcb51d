/*
 * Lays a label over a text field as its hint and decides when that label shows. Each
 * watercolourCtrl overload records the field, puts field and label under the same host, places the
 * label, and hooks the field's text signal and events. Text changes then reach slotShowWatercolour
 * and focus changes reach showFoucusActionWatercolour; both end in showHintFor. Moves and resizes
 * go back through placeHint with the stored offsets.
 */
#include "OvFormWatercolour.h"

#include "OvConfigKeys.h"
#include "OvLanguageTool.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include <algorithm>

namespace {

constexpr int kTextEditIndent = 5;
constexpr int kLineEditIndent = 3;

} // namespace

OvFormWatercolour::OvFormWatercolour(QWidget *host)
    : QObject(host)
    , m_Host(host)
    , m_Label(new QLabel)
{
    // The label joins the host when a field is attached, and is deleted with it.
    m_Label->setStyleSheet(QStringLiteral("QLabel{color:rgb(145, 145, 145);}"));
}

OvFormWatercolour::~OvFormWatercolour()
{
    // The QPointer reads null when the host has already deleted the label.
    if (m_Label && !m_Label->parent()) // never attached to a field
        delete m_Label;
}

void OvFormWatercolour::placeHint(const QWidget *field, int dx, int dy, int indent)
{
    m_Dx = dx;
    m_Dy = dy;
    m_Indent = indent;
    // A line edit's hint takes the field's own height, so its centred text sits on the
    // field's line (taller, it sank below it, under the field's border), and no more
    // width than the field has left, so a long hint does not run out of the field.
    const bool sized = field->width() > dx + indent && field->height() > 0;
    // A field 120 wide with dx 2 and indent 3 gives min(180, 115) = 115. A field without a usable
    // size yet gets the full hint size until its first resize event.
    const int width = sized ? std::min(kHintWidth, field->width() - dx - indent) : kHintWidth;
    const int height = sized && m_LineEdit ? field->height() : kHintHeight;
    // The field's position is relative to its parent, so this fits only while label and field
    // share one.
    m_Label->setGeometry(field->x() + dx + indent, field->y() + dy, width, height);
}

void OvFormWatercolour::watercolourCtrl(QTextEdit *edit, const QString &wordingId, int dx, int dy)
{
    if (!edit)
        return;
    m_TextEdit = edit;
    edit->setParent(m_Host);
    // Moved in after the edit, the label is stacked above it and is not covered by the edit's
    // background.
    m_Label->setParent(m_Host);
    placeHint(edit, dx, dy, kTextEditIndent);
    // Set after setParent, which hides a widget when it changes its parent.
    m_Label->setVisible(edit->toPlainText().isEmpty());
    setLabelWatercolourText(wordingId);
    connect(edit, &QTextEdit::textChanged, this, &OvFormWatercolour::slotShowWatercolour);
    edit->installEventFilter(this);
}

void OvFormWatercolour::watercolourCtrl(QLineEdit *edit, const QString &wordingId, QPushButton *button, int dx,
                                        int dy)
{
    if (!edit)
        return;
    // Must be set before placeHint, which gives the hint the field's height only when m_LineEdit
    // is known.
    m_LineEdit = edit;
    m_Label->setParent(m_Host);
    edit->setParent(m_Host);
    if (button)
        button->setParent(m_Host);
    // The label goes beneath the field, so the field needs the transparent background set next for
    // the hint to show through.
    m_Label->lower();
    edit->setStyleSheet(QStringLiteral("QLineEdit{background:transparent;}"));
    placeHint(edit, dx, dy, kLineEditIndent);
    m_Label->setVisible(edit->text().isEmpty());
    setLabelWatercolourText(wordingId);
    connect(edit, &QLineEdit::textChanged, this, &OvFormWatercolour::slotShowWatercolour);
    edit->installEventFilter(this);
}

void OvFormWatercolour::watercolourCtrl(QLineEdit *edit, const QString &wordingId, int dx, int dy, bool lowerHint)
{
    if (!edit)
        return;
    m_LineEdit = edit;
    m_Label->setParent(m_Host);
    edit->setParent(m_Host);
    // Without lowerHint, a label new to the host lies above a field that was already the host's
    // child.
    if (lowerHint)
        m_Label->lower();
    edit->setStyleSheet(QStringLiteral("QLineEdit{background:transparent;}"));
    placeHint(edit, dx, dy, kLineEditIndent);
    setLabelWatercolourText(wordingId);
    m_Label->setVisible(edit->text().isEmpty());
    connect(edit, &QLineEdit::textChanged, this, &OvFormWatercolour::slotShowWatercolour);
    edit->installEventFilter(this);
}

void OvFormWatercolour::setLabelWatercolourText(const QString &wordingId)
{
    // Kept so that translateWatercolourText can look up the same wording again after a language
    // change.
    m_WordingId = wordingId;
    m_Label->setText(getWording(wordingId));
}

void OvFormWatercolour::translateWatercolourText()
{
    m_Label->setText(getWording(m_WordingId));
    setLabelWatercolourTextAlignment();
}

void OvFormWatercolour::setLabelWatercolourTextAlignment()
{
    const QString language = OvConfig::text(OvConfigKey::DefaultLanguage);
    // An exact comparison with the file name; every other value, an empty one included, aligns
    // left.
    const Qt::Alignment side = language == QLatin1String("Arabic.xml") ? Qt::AlignRight : Qt::AlignLeft;
    m_Label->setAlignment(side | Qt::AlignVCenter);
}

void OvFormWatercolour::setWaterCtrlStylesheet(QWidget *widget, const QString &sheet)
{
    if (widget)
        widget->setStyleSheet(sheet);
}

void OvFormWatercolour::setWatercolourBackgroundStylesheet(const QString &sheet)
{
    m_Label->setStyleSheet(sheet);
}

QString OvFormWatercolour::getWording(const QString &id) const
{
    return OvLanguageTool::GetInstance()->GetWording(id);
}

void OvFormWatercolour::showHintFor(bool focused, bool empty)
{
    m_Label->setVisible(!focused && empty);
}

void OvFormWatercolour::slotShowWatercolour()
{
    // Covers text set by the program too: clearing an unfocused field brings the hint back.
    if (m_LineEdit)
        showHintFor(m_LineEdit->hasFocus(), m_LineEdit->text().isEmpty());
    if (m_TextEdit)
        showHintFor(m_TextEdit->hasFocus(), m_TextEdit->toPlainText().isEmpty());
}

void OvFormWatercolour::showFoucusActionWatercolour(bool focused)
{
    // The focus state comes from the event here, not from hasFocus().
    if (m_LineEdit)
        showHintFor(focused, m_LineEdit->text().isEmpty());
    if (m_TextEdit)
        showHintFor(focused, m_TextEdit->toPlainText().isEmpty());
}

bool OvFormWatercolour::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_LineEdit && watched != m_TextEdit)
        return QObject::eventFilter(watched, event);
    // The label can be gone before its field while the host deletes its children, hence the check.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && m_Label)
        placeHint(static_cast<QWidget *>(watched), m_Dx, m_Dy, m_Indent);
    else if (event->type() == QEvent::FocusIn)
        showFoucusActionWatercolour(true);
    else if (event->type() == QEvent::FocusOut)
        showFoucusActionWatercolour(false);
    // The event is only observed; false lets the field handle it as usual.
    return false;
}
