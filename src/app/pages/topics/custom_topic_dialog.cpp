#include "pages/topics/custom_topic_dialog.h"

#include "pages/topics/topic_texts.h"
#include "style/theme.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

namespace T = TopicTexts;

namespace {

QLineEdit *field(const QString &objectName, const QString &label, const QString &hint, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setPlaceholderText(hint);
    edit->setAccessibleName(label);
    edit->setMinimumWidth(380);
    edit->setMinimumHeight(34);
    return edit;
}

} // namespace

CustomTopicDialog::CustomTopicDialog(QWidget *parent)
    : QDialog(parent)
    , m_name(field(QStringLiteral("customTopicName"), T::nameLabel, T::nameHint, this))
    , m_keywords(field(QStringLiteral("customTopicKeywords"), T::keywordsLabel, T::keywordsHint, this))
    , m_frame(*this, [this] {
        auto *form = new QWidget(this);
        auto *layout = new QFormLayout(form);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setVerticalSpacing(12);
        layout->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        layout->addRow(T::nameLabel, m_name);
        layout->addRow(T::keywordsLabel, m_keywords);
        return form;
    }())
{
    setObjectName(QStringLiteral("customTopicDialog"));
    m_frame.setTitle(T::customTitle);
    QPushButton *cancel = m_frame.addTextAction(T::cancel);
    cancel->setObjectName(QStringLiteral("customTopicCancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton *add = m_frame.addTextAction(T::add);
    add->setObjectName(QStringLiteral("customTopicAdd"));
    connect(add, &QPushButton::clicked, this, &QDialog::accept);
    // No default button: Enter in a field does nothing.
    for (QPushButton *button : {cancel, add})
        button->setAutoDefault(false);
    m_name->setFocus();
}

QString CustomTopicDialog::name() const
{
    return m_name->text().trimmed();
}

QStringList CustomTopicDialog::keywords() const
{
    return splitKeywords(m_keywords->text());
}

QStringList CustomTopicDialog::splitKeywords(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[,，、\\s]+"));
    QStringList keywords;
    for (const QString &piece : text.split(separators)) {
        const QString keyword = piece.trimmed();
        if (!keyword.isEmpty())
            keywords.append(keyword);
    }
    return keywords;
}
