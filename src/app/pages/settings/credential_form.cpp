#include "pages/settings/credential_form.h"

#include "style/ink.h"
#include "style/widget_look.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr char kLabelProperty[] = "tidewellFieldLabel";

} // namespace

CredentialForm::CredentialForm(QWidget *parent)
    : QWidget(parent)
    , m_fields(new QVBoxLayout)
    , m_error(WidgetLook::label(QString(), {.color = Ink::Error, .scale = 0.88, .wrap = true}, this))
{
    setFixedWidth(width);
    // "•" for every character of a secret field, whatever the style's own choice.
    setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 8226; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_fields->setSpacing(10);
    column->addLayout(m_fields);

    m_error->setObjectName(QStringLiteral("formError"));
    m_error->hide();
    column->addWidget(m_error);
}

QLineEdit *CredentialForm::addField(const QString &label, const QString &objectName, bool secret)
{
    auto *caption = new QLabel(label, this);
    caption->setTextFormat(Qt::PlainText);
    WidgetLook::setColor(*caption, QPalette::WindowText, Ink::Secondary);
    auto *field = new QLineEdit(this);
    field->setObjectName(objectName);
    field->setAccessibleName(label);
    field->setMinimumHeight(34);
    field->setProperty(kLabelProperty, QVariant::fromValue<QObject *>(caption));
    caption->setBuddy(field);
    if (secret) {
        field->setEchoMode(QLineEdit::Password);
        field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
    }
    auto *pair = new QVBoxLayout;
    pair->setSpacing(4);
    pair->addWidget(caption);
    pair->addWidget(field);
    m_fields->addLayout(pair);
    return field;
}

void CredentialForm::setFieldVisible(QLineEdit *field, bool visible)
{
    field->setVisible(visible);
    if (auto *caption = qobject_cast<QWidget *>(field->property(kLabelProperty).value<QObject *>()))
        caption->setVisible(visible);
}

void CredentialForm::setError(const std::optional<QString> &error)
{
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
}

void CredentialForm::setBusy(bool busy)
{
    for (QLineEdit *field : findChildren<QLineEdit *>())
        field->setEnabled(!busy);
}

void CredentialForm::clear()
{
    for (QLineEdit *field : findChildren<QLineEdit *>())
        field->clear();
}
