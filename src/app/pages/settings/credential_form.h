#pragma once

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

// The column of the sign-in and change-password dialogs: labelled fields, 380 wide, and the
// error in small red type under them. Secret fields show "•" for each character and never
// give their text to screen readers.
class CredentialForm final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int width = 380;

    explicit CredentialForm(QWidget *parent = nullptr);

    QLineEdit *addField(const QString &label, const QString &objectName, bool secret);
    // Shows or hides a field with its label.
    void setFieldVisible(QLineEdit *field, bool visible);
    void setError(const std::optional<QString> &error);
    // Fields are disabled while a request runs.
    void setBusy(bool busy);
    // Empties every field (secrets do not outlive their dialog).
    void clear();

private:
    QVBoxLayout *m_fields;
    QLabel *m_error;
};
