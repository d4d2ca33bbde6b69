#include "errorbox.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

namespace ErrorBox {

QString withFullStop(const QString &message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void show(const QString &message)
{
    QMessageBox box(QApplication::activeWindow());
    box.setObjectName(QString::fromLatin1(objectName));
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setIcon(QMessageBox::Critical);
    box.setTextFormat(Qt::PlainText);
    box.setText(withFullStop(message));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

void guard(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        show(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        show(QStringLiteral("Erreur inattendue"));
    }
}

} // namespace ErrorBox
