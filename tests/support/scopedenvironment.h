#pragma once

#include <QByteArray>
#include <QtGlobal>

// Sets an environment variable (a null value unsets it) for as long as it
// lives, then puts back what was there, set or not, however the test
// function ends: a row that fails cannot leave its setting to the next.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char *name, const QByteArray &value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_before(qgetenv(name))
    {
        set(value);
    }
    ~ScopedEnvironment()
    {
        if (m_wasSet)
            qputenv(m_name.constData(), m_before);
        else
            qunsetenv(m_name.constData());
    }
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

    // Another value while it lives.
    void set(const QByteArray &value) const
    {
        if (value.isNull())
            qunsetenv(m_name.constData());
        else
            qputenv(m_name.constData(), value);
    }

private:
    QByteArray m_name;
    bool m_wasSet;
    QByteArray m_before;
};
