// The Windows shell: the verb "open" on the address, no parameters, no
// working folder, a normally shown window, the desktop as owner.
#include "shell.h"

#include <QUrl>

#include <windows.h>

#include <shellapi.h>

namespace Shell {

void open(const QUrl &address)
{
    const QString text = address.toString(QUrl::FullyEncoded);
    ::ShellExecuteW(nullptr, L"open", reinterpret_cast<const wchar_t *>(text.utf16()), nullptr,
                    nullptr, SW_SHOWNORMAL);
}

} // namespace Shell
