#pragma once

// The controls of a window by their object names, as the tests reach them.

#include <QObject>
#include <QString>
#include <QVariant>
#include <QWidget>

// The child of `parent` of that object name and type, or null.
template <typename T = QWidget> T *namedChild(const QObject &parent, const QString &name)
{
    return parent.findChild<T *>(name);
}

// The text the program reads from the control of that name (its
// "fieldText"), empty when there is none.
inline QString fieldTextOf(const QObject &parent, const QString &name)
{
    const QObject *control = namedChild<QObject>(parent, name);
    return control ? control->property("fieldText").toString() : QString();
}
