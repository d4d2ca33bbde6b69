#pragma once

// A connection of the test's own to the X server the program or the viewer
// draws on (DISPLAY, as with-xvfb.sh sets it), to read what the window
// system holds: window properties, the shown windows of a process, what a
// window shows.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <xcb/xcb.h>

#include <optional>

class XConnection {
public:
    XConnection();
    ~XConnection();
    XConnection(const XConnection &) = delete;
    XConnection &operator=(const XConnection &) = delete;

    bool isConnected() const;

    xcb_window_t root() const;
    xcb_atom_t atom(const char *name) const;

    // The bytes of a property of a window (8-bit formats only) and their
    // type; empty with type none when the window has no such property.
    QByteArray bytes(xcb_window_t window, const char *property, xcb_atom_t *type = nullptr) const;
    // A text property of a window decoded by its type; a null string when
    // the window has none.
    QString text(xcb_window_t window, const char *property) const;
    // The first 32-bit value of a window's property, if it has one.
    std::optional<quint32> cardinal(xcb_window_t window, const char *property) const;

    // The shown top-level window of a process, with its size; 0 while there
    // is none.
    xcb_window_t shownWindowOf(qint64 pid, QSize *size) const;
    // What the window shows now.
    QImage picture(xcb_window_t window, const QSize &size) const;

private:
    xcb_connection_t *m_connection;
};
