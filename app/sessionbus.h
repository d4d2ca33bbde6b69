#pragma once

#include <QByteArray>

// Where the program's D-Bus use (the accessibility bridge, the desktop's
// settings) finds the session bus. With none to find, D-Bus would start one
// of its own (dbus-launch) that lives on after the program: a program that
// keeps nothing starts nothing that lasts, so it then asks for no bus at
// all. The help viewer, started by the program, does the same.
//
// `address` is DBUS_SESSION_BUS_ADDRESS, `runtimeBus` whether the desktop's
// bus is at $XDG_RUNTIME_DIR/bus, where D-Bus looks when no address is set.
// Returns the address to set, or empty to leave D-Bus its own way.
QByteArray sessionBusAddressFor(const QByteArray &address, bool runtimeBus);

// Sets DBUS_SESSION_BUS_ADDRESS when sessionBusAddressFor says so, before
// the application is made.
void askForNoSessionBusOfItsOwn();
