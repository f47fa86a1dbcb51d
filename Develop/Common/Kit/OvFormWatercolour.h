#pragma once
// A grey hint text laid over one line edit or text edit of a form. The hint shows while
// the field is empty and has no keyboard focus; its wording comes from the language file.
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>

class QEvent;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QWidget;

class OvFormWatercolour : public QObject
{
    Q_OBJECT

public:
    static constexpr int kHintWidth = 180;
    static constexpr int kHintHeight = 26;

    explicit OvFormWatercolour(QWidget *host);
    ~OvFormWatercolour() override;

    void watercolourCtrl(QTextEdit *edit, const QString &wordingId, int dx, int dy);
    void watercolourCtrl(QLineEdit *edit, const QString &wordingId, QPushButton *button, int dx, int dy);
    void watercolourCtrl(QLineEdit *edit, const QString &wordingId, int dx, int dy, bool lowerHint);

    void setLabelWatercolourText(const QString &wordingId);
    void translateWatercolourText();
    void setLabelWatercolourTextAlignment();
    void setWaterCtrlStylesheet(QWidget *widget, const QString &sheet);
    void setWatercolourBackgroundStylesheet(const QString &sheet);
    QString getWording(const QString &id) const;

    void showFoucusActionWatercolour(bool focused);
    bool eventFilter(QObject *watched, QEvent *event) override;

    QLabel *hintLabel() const { return m_Label; }

public slots:
    void slotShowWatercolour();

private:
    void placeHint(const QWidget *field, int dx, int dy, int indent);
    void showHintFor(bool focused, bool empty);

    QWidget *m_Host;
    QLineEdit *m_LineEdit = nullptr;
    QTextEdit *m_TextEdit = nullptr;
    QPointer<QLabel> m_Label;
    QString m_WordingId;
    // Where the hint sits from its field, kept so it follows the field when a layout
    // moves or resizes it.
    int m_Dx = 0;
    int m_Dy = 0;
    int m_Indent = 0;
};
