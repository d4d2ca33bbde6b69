#include "confirmation.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

bool askConfirmation(const QString &question, QWidget *parent)
{
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setObjectName(QString::fromLatin1(confirmationDialogName));
    box.setWindowTitle(QStringLiteral("Confirmation"));
    box.setIcon(QMessageBox::Question);
    box.setText(question);
    box.setTextFormat(Qt::PlainText);
    QPushButton *yes = box.addButton(QStringLiteral("&Oui"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("&Non"), QMessageBox::NoRole);
    yes->setObjectName(QStringLiteral("ConfirmationYes"));
    no->setObjectName(QStringLiteral("ConfirmationNo"));
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}
